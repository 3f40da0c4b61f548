// Pictures drawn unchanged frame after frame are filtered once and then blended
// from the kept copy: every frame is still exactly the frame drawn from scratch,
// on one thread or in bands, as things stay, move, change tint or go, and where
// they stick out of the frame.
#include <vector>

#include "engine/nodes/sprite.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using engine::Sprite;

class ReplayTest : public RenderTest {};

TEST_F(ReplayTest, KeptPicturesMakeTheFrameDrawnFromScratch) {
    registerImage("sky.png", 200, 260, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 120, 255};
    });
    registerImage("blob.png", 90, 70, [](int x, int y) {
        const int dx = x - 45, dy = y - 35;
        const int a = std::max(0, 255 - (dx * dx + dy * dy) / 6);
        return Color4B{230, static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 3), static_cast<uint8_t>(a)};
    });
    auto* sky = scene->addChild(Sprite::create("sky.png"));
    sky->setPosition(384, 512);
    sky->setScale(3.5f, 3.94f);  // grown over all but the sides of the frame
    std::vector<Sprite*> blobs;
    for (int i = 0; i < 6; ++i) {
        auto* b = scene->addChild(Sprite::create("blob.png"));
        b->setPosition(100.3f + i * 110, 300.7f + i * 61);
        b->setScale(0.7f + i * 0.55f);
        b->setRotation(i * 29.0f);
        if (i % 2) b->setOpacity(170);
        if (i == 4) b->setColor({255, 128, 60});
        blobs.push_back(b);
    }
    // Kept while sticking out over the left and the right edge of the frame.
    for (float x : {-15.4f, 771.6f}) {
        auto* edge = scene->addChild(Sprite::create("blob.png"));
        edge->setPosition(x, 820.2f);
        edge->setScale(1.9f);
        edge->setRotation(12.0f);
    }
    renderer->setThreads(3);
    auto pixels = [](const engine::CairoRenderer& r) {
        return std::vector<unsigned char>(r.pixels(), r.pixels() + r.stride() * r.height());
    };
    const std::function<void(int)> changes[] = {
        [](int) {},
        [](int) {},
        [](int) {},
        [&](int) { blobs[1]->setPosition(blobs[1]->getPosition().x + 0.4f, 333); },
        [&](int) {
            blobs[2]->setColor({90, 255, 255});
            blobs[5]->setPosition(blobs[5]->getPosition().x + 0.4f, 600);  // over the uncovered side
        },
        [&](int) {},
        [&](int) { blobs[3]->removeFromParent(); },
        [&](int) { sky->setScale(3.9f); },  // now over the whole frame
        [&](int) {},
    };
    int frame = 0;
    for (const auto& change : changes) {
        change(frame);
        SCOPED_TRACE(frame++);
        engine::director().mainLoop();
        engine::director().render(list);
        renderer->render(list);
        engine::CairoRenderer fresh(renderer->width(), renderer->height());
        fresh.render(list);
        const auto kept = pixels(*renderer), expected = pixels(fresh);
        int differing = 0;
        for (size_t i = 0; i < kept.size(); ++i) differing += kept[i] != expected[i];
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace render_test
