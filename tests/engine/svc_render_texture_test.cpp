// The render texture behind the x-ray view's masked sprite (patient 1's x-ray window): the
// commands it keeps, their blend functions, the upside-down storage, and a
// CPU reference of the two blend steps.
#include <gtest/gtest.h>

#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_texture.h"
#include "engine/stage/engine.h"
#include "svc_support.h"

using namespace engine;

namespace {

// Source times one plus destination times zero: the drawn picture replaces both colour and alpha
// in the buffer, whatever was there before.
constexpr BlendFunc kMaskBlend{BlendFactor::One, BlendFactor::Zero};
// Scales the source by the alpha already in the buffer and drops the old colour. Over a
// destination alpha of 0.5, a source of {0.5, 0.25, 0, 0.5} becomes {0.25, 0.125, 0, 0.25}. It
// needs the mask in the buffer first.
constexpr BlendFunc kContentBlend{BlendFactor::DstAlpha, BlendFactor::Zero};

class RenderTextureTest : public ::testing::Test {
protected:
    // Reset before and after each test, so that engine state left by one test does not reach the
    // next.
    void SetUp() override { Engine::reset(); }
    void TearDown() override { Engine::reset(); }

    /// The x-ray window's getMaskedSprite, written the way the game does it.
    static std::shared_ptr<Sprite> maskedSprite(const std::string& content, const std::string& mask, Rect rect,
                                                std::shared_ptr<const Composition>* made = nullptr) {
        auto contentSprite = Sprite::create(content);
        contentSprite->setTextureRect(rect);
        auto maskSprite = Sprite::create(mask);
        const Size m = maskSprite->getContentSize();
        // The buffer takes the mask's size, not the content's, so a smaller content rectangle
        // covers only part of it. The casts drop any fraction.
        auto rt = RenderTexture::create(static_cast<int>(m.width), static_cast<int>(m.height));
        // Half the size as position puts the picture's bottom-left corner at the buffer's origin:
        // a 230 x 185 mask goes to (115, 92.5). The content is placed the same way, so both share
        // that corner.
        maskSprite->setPosition(m.width / 2, m.height / 2);
        const Size c = contentSprite->getContentSize();
        contentSprite->setPosition(c.width / 2, c.height / 2);
        // Set before draw(), because the recorded command carries the blend function that the
        // sprite has at that moment.
        maskSprite->setBlendFunc(kMaskBlend);
        contentSprite->setBlendFunc(kContentBlend);
        rt->begin();
        // The mask must come first: its alpha is what the content's blend reads. In the other
        // order the mask would simply overwrite the content.
        rt->draw(*maskSprite);
        rt->draw(*contentSprite);
        rt->end();
        auto sprite = Sprite::createWithComposition(rt->getComposition());
        // The buffer is stored upside down, so the sprite showing it flips it back.
        sprite->setFlippedY(true);
        if (made) *made = rt->getComposition();
        return sprite;  // the two sprites and the render texture go away here
    }
};

TEST_F(RenderTextureTest, MaskedSpriteKeepsTheTwoBlendStepsInOrder) {
    assets().registerMemoryFile("p1_skeleton.png", svc::makePng(600, 800));
    assets().registerMemoryFile("whitedot_square.png", svc::makePng(230, 185));
    std::shared_ptr<const Composition> comp;
    auto sprite = maskedSprite("p1_skeleton.png", "whitedot_square.png", {100, 200, 230, 185}, &comp);

    ASSERT_TRUE(comp);
    EXPECT_EQ(comp->size, Size(230, 185));
    EXPECT_EQ(sprite->getContentSize(), Size(230, 185));
    // Compares pointers: the sprite shares the very composition the render texture returned.
    EXPECT_EQ(sprite->getComposition(), comp);
    ASSERT_EQ(comp->commands.size(), 2u);
    const DrawCommand& mask = comp->commands[0];
    const DrawCommand& content = comp->commands[1];
    // The names are the composition's own copies: the sprites drawn are gone.
    ASSERT_NE(mask.image, nullptr);
    ASSERT_NE(content.image, nullptr);
    EXPECT_EQ(*mask.image, "whitedot_square.png");
    EXPECT_EQ(*content.image, "p1_skeleton.png");
    EXPECT_EQ(mask.blend, kMaskBlend);
    EXPECT_EQ(content.blend, kContentBlend);
    // The rectangle is kept in the source picture's own pixels and is not moved by the sprite's
    // position.
    EXPECT_EQ(content.source, Rect(100, 200, 230, 185));
    EXPECT_EQ(content.size, Size(230, 185));
    // Stored upside down: the bottom-left corner of each picture lands at the top of the buffer.
    const Vec2 corner = mask.transform.apply({0, 0});
    // With a height of 185, y = 0 in the picture lands at 185 in the buffer, and y = 185 lands at
    // 0.
    EXPECT_NEAR(corner.x, 0, 1e-4);
    EXPECT_NEAR(corner.y, 185, 1e-4);
    const Vec2 top = content.transform.apply({0, 185});
    EXPECT_NEAR(top.y, 0, 1e-4);

    // The sprite draws the composition as one command.
    sprite->setPosition(300, 400);
    DrawList list;
    sprite->visit(list, Affine::identity(), 255);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Composed);
    EXPECT_EQ(list.commands[0].composition, comp);
    // The flip travels as a flag on the command; the shared composition stays as it was stored.
    EXPECT_TRUE(list.commands[0].flipY);
}

