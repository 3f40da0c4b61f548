// Where pixels land: anchor, flips, rotation, scale, nested transforms and the
// output size. The test image has a different colour in each quadrant, so a
// mirrored or turned picture shows up as a wrong colour at a known point.
#include <vector>

#include "engine/nodes/sprite.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using engine::Sprite;
using engine::Vec2;

struct Probe {
    Vec2 point;
    Color4B colour;
};

struct PlacementCase {
    const char* name;
    std::function<void(Sprite&)> setup;
    std::vector<Probe> probes;
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class PlacementTest : public RenderTest, public ::testing::WithParamInterface<PlacementCase> {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // 40 x 40: top left red, top right green, bottom left blue, bottom right white.
        registerImage("quadrants.png", 40, 40, [](int x, int y) {
            if (y < 20) return x < 20 ? kRed : kGreen;
            return x < 20 ? kBlue : kWhite;
        });
    }
};

// Around a sprite centred on (200, 300): the centres of its four quadrants.
constexpr Vec2 kTL{190, 310}, kTR{210, 310}, kBL{190, 290}, kBR{210, 290};

const PlacementCase kPlacementCases[] = {
    {"CentredAnchor", [](Sprite&) {}, {{kTL, kRed}, {kTR, kGreen}, {kBL, kBlue}, {kBR, kWhite}, {{200, 323}, kBlack}}},
    {"LowerLeftAnchor",
     [](Sprite& s) { s.setAnchorPoint({0, 0}); },
     {{{210, 330}, kRed}, {{230, 330}, kGreen}, {{210, 310}, kBlue}, {{230, 310}, kWhite}, {{197, 320}, kBlack}}},
    {"UpperRightAnchor",
     [](Sprite& s) { s.setAnchorPoint({1, 1}); },
     {{{170, 290}, kRed}, {{190, 270}, kWhite}, {{203, 280}, kBlack}}},
    {"FlipX", [](Sprite& s) { s.setFlippedX(true); },
     {{kTL, kGreen}, {kTR, kRed}, {kBL, kWhite}, {kBR, kBlue}}},
    {"FlipY", [](Sprite& s) { s.setFlippedY(true); },
     {{kTL, kBlue}, {kTR, kWhite}, {kBL, kRed}, {kBR, kGreen}}},
    {"RotatedClockwise90", [](Sprite& s) { s.setRotation(90); },
     {{kTL, kBlue}, {kTR, kRed}, {kBL, kWhite}, {kBR, kGreen}}},
    {"FlippedThenRotated", [](Sprite& s) { s.setFlippedX(true); s.setRotation(90); },
     {{kTL, kWhite}, {kTR, kGreen}, {kBL, kBlue}, {kBR, kRed}}},
    {"ScaledTwice",
     [](Sprite& s) { s.setScale(2); },
     {{{180, 320}, kRed}, {{220, 280}, kWhite}, {{200, 343}, kBlack}, {{190, 337}, kRed}}},
    {"ScaledNonUniformly",
     [](Sprite& s) { s.setScale(2, 0.5f); },
     {{{180, 305}, kRed}, {{220, 295}, kWhite}, {{200, 313}, kBlack}, {{237, 305}, kGreen}}},
};

TEST_P(PlacementTest, PixelsLandWhereTheTransformPutsThem) {
    auto sprite = Sprite::create("quadrants.png");
    sprite->setPosition(200, 300);
    GetParam().setup(*sprite);
    scene->addChild(sprite);
    drawFrame();
    for (const Probe& p : GetParam().probes)
        EXPECT_COLOUR(at(p.point.x, p.point.y), p.colour) << "at (" << p.point.x << ", " << p.point.y << ")";
}

INSTANTIATE_TEST_SUITE_P(Sprites, PlacementTest, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Enlarged images keep crisp edges: the edge pixels repeat outward instead of
// fading into transparency or wrapping round to the opposite edge.
class EnlargedImageTest : public RenderTest {};

TEST_F(EnlargedImageTest, EdgesStayCrisp) {
    registerImage("halves.png", 10, 10, [](int x, int) { return x < 5 ? kRed : kGreen; });
    auto sprite = Sprite::create("halves.png");
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 100);
    sprite->setScale(8);
    scene->addChild(sprite);
    drawFrame();
    EXPECT_COLOUR(at(100.5f, 140), kRed);
    EXPECT_COLOUR(at(179.5f, 140), kGreen);
    EXPECT_COLOUR(at(120, 100.5f), kRed);
    EXPECT_COLOUR(at(160, 179.5f), kGreen);
}

