// Draws that cannot be made (a collapsed transform, a missing image) are
// skipped without spoiling the rest of the frame, and screenshots hold the frame.
#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

#include "engine/nodes/label.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using engine::Sprite;

class RobustnessTest : public RenderTest {};

TEST_F(RobustnessTest, UndrawableCommandsLeaveTheRestOfTheFrameAlone) {
    registerSolidImage("red.png", 40, 40, kRed);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::function<void(Sprite&)> spoilers[] = {
        [](Sprite& s) { s.setScale(0); },
        [](Sprite& s) { s.setScale(1e-5f); },  // growing from nothing: thousands of texels a pixel
        [](Sprite& s) { s.setScale(1e-5f, 3.0f); },
        [](Sprite& s) { s.setScale(1, 0); },
        [nan](Sprite& s) { s.setPosition(nan, 10); },
        [nan](Sprite& s) { s.setRotation(nan); },
    };
    for (const auto& spoil : spoilers) {
        auto bad = Sprite::create("red.png");
        spoil(*bad);
        scene->addChild(bad);
    }
    scene->addChild(Sprite::create("missing.png"))->setPosition(200, 200);
    scene->addChild(Sprite::create("red.png"))->setPosition(300, 300);
    drawFrame();
    EXPECT_COLOUR(at(300, 300), kRed);
    EXPECT_COLOUR(at(200, 200), kBlack);
    drawFrame();
    EXPECT_COLOUR(at(300, 300), kRed);
}

// Transforms far beyond any screen (a layer scaled millions of times by a bad banner
// height, a sprite thrown off to 1e30): drawn clipped to the frame or not at all, with
// no overflow and no read outside a picture (the sanitizer build checks both).
TEST_F(RobustnessTest, AbsurdTransformsDrawClippedOrNotAtAll) {
    enum class Shows { Nothing, RedEverywhere, Anything };
    struct Case {
        const char* name;
        std::function<void(engine::Node&)> transform;
        Shows shows;
    };
    const Case cases[] = {
        {"scaled 2e6", [](engine::Node& n) { n.setScale(2e6f); }, Shows::RedEverywhere},
        {"scaled -2e6", [](engine::Node& n) { n.setScale(-2e6f); }, Shows::RedEverywhere},
        {"scaled 1e30", [](engine::Node& n) { n.setScale(1e30f); }, Shows::RedEverywhere},
        {"scaled 2e6 and turned", [](engine::Node& n) { n.setScale(2e6f), n.setRotation(33); }, Shows::RedEverywhere},
        {"tall 2e6, thin 1e-6", [](engine::Node& n) { n.setScale(1e-6f, 2e6f); }, Shows::Anything},
        {"wide 1e30, flat 1e-30", [](engine::Node& n) { n.setScale(1e30f, 1e-30f); }, Shows::Anything},
        {"at 1e30", [](engine::Node& n) { n.setPosition(1e30f, 1e30f); }, Shows::Nothing},
        {"at -1e9", [](engine::Node& n) { n.setPosition(-1e9f, 300); }, Shows::Nothing},
        {"at 3e9, scaled 1e6", [](engine::Node& n) { n.setPosition(3e9f, 300), n.setScale(1e6f); }, Shows::Nothing},
        {"at 1e7, scaled 1e6", [](engine::Node& n) { n.setPosition(1e7f, 512), n.setScale(1e6f); }, Shows::Anything},
        {"turned 1e9 degrees", [](engine::Node& n) { n.setRotation(1e9f); }, Shows::Anything},
        {"at infinity", [](engine::Node& n) { n.setPosition(std::numeric_limits<float>::infinity(), 0); }, Shows::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();  // a fresh stage for each case
        SetUp();
        registerSolidImage("red.png", 40, 40, kRed);
        registerImage("ring.png", 40, 30, [](int x, int) { return Color4B{0, 0, 255, static_cast<uint8_t>(x < 20 ? 0 : 255)}; });
        // As the banner did: a layer holding the game, squashed by the bad height.
        auto* layer = scene->addChild(engine::Layer::create());
        c.transform(*layer);
        layer->addChild(Sprite::create("red.png"))->setPosition(384, 512);
        auto* picture = layer->addChild(Sprite::create("ring.png"));  // half transparent: the cropped path
        picture->setPosition(100, 100);
        picture->setRotation(20);
        auto* label = layer->addChild(engine::Label::createWithTTF("Hello", "no-such-font.ttf", 30));
        label->setPosition(384, 700);
        layer->addChild(engine::LayerColor::create({0, 0, 255, 128}, 30, 30))->setPosition(600, 100);
        scene->addChild(Sprite::create("red.png"))->setPosition(20, 20);  // untransformed
        drawFrame();
        EXPECT_COLOUR(at(20, 20), kRed);
        if (c.shows == Shows::Nothing) {
            EXPECT_COLOUR(at(384, 512), kBlack);
            EXPECT_COLOUR(at(700, 1000), kBlack);
        } else if (c.shows == Shows::RedEverywhere) {
            for (const auto& [x, y] : {std::pair{1.0f, 1.0f}, {384.0f, 512.0f}, {767.0f, 1023.0f}, {700.0f, 40.0f}})
                EXPECT_COLOUR(at(x, y), kRed) << "at " << x << ", " << y;
        }
    }
}

// A background copied over the whole frame spares the clear to black; whatever the
// frame before showed must still be gone, whether it covers the frame exactly, lands
// on whole pixels from a fraction off, or falls a pixel short.
TEST_F(RobustnessTest, NothingOfTheFrameBeforeShowsUnderABackground) {
    for (const float offset : {0.0f, 0.3f, -0.45f, 1.0f, -1.0f}) {
        SCOPED_TRACE(offset);
        TearDown();
        SetUp();
        registerImage("wall.png", 768, 1024, [](int x, int y) {
            return Color4B{static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y), 255};
        });
        auto* white = scene->addChild(engine::LayerColor::create({255, 255, 255, 255}, 768, 1024));
        drawFrame();
        white->removeFromParent();
        scene->addChild(Sprite::create("wall.png"))->setPosition(384 + offset, 512 - offset);
        drawFrame();
        engine::CairoRenderer fresh(768, 1024);
        fresh.render(list);
        const size_t bytes = static_cast<size_t>(fresh.stride()) * 1024;
        EXPECT_EQ(std::memcmp(renderer->pixels(), fresh.pixels(), bytes), 0);
    }
}

