// A quad painted clipped to a window of columns gives, inside the window, the very
// bytes it gives painted whole, and leaves every pixel outside the window as it was:
// a frame repaints only its damaged rectangles and still matches a full repaint. A quad
// set up once and painted band by band gives the same bytes as well.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/cairo/quad_blitter.h"

namespace {

using namespace engine;

TEST(ColumnClipTest, ClippedPixelsMatchTheWholeQuadAndNothingElseIsTouched) {
    // A 48 x 32 picture with soft, partly transparent edges and a fully opaque middle.
    const int tw = 48, th = 32;
    std::vector<uint32_t> texels(static_cast<size_t>(tw * th));
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const uint32_t a = (x < 4 || x >= tw - 4 || y < 3) ? 40 + 50 * (x % 4) : 255;
            texels[static_cast<size_t>(y * tw + x)] =
                (a << 24) | ((a * (x * 5 % 256) / 255) << 16) | ((a * (y * 8 % 256) / 255) << 8) | (a * 3 / 4);
        }
    Texture picture{texels.data(), tw, th, tw, false, std::nullopt, false};
    const RowRuns runs = rowRunsOf(picture);
    Texture withRuns = picture;
    withRuns.visible = visibleBox(picture);
    withRuns.runs = &runs;

    const BlendFunc multiply{BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha};
    struct Case {
        const char* name;
        const Texture* texture;  // null: a plain colour
        float scaleX, scaleY, degrees;
        Color4B color;
        BlendFunc blend;
        float x = 100.3f, y = 60.6f;
    };
    const Case cases[] = {
        {"own size, copied", &withRuns, 1, 1, 0, {255, 255, 255, 255}, BlendFunc::normal(), 100, 60},
        {"turned", &picture, 1.6f, 1.3f, 27, {255, 255, 255, 255}, BlendFunc::normal()},
        {"grown", &picture, 2.7f, 2.2f, 0, {255, 255, 255, 255}, BlendFunc::normal()},
        {"shrunk", &withRuns, 0.37f, 0.41f, 0, {255, 255, 255, 255}, BlendFunc::normal()},
        {"mirrored", &picture, -1.9f, 1.1f, 0, {255, 255, 255, 255}, BlendFunc::normal()},
        {"tinted", &picture, 1.5f, 1.5f, 8, {255, 180, 90, 255}, BlendFunc::normal()},
        {"faded", &withRuns, 2.1f, 1.7f, 0, {255, 255, 255, 140}, BlendFunc::normal()},
        {"additive", &picture, 2.3f, 2.3f, 61, {230, 255, 200, 200}, BlendFunc::additive()},
        {"general blend", &picture, 1.8f, 1.4f, 15, {255, 255, 255, 220}, multiply},
        {"plain colour, turned", nullptr, 2.5f, 1.2f, 33, {200, 120, 40, 190}, BlendFunc::normal()},
    };
    // Windows of columns first..last: odd and even edges, a single column, beyond the buffer.
    const std::pair<int, int> windows[] = {{37, 80}, {38, 81}, {38, 80}, {37, 81}, {64, 64},
                                           {101, 102}, {-5, 70}, {120, 400}, {0, 199}};
    const int w = 200, h = 120;
    const uint32_t background = 0xFF305070u;
    for (const Case& c : cases) {
        Quad q;
        q.width = c.texture ? static_cast<float>(tw) : 30;
        q.height = c.texture ? static_cast<float>(th) : 20;
        q.texture = c.texture;
        q.textureRect = {0, 0, static_cast<float>(tw), static_cast<float>(th)};
        q.toPixels = Affine::translation(c.x, c.y) * Affine::rotationClockwise(c.degrees) *
                     Affine::scaling(c.scaleX, c.scaleY) * Affine::translation(-q.width / 2, -q.height / 2);
        q.color = c.color;
        q.blend = c.blend;
        PreparedQuad prepared;
        prepared.prepare(q, w);
        for (const bool capture : {false, true}) {
            auto paint = [&](int first, int last, bool inBands = false) {
                // A background that differs from pixel to pixel, so a blend shows where it reads.
                std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
                for (size_t i = 0; i < pixels.size(); ++i)
                    pixels[i] = capture ? 0 : background + static_cast<uint32_t>((i * 7) % 64);
                const PixelBuffer target{pixels.data(), w, h, w, 0};
                if (capture) captureQuad(target, q, 0, h - 1, first, last);
                else if (!inBands) paintQuad(target, q, 0, h - 1, first, last);
                else
                    for (int y = 0; y < h; y += 7) prepared.paint(target, y, y + 6, first, last);
                return pixels;
            };
            const std::vector<uint32_t> untouched = paint(1, 0), whole = paint(0, w - 1);
            ASSERT_NE(whole, untouched) << c.name << ": something is drawn";
            for (const auto& [first, last] : windows) {
                SCOPED_TRACE(testing::Message() << c.name << (capture ? ", captured" : "") << ", columns " << first
                                                << ".." << last);
                const std::vector<uint32_t> clipped = paint(first, last);
                int wrongInside = 0, touchedOutside = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const auto i = static_cast<size_t>(y * w + x);
                        if (x >= first && x <= last) wrongInside += clipped[i] != whole[i];
                        else touchedOutside += clipped[i] != untouched[i];
                    }
                EXPECT_EQ(wrongInside, 0);
                EXPECT_EQ(touchedOutside, 0);
                if (!capture) {
                    EXPECT_EQ(paint(first, last, true), clipped) << "set up once, painted in bands";
                }
            }
        }
    }
}

}  // namespace
