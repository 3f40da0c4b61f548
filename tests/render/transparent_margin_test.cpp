// Skipping what is transparent in a picture changes no pixel: the same quads drawn
// with and without the picture's visible box and row runs make the same bytes.
#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
