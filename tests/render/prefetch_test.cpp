// Pictures of a scene fading in, or prepared ahead of its change, are decoded on
// their own threads while the old scene still shows: the draw list names them,
// and a picture asked for while still decoding is waited for, never drawn
// half-made or twice.
#include <cstring>
#include <vector>

#include "engine/nodes/sprite.h"
#include "engine/render/cairo/image_cache.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using engine::Sprite;

class PrefetchTest : public RenderTest {};

TEST_F(PrefetchTest, APictureDecodedAheadIsThePictureDecodedWhenDrawn) {
    registerImage("ahead.png", 30, 20, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 12), 90, static_cast<uint8_t>(x < 15 ? 255 : 0)};
    });
    engine::ImageCache direct, ahead;
    ahead.prefetch("ahead.png");
    ahead.prefetch("ahead.png");  // once is enough
    ahead.prefetch("missing.png");
    const engine::CachedImage* a = direct.image("ahead.png");
    const engine::CachedImage* b = ahead.image("ahead.png");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->texture.opaque, a->texture.opaque);
    EXPECT_EQ(b->texture.visible->x1, 15);
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(a->surface), cairo_image_surface_get_data(b->surface),
                          static_cast<size_t>(cairo_image_surface_get_stride(a->surface)) * 20),
              0);
    EXPECT_EQ(ahead.image("missing.png"), nullptr);
    engine::ImageCache dropped;
    dropped.prefetch("ahead.png");
    dropped.clear();  // with the decoding perhaps still under way
    EXPECT_NE(dropped.image("ahead.png"), nullptr);
}

TEST_F(PrefetchTest, AFadeNamesThePicturesOfTheSceneComingIn) {
    registerSolidImage("old.png", 50, 50, kRed);
    registerSolidImage("new.png", 50, 50, kBlue);
    scene->addChild(Sprite::create("old.png"))->setPosition(100, 100);
    drawFrame();
    auto next = engine::Scene::create();
    next->addChild(Sprite::create("new.png"))->setPosition(300, 300);
    engine::director().replaceSceneWithFade(next, 1.0f);
    drawFrame();  // the fade begins: the old scene darkens, the new one is named
    ASSERT_EQ(list.upcoming.size(), 1u);
    EXPECT_EQ(*list.upcoming[0].image, "new.png");
    for (int frame = 0; frame < 60; ++frame) drawFrame();
    EXPECT_TRUE(list.upcoming.empty());
    EXPECT_COLOUR(at(300, 300), kBlue);
    EXPECT_COLOUR(at(100, 100), kBlack);
}

TEST_F(PrefetchTest, APreparedScenesPicturesAndThoseItKeepsReadyAreReadBeforeTheyShow) {
    registerSolidImage("room.png", 50, 50, kBlue);
    registerSolidImage("later.png", 50, 50, kGreen);
    auto next = engine::Scene::create();
    Sprite* sprite = next->addChild(Sprite::create("room.png"));
    sprite->setPosition(300, 300);
    next->keepImageReady("later.png");
    engine::director().prepareScene(next);
    drawFrame();
    EXPECT_COLOUR(at(300, 300), kBlack);
    // Had the pictures been read only when drawn, they would be the red ones.
    registerSolidImage("room.png", 50, 50, kRed);
    registerSolidImage("later.png", 50, 50, kRed);
    engine::director().replaceScene(next);
    drawFrame();
    EXPECT_COLOUR(at(300, 300), kBlue);
    sprite->setTexture("later.png");
    drawFrame();
    EXPECT_COLOUR(at(300, 300), kGreen);
}

}  // namespace
}  // namespace render_test