// --- the CPU reference ------------------------------------------------------------

/// A 4 x 4 test pair: the mask is opaque on its left half, half transparent at
/// one pixel and clear on the right; the content has a colour per row.
struct Pictures {
    PixelImage mask{4, 4};
    PixelImage content{4, 4};
    Pictures() {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const float a = x < 2 ? 1.0f : 0.0f;
                // Premultiplied, so the colour channels carry the alpha too: clear pixels are all
                // zeros, not white with alpha 0.
                mask.at(x, y) = {a, a, a, a};  // white, premultiplied
                const float r = y == 0 ? 1.0f : 0.0f, g = y == 1 ? 1.0f : 0.0f, b = y >= 2 ? 1.0f : 0.0f;
                content.at(x, y) = {r, g, b, 1};
            }
        // Replaces one opaque pixel in the bottom row, where the content is blue, so the expected
        // result there is {0, 0, 0.5, 0.5}.
        mask.at(1, 3) = {0.5f, 0.5f, 0.5f, 0.5f};
    }
    // The returned function captures this and hands out pointers to the members, so the Pictures
    // object must outlive it. The explicit return type is needed because the branches return both
    // image pointers and nullptr.
    ImageLookup lookup() const {
        return [this](const std::string& name) -> const PixelImage* {
            if (name == "mask.png") return &mask;
            if (name == "content.png") return &content;
            return nullptr;
        };
    }
};

// Row y is taken from row height - 1 - y, so in a 4-row picture row 0 comes from row 3. Applying
// it twice gives the input back.
PixelImage flipRows(const PixelImage& in) {
    PixelImage out(in.width, in.height);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) out.at(x, y) = in.at(x, in.height - 1 - y);
    return out;
}

// Compares with a small tolerance for float rounding. The checks do not stop the test, so every
// wrong channel is reported together with its place.
void expectPixel(const Pixel& got, const Pixel& want, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, 1e-5) << where;
    EXPECT_NEAR(got.g, want.g, 1e-5) << where;
    EXPECT_NEAR(got.b, want.b, 1e-5) << where;
    EXPECT_NEAR(got.a, want.a, 1e-5) << where;
}

TEST_F(RenderTextureTest, ReferencePictureIsTheContentCutOutByTheMaskAlpha) {
    // The registered files give the sprites their 4 x 4 size; the pixels compared below come from
    // pics.lookup() under the same names.
    assets().registerMemoryFile("mask.png", svc::makePng(4, 4));
    assets().registerMemoryFile("content.png", svc::makePng(4, 4));
    const Pictures pics;
    std::shared_ptr<const Composition> comp;
    auto sprite = maskedSprite("content.png", "mask.png", {0, 0, 4, 4}, &comp);

    // As stored: upside down.
    const PixelImage upright = flipRows(renderReference(*comp, pics.lookup()));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const Pixel& c = pics.content.at(x, y);
            const float a = pics.mask.at(x, y).a;
            // The content is opaque, so its colour is scaled by the mask alpha and the resulting
            // alpha is the mask alpha itself.
            expectPixel(upright.at(x, y), {c.r * a, c.g * a, c.b * a, a},
                        "pixel " + std::to_string(x) + "," + std::to_string(y));
        }

    // Shown through the flipped sprite, the picture is the right way up.
    sprite->setPosition(2, 2);
    DrawList list;
    sprite->visit(list, Affine::identity(), 255);
    PixelImage screen(4, 4);
    drawReference(screen, list.commands, pics.lookup());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            expectPixel(screen.at(x, y), upright.at(x, y), "on screen " + std::to_string(x) + "," + std::to_string(y));
    // Fixed values on top of the comparison with upright, so that a mistake shared by both
    // reference renderings would still show.
    expectPixel(screen.at(0, 0), {1, 0, 0, 1}, "top row is red");
    expectPixel(screen.at(3, 0), {0, 0, 0, 0}, "right half is cut away");
    expectPixel(screen.at(1, 3), {0, 0, 0.5f, 0.5f}, "half-transparent mask pixel");
}

