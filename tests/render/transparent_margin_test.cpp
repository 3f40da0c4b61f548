// Skipping what is transparent in a picture changes no pixel: the same quads drawn
// with and without the picture's visible box, the cuts of its outline and its runs make the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/cairo/quad_blitter.h"
#include "render_fixture.h"

namespace {

using namespace engine;
using render_test::quadAbout;

// Paints each case three times from the same texels: with neither box nor runs, with the visible
// box, and with box and runs. The first picture is the reference, and the other two must equal it
// bit for bit.
TEST(TransparentMarginTest, SkippingItChangesNoPixel) {
    // A 60 x 40 picture, visible only in a blob at 20..44 x 10..29, with soft edges.
    const int w = 60, h = 40;
    std::vector<uint32_t> texels(static_cast<size_t>(w * h), 0);
    for (int y = 10; y < 30; ++y)
        for (int x = 20; x < 45; ++x) {
            const uint32_t a = (x == 20 || x == 44 || y == 10 || y == 29) ? 90 : 255;
            // Colours are premultiplied: x and y stay below 64, so no channel exceeds alpha. At x
            // = 44 on the soft edge, red is 90 * 44 / 64 = 61.
            texels[static_cast<size_t>(y * w + x)] = (a << 24) | ((a * x / 64) << 16) | ((a * y / 64) << 8) | (a / 2);
        }
    Texture full{texels.data(), w, h, w, false, std::nullopt, false};
    Texture boxed = full;
    boxed.visible = visibleBox(full);
    // withRuns keeps only a pointer to these runs, so they must live as long as it is painted
    // from.
    const RowRuns runs = rowRunsOf(full);
    Texture withRuns = boxed;
    withRuns.runs = &runs;
    ASSERT_EQ(boxed.visible->x0, 20);
    // The box is half-open: the last visible column is 44 and the last visible row 29, so x1 and
    // y1 are one past them.
    ASSERT_EQ(boxed.visible->x1, 45);
    ASSERT_EQ(boxed.visible->y0, 10);
    ASSERT_EQ(boxed.visible->y1, 30);

    struct Case {
        const char* name;
        float scaleX, scaleY, degrees;
        Rect source;  // the part of the picture drawn
        BlendFunc blend;
        // Cases that leave this out are tinted and slightly see-through; those naming opaque white
        // draw the texels unchanged.
        Color4B color{255, 230, 200, 220};
    };
    const Rect whole{0, 0, 60, 40};
    const Case cases[] = {
        {"own size", 1, 1, 0, whole, BlendFunc::normal()},
        {"own size, untinted", 1, 1, 0, whole, BlendFunc::normal(), {255, 255, 255, 255}},
        {"own size, added", 1, 1, 0, whole, BlendFunc::additive(), {255, 255, 255, 255}},
        {"own size, part", 1, 1, 0, Rect{22, 5, 30, 20}, BlendFunc::normal(), {255, 255, 255, 255}},
        {"grown 3.3x", 3.3f, 3.3f, 0, whole, BlendFunc::normal()},
        {"shrunk to 0.3", 0.3f, 0.3f, 0, whole, BlendFunc::normal()},
        {"mirrored", -1.7f, 1.2f, 0, whole, BlendFunc::normal()},
        {"turned", 2.1f, 1.4f, 33, whole, BlendFunc::normal()},
        {"shrunk and turned", 0.35f, 0.4f, 71, whole, BlendFunc::normal()},
        {"additive", 2.5f, 2.5f, 12, whole, BlendFunc::additive()},
        {"part reaching into the blob", 4, 4, 0, Rect{0, 0, 30, 20}, BlendFunc::normal()},
        {"part inside the blob", 5, 3, 9, Rect{25, 12, 10, 10}, BlendFunc::normal()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto paint = [&](const Texture& texture) {
            // The backdrop is opaque and neither black nor white, so a wrongly skipped or wrongly
            // blended pixel alters the result for normal and additive blending alike.
            std::vector<uint32_t> pixels(300 * 200, 0xFF203040u);
            const PixelBuffer target{pixels.data(), 300, 200, 300, 0};
            // The centre lies off whole pixels, so even the unscaled cases are placed at a
            // fraction.
            const Quad q = quadAbout(texture, c.source, {150.3f, 100.6f}, c.degrees, c.scaleX, c.scaleY, c.color, c.blend);
            paintQuad(target, q);
            return pixels;
        };
        const std::vector<uint32_t> expected = paint(full), cropped = paint(boxed), skipped = paint(withRuns);
        int differing = 0, differingWithRuns = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            differing += expected[i] != cropped[i];
            differingWithRuns += expected[i] != skipped[i];
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(differingWithRuns, 0);
        // Three untouched buffers would also compare equal, so this proves that the case painted
        // something.
        EXPECT_NE(expected, std::vector<uint32_t>(300 * 200, 0xFF203040u)) << "something is drawn";
    }
}

/// A picture w x h, visible where `alpha` is above zero, with colours that vary across it.
std::vector<uint32_t> pictureOf(int w, int h, const std::function<uint32_t(int x, int y)>& alpha) {
    std::vector<uint32_t> texels(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = alpha(x, y);
            texels[static_cast<size_t>(y * w + x)] =
                (a << 24) | ((a * (40 + x * 5) / 256) << 16) | ((a * (200 - y * 3) / 256) << 8) | (a * 3 / 4);
        }
    return texels;
}

TEST(TransparentMarginTest, CuttingClearCornersOfTurnedPicturesChangesNoPixel) {
    const int w = 40, h = 40;
    // Soft-edged shapes whose corners are clear: they touch the picture's sides, where samples
    // beyond the sides repeat the edge texels, or sit in one corner against two sides.
    const auto soft = [](double inside) { return static_cast<uint32_t>(std::clamp(inside * 90.0, 0.0, 255.0)); };
    struct Shape {
        const char* name;
        std::function<uint32_t(int, int)> alpha;
        Rect source{0, 0, 40, 40};
    };
    const auto disc = [&](int x, int y) { return soft(20.0 - std::hypot(x + 0.5 - 20, y + 0.5 - 20)); };
    const Shape shapes[] = {
        {"disc touching the sides", disc},
        {"diamond touching the sides", [&](int x, int y) { return soft(20.0 - std::fabs(x + 0.5 - 20) - std::fabs(y + 0.5 - 20)); }},
        {"along two sides of a corner", [](int x, int y) { return (y == 0 && x >= 3 && x <= 12) || (x == 0 && y >= 5 && y <= 14) ? 200u : 0u; }},
        {"one texel", [](int x, int y) { return x == 23 && y == 17 ? 255u : 0u; }},
        {"along the far row near a corner", [](int x, int y) { return y == 39 && x >= 27 && x <= 36 ? 255u : 0u; }},
        {"part of a disc, cut through it", disc, Rect{6.5f, 4, 25, 29.5f}},
    };
    struct Look {
        float scaleX, scaleY;
        BlendFunc blend;
        Color4B color;
    };
    const Look looks[] = {
        {1, 1, BlendFunc::normal(), {255, 255, 255, 255}},
        {0.45f, 0.45f, BlendFunc::normal(), {255, 255, 255, 255}},
        {0.7f, 0.5f, BlendFunc::normal(), {255, 255, 255, 255}},
        {0.3f, 0.3f, BlendFunc::normal(), {255, 255, 255, 255}},
        {0.6f, 0.85f, BlendFunc::normal(), {255, 200, 150, 180}},
        {1.7f, 1.7f, BlendFunc::additive(), {255, 255, 255, 255}},
        {3.3f, 2.1f, BlendFunc::normal(), {255, 255, 255, 255}},
        // Grown so much that samples fall densely around a visible texel: a cut short by a
        // fraction of a texel along any of the slanted directions shows.
        {6.5f, 6.5f, BlendFunc::normal(), {255, 255, 255, 255}},
        {-1.3f, 0.9f, BlendFunc::additive(), {200, 255, 120, 220}},
    };
    for (const Shape& shape : shapes) {
        const std::vector<uint32_t> texels = pictureOf(w, h, shape.alpha);
        const Texture plain{texels.data(), w, h, w, false, std::nullopt, false};
        const RowRuns runs = rowRunsOf(plain);
        Texture known = plain;
        known.visible = visibleBox(plain);
        known.runs = &runs;
        Texture boxOnly = known;  // without the runs the sides are taken as visible all along
        boxOnly.runs = nullptr;
        // Turned every few degrees: a cut too close shows only in thin slivers of some turns.
        for (const Look& look : looks)
            for (int degrees = 0; degrees < 360; degrees += 3) {
                SCOPED_TRACE(std::string(shape.name) + ", scale " + std::to_string(look.scaleX) + ", turned " +
                             std::to_string(degrees));
                auto paint = [&](const Texture& texture) {
                    std::vector<uint32_t> pixels(200 * 200, 0xFF203040u);
                    const PixelBuffer target{pixels.data(), 200, 200, 200, 0};
                    paintQuad(target, quadAbout(texture, shape.source, {100.4f, 99.7f}, static_cast<float>(degrees), look.scaleX,
                                                look.scaleY, look.color, look.blend));
                    return pixels;
                };
                const std::vector<uint32_t> expected = paint(plain);
                EXPECT_TRUE(paint(known) == expected);
                EXPECT_TRUE(paint(boxOnly) == expected);
            }
    }
}

}  // namespace