// Shown at its own size at a half-pixel position, a picture moves by under half a
// pixel rather than being blurred over two.
TEST_F(EnlargedImageTest, UnscaledPictureAtAHalfPixelStaysSharp) {
    registerImage("stripes.png", 4, 8, [](int x, int) { return x % 2 ? kWhite : kRed; });
    auto sprite = Sprite::create("stripes.png");
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100.5f, 200.25f);
    scene->addChild(sprite);
    drawFrame();
    // Columns 100..103 or 101..104: either way four pure stripes side by side.
    const int first = at(100.5f, 204).r == 0 ? 101 : 100;
    for (int i = 0; i < 4; ++i)
        EXPECT_COLOUR(at(first + i + 0.5f, 204), i % 2 ? kWhite : kRed) << "column " << i;
    EXPECT_COLOUR(at(first - 0.5f, 204), kBlack);
    EXPECT_COLOUR(at(first + 4.5f, 204), kBlack);
}

class NestedTransformTest : public RenderTest {};

// A child stretched along its own x axis inside a turned parent: the stretch
// follows the turn, with no shear, at any angle.
TEST_F(NestedTransformTest, NonUniformScaleUnderRotationStretchesAlongTheTurnedAxis) {
    registerSolidImage("white.png", 20, 20, kWhite);
    for (float angle : {90.0f, 45.0f, 30.0f}) {
        scene->removeAllChildren();
        auto parent = engine::Node::create();
        parent->setPosition(384, 512);
        parent->setRotation(angle);
        auto child = Sprite::create("white.png");
        child->setScale(4, 1);
        parent->addChild(child);
        scene->addChild(parent);
        drawFrame();
        // Clockwise turn: the child's x axis points to (cos, -sin) in y-up space.
        const float r = angle * 3.14159265f / 180.0f;
        const Vec2 along{std::cos(r), -std::sin(r)}, across{std::sin(r), std::cos(r)};
        const Vec2 c{384, 512};
        for (float d : {-34.0f, -20.0f, 20.0f, 34.0f}) {
            const Vec2 p = c + along * d;
            EXPECT_COLOUR(at(p.x, p.y), kWhite) << angle << " deg, " << d << " along";
        }
        for (float d : {-16.0f, 16.0f, 34.0f}) {
            const Vec2 p = c + across * d;
            EXPECT_COLOUR(at(p.x, p.y), kBlack) << angle << " deg, " << d << " across";
        }
        EXPECT_COLOUR(at(c.x + across.x * 7, c.y + across.y * 7), kWhite) << angle << " deg, inside the thin side";
    }
}

class OutputSizeTest : public RenderTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// The window's drawable (HiDPI, resized, stretched) gets the whole design area.
TEST_P(OutputSizeTest, DesignSpaceIsStretchedOverTheTarget) {
    registerImage("quadrants.png", 40, 40, [](int x, int y) {
        if (y < 20) return x < 20 ? kRed : kGreen;
        return x < 20 ? kBlue : kWhite;
    });
    renderer = std::make_unique<engine::CairoRenderer>(GetParam().first, GetParam().second);
    auto sprite = Sprite::create("quadrants.png");
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    drawFrame();
    EXPECT_COLOUR(at(110, 130), kRed);
    EXPECT_COLOUR(at(130, 130), kGreen);
    EXPECT_COLOUR(at(110, 110), kBlue);
    EXPECT_COLOUR(at(130, 110), kWhite);
    EXPECT_COLOUR(at(144, 120), kBlack);
    EXPECT_COLOUR(at(120, 144), kBlack);
    EXPECT_COLOUR(at(96, 120), kBlack);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OutputSizeTest,
                         ::testing::Values(std::pair{768, 1024}, std::pair{1536, 2048}, std::pair{384, 512},
                                           std::pair{768, 512}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace render_test