TEST_F(RenderTextureTest, ContentRectanglePicksThePartOfThePicture) {
    assets().registerMemoryFile("mask.png", svc::makePng(4, 4));
    assets().registerMemoryFile("content.png", svc::makePng(4, 4));
    const Pictures pics;
    std::shared_ptr<const Composition> comp;
    // Rows 2 and 3 of the content (blue) only, 4 wide and 2 high, in the lower half of the buffer.
    maskedSprite("content.png", "mask.png", {0, 2, 4, 2}, &comp);
    const PixelImage upright = flipRows(renderReference(*comp, pics.lookup()));
    expectPixel(upright.at(0, 3), {0, 0, 1, 1}, "bottom left: blue");
    expectPixel(upright.at(0, 2), {0, 0, 1, 1}, "blue");
    // A blend step touches only the pixels its picture covers. The content is 2 high and starts at
    // the bottom, so rows 0 and 1 keep the white mask.
    expectPixel(upright.at(0, 0), {1, 1, 1, 1}, "above the content the mask itself stays, as on a GPU");
    expectPixel(upright.at(3, 3), {0, 0, 0, 0}, "where the mask is clear, nothing");
}

// A plain TEST without the fixture, as blendPixel is called here on values alone. Each expectation
// is source times the first factor plus destination times the second, per channel.
TEST(BlendPixel, FactorsAsAGpuAppliesThem) {
    const Pixel src{0.5f, 0.25f, 0, 0.5f}, dst{0.2f, 0.4f, 0.6f, 1};
    // The destination is scaled by 1 - 0.5, so red is 0.5 + 0.2 * 0.5 and alpha is 0.5 + 0.5 = 1.
    expectPixel(blendPixel(src, dst, BlendFunc::normal()), {0.5f + 0.1f, 0.25f + 0.2f, 0.3f, 1}, "over");
    expectPixel(blendPixel(src, dst, {BlendFactor::One, BlendFactor::Zero}), src, "replace");
    expectPixel(blendPixel(src, dst, {BlendFactor::DstAlpha, BlendFactor::Zero}), src, "dst alpha 1");
    expectPixel(blendPixel(src, {0, 0, 0, 0.5f}, {BlendFactor::DstAlpha, BlendFactor::Zero}),
                {0.25f, 0.125f, 0, 0.25f}, "dst alpha 0.5");
    // The source is scaled by its alpha and the destination kept: red is 0.5 * 0.5 + 0.2 = 0.45,
    // while alpha would be 0.25 + 1 = 1.25 and is limited to 1.
    expectPixel(blendPixel(src, dst, BlendFunc::additive()), {0.45f, 0.525f, 0.6f, 1}, "additive, clamped alpha");
    expectPixel(blendPixel(src, dst, {BlendFactor::Zero, BlendFactor::SrcColor}), {0.1f, 0.1f, 0, 0.5f}, "multiply");
    // The destination alpha is 1, so the source factor is 0 and nothing of the source gets in.
    expectPixel(blendPixel(src, dst, {BlendFactor::OneMinusDstAlpha, BlendFactor::One}), dst, "under an opaque dst");
    expectPixel(blendPixel(src, dst, {BlendFactor::DstColor, BlendFactor::OneMinusSrcColor}),
                {0.1f + 0.1f, 0.1f + 0.3f, 0.6f, 1}, "dst colour");
    expectPixel(blendPixel({1, 1, 1, 1}, {1, 1, 1, 1}, {BlendFactor::One, BlendFactor::One}), {1, 1, 1, 1}, "clamped");
    // Green is 0.25 * (1 - 0.4) + 0.4 * 0.5. For alpha, the source factor is 1 - 1 = 0, leaving 1
    // * 0.5.
    expectPixel(blendPixel(src, dst, {BlendFactor::OneMinusDstColor, BlendFactor::OneMinusSrcAlpha}),
                {0.4f + 0.1f, 0.15f + 0.2f, 0.3f, 0.5f}, "one minus dst colour");
}

// --- buffer handling -----------------------------------------------------------------

TEST_F(RenderTextureTest, DrawingsAccumulateUntilCleared) {
    assets().registerMemoryFile("a.png", svc::makePng(2, 2));
    auto rt = RenderTexture::create(10, 10);
    // The composition exists before the first begin(), with no commands, so callers can read it at
    // once.
    EXPECT_TRUE(rt->getComposition()->commands.empty());
    auto s = Sprite::create("a.png");
    rt->begin();
    EXPECT_TRUE(rt->isDrawing());
    rt->draw(*s);
    rt->end();
    EXPECT_FALSE(rt->isDrawing());
    auto first = rt->getComposition();
    EXPECT_EQ(first->commands.size(), 1u);
    // A plain begin() keeps the earlier commands; only clear() or beginWithClear() drops them.
    rt->begin();
    s->visit(rt->drawList(), Affine::identity(), 255);  // the same, through visit
    rt->end();
    EXPECT_EQ(rt->getComposition()->commands.size(), 2u);
    EXPECT_EQ(first->commands.size(), 1u) << "an earlier result does not change";
    EXPECT_NE(rt->getComposition(), first) << "each end() gives a new composition, so caches see the change";
    rt->clear();
    EXPECT_TRUE(rt->getComposition()->commands.empty());
}

