// Off-screen compositions: a mask drawn with (one, zero) and a picture drawn
// into it with (destination alpha, zero) keeps the picture only where the mask
// is opaque; a composition that changes is drawn anew.
#include <memory>
#include <string>

#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using engine::BlendFactor;
using engine::Composition;
using engine::DrawCommand;

class CompositionTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // 90 x 90 mask in three columns: opaque, half transparent, transparent.
        registerImage(maskName, 90, 90, [](int x, int) {
            const uint8_t a = x < 30 ? 255 : x < 60 ? 128 : 0;
            return Color4B{255, 255, 255, a};
        });
        registerSolidImage(pictureName, 90, 90, kRed);
        scene->addChild(engine::LayerColor::create({0, 0, 255, 255}), -1);
    }
    DrawCommand imageCommand(const std::string& name, engine::BlendFunc blend) const {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Image;
        c.image = &name;
        c.source = {0, 0, 90, 90};
        c.size = {90, 90};
        c.blend = blend;
        return c;
    }
    engine::Sprite* show(std::shared_ptr<const Composition> composition) {
        auto sprite = engine::Sprite::createWithComposition(std::move(composition));
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(300, 300);
        return scene->addChild(sprite);
    }
    const std::string maskName = "mask.png", pictureName = "picture.png";
    static constexpr engine::BlendFunc kReplace{BlendFactor::One, BlendFactor::Zero};
    static constexpr engine::BlendFunc kKeepWhereMasked{BlendFactor::DstAlpha, BlendFactor::Zero};
};

TEST_F(CompositionTest, MaskKeepsThePictureOnlyWhereItIsOpaque) {
    auto composition = std::make_shared<Composition>();
    composition->size = {90, 90};
    composition->commands = {imageCommand(maskName, kReplace), imageCommand(pictureName, kKeepWhereMasked)};
    show(composition);
    drawFrame();
    EXPECT_COLOUR(at(315, 345), kRed);
    EXPECT_COLOUR(at(345, 345), (Color4B{128, 0, 127, 255}));  // half the picture over the blue behind
    EXPECT_COLOUR(at(375, 345), kBlue);
    EXPECT_COLOUR(at(305, 305), kRed);
    EXPECT_COLOUR(at(305, 385), kRed);
}

// (one, zero) replaces what is under it instead of covering it.
TEST_F(CompositionTest, ReplacingDrawIgnoresWhatWasThere) {
    auto composition = std::make_shared<Composition>();
    composition->size = {90, 90};
    composition->commands = {imageCommand(pictureName, engine::BlendFunc::normal()), imageCommand(maskName, kReplace)};
    show(composition);
    drawFrame();
    EXPECT_COLOUR(at(315, 345), kWhite);
    EXPECT_COLOUR(at(375, 345), kBlue);  // the transparent column of the mask wiped the red
}

// Drawn at its own size or enlarged: an enlarged one drawn unchanged is filtered once and
// then drawn from that copy, which must go when the composition changes.
TEST_F(CompositionTest, ChangedCompositionIsDrawnAnew) {
    for (const float scale : {1.0f, 1.5f}) {
        auto composition = std::make_shared<Composition>();
        composition->size = {90, 90};
        composition->commands = {imageCommand(maskName, kReplace), imageCommand(pictureName, kKeepWhereMasked)};
        // A tint on the sprite that does not change the red picture, kept while the picture changes.
        engine::Sprite* sprite = show(composition);
        sprite->setColor({255, 128, 128});
        sprite->setScale(scale);
        for (int frame = 0; frame < 3; ++frame) {
            drawFrame();
            EXPECT_COLOUR(at(315, 345), kRed) << " at scale " << scale << ", frame " << frame;
        }
        composition->commands[1].color = {128, 255, 255, 255};  // the picture tinted to half its red
        drawFrame();
        EXPECT_COLOUR(at(315, 345), (Color4B{128, 0, 0, 255})) << " at scale " << scale;
        sprite->removeFromParent();
    }
}

}  // namespace
}  // namespace render_test
