// A frame repaints only the rectangles where it can differ from the one before: the
// boxes of what moved, changed, came or went, and nothing else, and the picture is
// still the one drawn from scratch.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <functional>
#include <vector>

#include "engine/nodes/sprite.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using engine::PixelRect;
using engine::Rect;
using engine::Sprite;

class DamageTest : public RenderTest {};

TEST_F(DamageTest, OnlyTheBoxesOfWhatChangedAreRepainted) {
    registerImage("wall.png", 96, 128, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), 90, 255};
    });
    registerImage("ball.png", 40, 30, [](int x, int y) {
        const int dx = x - 20, dy = y - 15;
        return Color4B{240, static_cast<uint8_t>(x * 6), 40, static_cast<uint8_t>(std::max(0, 255 - dx * dx - dy * dy))};
    });
    auto* wall = scene->addChild(Sprite::create("wall.png"));
    wall->setPosition(384, 512);
    wall->setScale(8.1f);  // over the whole frame, filtered
    auto* ball = scene->addChild(Sprite::create("ball.png"), 2);
    ball->setPosition(200.5f, 300.3f);
    auto* other = scene->addChild(Sprite::create("ball.png"), 2);
    other->setPosition(600.2f, 800.6f);
    other->setRotation(20);
    Sprite* added = nullptr;
    renderer->setThreads(3);

    struct Step {
        const char* name;
        std::function<void()> change;
        Sprite** changed;  // what changed (null: nothing): only its box as it was and as it is repaints
    };
    const Step steps[] = {
        {"first frame", [] {}, nullptr},
        {"a frame like the last", [] {}, nullptr},
        {"a ball moves within the frame", [&] { ball->setPosition(230.5f, 310.3f); }, &ball},
        {"the other ball is tinted", [&] { other->setColor({90, 255, 200}); }, &other},
        {"a ball comes in between the wall and the others",
         [&] {
             added = scene->addChild(Sprite::create("ball.png"), 1);
             added->setPosition(420.7f, 150.1f);
             added->setScale(1.5f);
         },
         &added},
        {"it goes again", [&] { added->setVisible(false); }, &added},
    };
    // Pixels (y down) of a sprite's box in design units (y up): one to one here, with a margin
    // of two pixels for the anti-aliased edges and the placement on whole pixels.
    auto boxOf = [](Sprite** s, PixelRect& box) {
        if (!s || !*s || !(*s)->isVisible()) return;
        const Rect r = (*s)->getBoundingBox();
        const int x0 = static_cast<int>(std::floor(r.getMinX())) - 2, x1 = static_cast<int>(std::ceil(r.getMaxX())) + 2;
        const int y0 = static_cast<int>(std::floor(1024 - r.getMaxY())) - 2,
                  y1 = static_cast<int>(std::ceil(1024 - r.getMinY())) + 2;
        if (box.empty()) box = {x0, y0, x1 - x0, y1 - y0};
        const int left = std::min(box.x, x0), top = std::min(box.y, y0);
        box = {left, top, std::max(box.x + box.width, x1) - left, std::max(box.y + box.height, y1) - top};
    };
    for (size_t n = 0; n < std::size(steps); ++n) {
        const Step& step = steps[n];
        SCOPED_TRACE(step.name);
        PixelRect allowed;
        boxOf(step.changed, allowed);
        step.change();
        boxOf(step.changed, allowed);
        engine::director().mainLoop();
        engine::director().render(list);
        const std::vector<PixelRect> rects = renderer->renderChanges(list);
        engine::CairoRenderer fresh(renderer->width(), renderer->height());
        fresh.render(list);
        EXPECT_EQ(0, std::memcmp(renderer->pixels(), fresh.pixels(), static_cast<size_t>(renderer->stride()) * 1024));
        if (n == 0) {
            EXPECT_EQ(rects, std::vector<PixelRect>({{0, 0, 768, 1024}}));
            continue;
        }
        EXPECT_EQ(rects.empty(), !step.changed);
        for (const PixelRect& r : rects) {
            EXPECT_FALSE(r.empty());
            EXPECT_TRUE(r.x >= allowed.x && r.y >= allowed.y && r.x + r.width <= allowed.x + allowed.width &&
                        r.y + r.height <= allowed.y + allowed.height)
                << r.x << "," << r.y << " " << r.width << "x" << r.height << " outside " << allowed.x << ","
                << allowed.y << " " << allowed.width << "x" << allowed.height;
        }
    }
}

}  // namespace
}  // namespace render_test