TEST_F(RenderTextureTest, BeginWithClearFillsTheBufferFirst) {
    assets().registerMemoryFile("a.png", svc::makePng(2, 2));
    auto rt = RenderTexture::create(8, 6);
    auto s = Sprite::create("a.png");
    rt->begin();
    rt->draw(*s);
    rt->end();
    rt->beginWithClear({10, 20, 30, 255});
    rt->draw(*s);
    rt->end();
    const auto comp = rt->getComposition();
    ASSERT_EQ(comp->commands.size(), 2u) << "the clear drops what was drawn before";
    EXPECT_EQ(comp->commands[0].kind, DrawCommand::Kind::FillRect);
    EXPECT_EQ(comp->commands[0].size, Size(8, 6));
    // The replacing blend makes the fill overwrite alpha as well as colour.
    EXPECT_EQ(comp->commands[0].blend, kMaskBlend);
    EXPECT_EQ(comp->commands[0].color, (Color4B{10, 20, 30, 255}));
    // This lookup finds no image, so a.png has no pixels to give, and the sampled pixel shows the
    // fill alone.
    const PixelImage pic = renderReference(*comp, [](const std::string&) { return nullptr; });
    expectPixel(pic.at(3, 3), {10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1}, "filled");
    rt->beginWithClear({0, 0, 0, 0});
    rt->end();
    EXPECT_TRUE(rt->getComposition()->commands.empty()) << "a transparent clear needs no command";
}

TEST_F(RenderTextureTest, ChildrenGlobalZAndTextAreKept) {
    assets().registerMemoryFile("a.png", svc::makePng(2, 2));
    assets().registerMemoryFile("b.png", svc::makePng(2, 2));
    auto rt = RenderTexture::create(50, 50);
    {
        auto parent = Sprite::create("a.png");
        auto* child = parent->addChild(Sprite::create("b.png"));
        child->setPosition(5, 5);
        parent->setGlobalZOrder(0);
        auto front = Sprite::create("b.png");
        // Drawn first but with the highest global z, so its command has to move to the end of the
        // list.
        front->setGlobalZOrder(3);
        auto behind = Sprite::create("a.png");
        // The font file is not registered here, yet the label must still leave a text command.
        auto label = Label::createWithTTF("Hello", "missing-font.otf", 20);
        rt->begin();
        rt->draw(*front);
        rt->draw(*parent);
        rt->draw(*behind);
        rt->draw(*label);
        rt->end();
    }  // every node drawn is gone now
    const auto comp = rt->getComposition();
    ASSERT_EQ(comp->commands.size(), 5u);
    std::vector<std::string> order;
    // Names each command by its image, or else by its text. Both are read after the nodes are
    // gone, so the composition must hold its own copies.
    for (const auto& c : comp->commands) order.push_back(c.image ? *c.image : (c.text ? c.text->text : "?"));
    // Commands with equal global z stay in drawing order, and a child follows its parent: a.png,
    // its child b.png, the second a.png, then the label.
    EXPECT_EQ(order, (std::vector<std::string>{"a.png", "b.png", "a.png", "Hello", "b.png"}))
        << "tree order, with the higher global z last";
}

TEST_F(RenderTextureTest, CompositionOutlivesTheRenderTexture) {
    assets().registerMemoryFile("a.png", svc::makePng(2, 2));
    std::shared_ptr<const Composition> comp;
    {
        auto rt = RenderTexture::create(3, 3);
        auto s = Sprite::create("a.png");
        rt->begin();
        rt->draw(*s);
        rt->end();
        comp = rt->getComposition();
    }
    ASSERT_EQ(comp->commands.size(), 1u);
    EXPECT_EQ(*comp->commands[0].image, "a.png");
}

TEST_F(RenderTextureTest, SizesAreAtLeastOnePixel) {
    // Zero and negative sizes are both raised to 1, and the composition reports the corrected
    // size.
    auto rt = RenderTexture::create(0, -5);
    EXPECT_EQ(rt->getWidth(), 1);
    EXPECT_EQ(rt->getHeight(), 1);
    EXPECT_EQ(rt->getComposition()->size, Size(1, 1));
}

}  // namespace