// Painting in bands on several threads makes exactly the picture one thread makes.
TEST_F(RobustnessTest, ThreadsPaintTheSamePicture) {
    registerImage("ring.png", 40, 30, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8), 200, static_cast<uint8_t>(x < 20 ? 255 : 140)};
    });
    for (int i = 0; i < 40; ++i) {
        auto s = Sprite::create("ring.png");
        s->setPosition(40.0f + i * 17.0f, 60.0f + i * 23.0f);
        s->setRotation(i * 37.0f);
        s->setScale(0.5f + (i % 5) * 0.6f, 0.7f + (i % 3) * 0.5f);
        if (i % 3 == 0) s->setBlendFunc(engine::BlendFunc::additive());
        scene->addChild(s);
    }
    scene->addChild(engine::LayerColor::create({20, 200, 90, 120}, 300, 500))->setPosition(200, 100);
    engine::director().mainLoop();
    engine::director().render(list);
    list.fadeToBlack = 0.3f;
    auto paint = [&] {
        renderer->render(list);
        return std::vector<unsigned char>(renderer->pixels(), renderer->pixels() + renderer->stride() * renderer->height());
    };
    const std::vector<unsigned char> one = paint();
    renderer->setThreads(3);
    const std::vector<unsigned char> three = paint();
    int differing = 0, firstRow = -1;
    for (size_t i = 0; i < one.size(); ++i)
        if (one[i] != three[i]) {
            if (firstRow < 0) firstRow = static_cast<int>(i / static_cast<size_t>(renderer->stride()));
            ++differing;
        }
    EXPECT_EQ(differing, 0) << "first at row " << firstRow;
}

TEST_F(RobustnessTest, ScreenshotIsAnOpaquePngOfTheFrame) {
    scene->addChild(engine::LayerColor::create({255, 128, 0, 255}, 100, 100))->setPosition(0, 0);
    renderer = std::make_unique<engine::CairoRenderer>(384, 512);
    drawFrame();
    const auto file = std::filesystem::temp_directory_path() / ("render_test_screenshot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer->writePng(file));
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    std::filesystem::remove(file);
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_format(png), CAIRO_FORMAT_RGB24);
    EXPECT_EQ(cairo_image_surface_get_width(png), 384);
    EXPECT_EQ(cairo_image_surface_get_height(png), 512);
    const auto* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    auto rgbAt = [&](int x, int y) { return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF; };
    EXPECT_EQ(rgbAt(10, 505), 0xFF8000u);  // lower left: the orange square
    EXPECT_EQ(rgbAt(200, 10), 0x000000u);
    cairo_surface_destroy(png);
}

}  // namespace
}  // namespace render_test
