// A pixel's bytes do not depend on how many pixels the blitter works out at once:
// quads painted, and kept copies blended, one pixel a step, in pairs, and eight or
// sixteen at a time (where the processor has the instructions) make the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/cairo/quad_blitter.h"
#include "engine/render/cairo/wide_spans.h"
#include "render_fixture.h"

namespace {

using namespace engine;
using render_test::quadAbout;

/// Restores the widest steps when a test ends.
struct StepsGuard {
    ~StepsGuard() { limitPixelSteps(PixelSteps::Wider); }
};

/// Empty when a and b hold the same pixels, else how many differ and the first that does.
std::string differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t differing = 0, first = 0;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) ++differing, first = i;
    if (differing == 0) return {};
    return std::to_string(differing) + " pixels differ, the first at pixel " + std::to_string(first) +
           " with steps of " + std::to_string(static_cast<int>(pixelSteps()));
}

TEST(PixelStepsTest, EveryStepWidthDrawsTheSameBytes) {
    // A picture with every kind of texel: clear, soft, opaque, and colours that vary along
    // both axes so that any slip in a weight or a texel shows.
    const int w = 41, h = 33;
    std::vector<uint32_t> texels(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = x < 4 ? 0 : (x + y) % 5 == 0 ? 255 : (x * 37 + y * 11) % 256;
            const auto c = [a](uint32_t v) { return v % 256 * a / 255; };
            texels[static_cast<size_t>(y * w + x)] = (a << 24) | (c(x * 13 + y) << 16) | (c(y * 29) << 8) | c(x * y);
        }
    const Texture texture{texels.data(), w, h, w, false, std::nullopt, false};

    struct Case {
        const char* name;
        float scaleX, scaleY, degrees;
        Color4B color;
        BlendFunc blend = BlendFunc::normal();
        Rect source{0, 0, 41, 33};
        bool capture = false;
    };
    const Color4B plain{255, 255, 255, 255}, tinted{255, 180, 90, 255}, faded{255, 255, 255, 140};
    const Case cases[] = {
        {"turned", 3.1f, 2.7f, 23, plain},
        {"turned, tinted and faded", 2.3f, 3.4f, -61, {200, 120, 255, 170}},
        {"turned and shrunk", 0.7f, 0.45f, 130, tinted},
        {"turned, added", 2.6f, 2.6f, 75, {255, 160, 60, 200}, BlendFunc::additive()},
        {"turned, captured", 2.2f, 1.9f, 17, faded, BlendFunc::normal(), {0, 0, 41, 33}, true},
        {"grown upright", 4.4f, 3.3f, 0, faded},
        {"grown upright, added", 3.7f, 2.1f, 0, tinted, BlendFunc::additive()},
        {"shrunk upright", 0.31f, 0.8f, 0, plain},
        {"shrunk upright, tinted", 0.4f, 0.55f, 0, tinted},
        {"mirrored", -2.9f, 1.6f, 0, plain},
        {"own size, tinted", 1, 1, 0, tinted},
        {"own size, added", 1, 1, 0, faded, BlendFunc::additive()},
        {"part, its edges repeated", 5.5f, 4.5f, 8, plain, BlendFunc::normal(), {9, 6, 20, 14}},
    };
    const StepsGuard guard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto paint = [&](PixelSteps steps) {
            limitPixelSteps(steps);
            const int width = 190, height = 150;
            std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
            for (size_t i = 0; i < pixels.size(); ++i)  // a target of varied, opaque colours
                pixels[i] = c.capture ? 0 : 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
            const PixelBuffer target{pixels.data(), width, height, width, 0};
            const Quad q = quadAbout(texture, c.source, {95.3f, 74.6f}, c.degrees, c.scaleX, c.scaleY, c.color, c.blend);
            if (c.capture)
                captureQuad(target, q, 0, height - 1);
            else
                paintQuad(target, q);
            return pixels;
        };
        const std::vector<uint32_t> single = paint(PixelSteps::Single);
        for (const PixelSteps steps : {PixelSteps::Pairs, PixelSteps::Wide, PixelSteps::Wider})
            EXPECT_EQ(differences(single, paint(steps)), "");
    }
}

TEST(PixelStepsTest, UprightSpritesRimsDrawTheSameBytesAtEveryStepWidth) {
    // The top and bottom rows of an upright sprite are covered in part all along; their inner
    // pixels share one coverage, which wider steps fold into the tint. The picture is a soft
    // disc reaching the middle of each edge, its clear corners cropping each row differently.
    // The ends of the rows in between keep their coverage from row to row, but in a sliver
    // (no pixel wholly covered) the top and bottom rows' ends have other coverages.
    const int w = 16, h = 12;
    std::vector<uint32_t> texels(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = (x - 7.5) * (x - 7.5) + (y - 5.5) * (y - 5.5) < 69;
            const uint32_t a = inside ? 40 + static_cast<uint32_t>(x * 23 + y * 41) % 216 : 0;
            const auto c = [a](uint32_t v) { return v % 256 * a / 255; };
            texels[static_cast<size_t>(y * w + x)] = (a << 24) | (c(x * 53 + y * 7) << 16) | (c(y * 31 + 90) << 8) | c(x * y * 5);
        }
    Texture texture{texels.data(), w, h, w, false, std::nullopt, false, nullptr};
    const RowRuns runs = rowRunsOf(texture);
    texture.visible = visibleBox(texture);
    texture.runs = &runs;

    const Color4B colours[] = {{255, 255, 255, 255}, {255, 255, 255, 131}, {255, 170, 61, 200}, {97, 255, 13, 255}};
    // Enlarged, the first wholly covered pixels of a row sample left of the first texel's centre.
    const std::pair<float, float> scales[] = {{0.1f, 0.9f}, {0.3f, 0.45f}, {1, 1},          {1.37f, 0.8f},
                                              {2, 1.6f},    {-1.2f, 1.1f}, {2.7f, 2.3f}, {-3.1f, 1.9f}};
    const int width = 64, height = 48;
    struct Clip {
        int firstRow, lastRow, firstColumn, lastColumn;
    };
    const StepsGuard guard;
    for (const float offset : {0.13f, 0.5f, 0.81f})
        for (const auto& [scaleX, scaleY] : scales) {
            // The columns of the partly covered pixels at the ends of the rows between the top
            // and bottom edges, which those rows share.
            const float centreX = 31 + offset, halfWidth = w / 2.0f * std::fabs(scaleX);
            const int left = static_cast<int>(std::floor(centreX - halfWidth)),
                      right = static_cast<int>(std::floor(centreX + halfWidth));
            // Whole, then the top rim cut at a column, then the bottom one; then every row cut at
            // its partly covered ends, and just inside them.
            const Clip clips[] = {{0, height - 1, 0, width - 1},     {0, 23, 28, width - 1},
                                  {24, height - 1, 0, 33},           {0, height - 1, left, right},
                                  {0, height - 1, left + 1, right - 1}};
            for (const Color4B colour : colours)
                for (const BlendFunc blend : {BlendFunc::normal(), BlendFunc::additive()})
                    for (const Clip& clip : clips) {
                        SCOPED_TRACE(testing::Message() << "offset " << offset << ", scale " << scaleX << " x " << scaleY
                                                        << ", colour " << render_test::describe(colour) << ", blend "
                                                        << (blend == BlendFunc::normal() ? "normal" : "additive")
                                                        << ", clip " << clip.firstRow << ".." << clip.lastRow
                                                        << " x " << clip.firstColumn << ".." << clip.lastColumn);
                        auto paint = [&](PixelSteps steps) {
                            limitPixelSteps(steps);
                            std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
                            for (size_t i = 0; i < pixels.size(); ++i)
                                pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
                            const PixelBuffer target{pixels.data(), width, height, width, 0};
                            const Quad q = quadAbout(texture, {0, 0, w, h}, {31 + offset, 23 + offset * 0.7f}, 0,
                                                     scaleX, scaleY, colour, blend);
                            paintQuad(target, q, clip.firstRow, clip.lastRow, clip.firstColumn, clip.lastColumn);
                            return pixels;
                        };
                        const std::vector<uint32_t> single = paint(PixelSteps::Single);
                        for (const PixelSteps steps : {PixelSteps::Pairs, PixelSteps::Wide, PixelSteps::Wider})
                            EXPECT_EQ(differences(single, paint(steps)), "");
                    }
        }
}

TEST(PixelStepsTest, SixteenAlongARowDrawTheSameBytesAsEight) {
    // Sixteen pixels a step fetch their texels by loading the few a step reads, or by gathering
    // when those are too far apart (a picture shrunk to under half): both as eight a step do.
    if (!wide::supportedWider()) GTEST_SKIP() << "no 512-bit vectors here";
    std::vector<uint32_t> texels(120);
    for (size_t i = 0; i < texels.size(); ++i) {
        const auto a = static_cast<uint32_t>(i * 89 % 256);
        texels[i] = (a << 24) | (i * 37 % (a + 1)) << 16 | (i * 11 % (a + 1)) << 8 | (i * 53 % (a + 1));
    }
    // Start and step in 16.16 texels: rising and falling, the widest reach of a step (30 texels
    // with their neighbours in 32) and just beyond it.
    const std::pair<double, double> rows[] = {{3.3, 0.71}, {10.6, 1.0}, {2.25, 2.0}, {1.8, 29.0 / 15}, {0.9, 2.07},
                                              {0.2, 3.4},  {100.7, -1.3}, {90.1, -2.0}, {110.4, -2.1}};
    const wide::Look looks[] = {{wide::Blend::Add, 200, 120, 256, 180, false}, {wide::Blend::Over, 256, 256, 256, 256, true}};
    for (const auto& [start, step] : rows)
        for (const wide::Look& look : looks) {
            SCOPED_TRACE(testing::Message() << "from " << start << " by " << step);
            const auto fx = static_cast<int32_t>(start * 65536), stepX = static_cast<int32_t>(step * 65536);
            const int n = 32;
            std::vector<uint32_t> eight(n), sixteen(n);
            for (int x = 0; x < n; ++x) eight[x] = sixteen[x] = 0xFF000000u | static_cast<uint32_t>(x * 2654435761u >> 8);
            ASSERT_EQ(wide::alongRow(look, eight.data(), 0, n - 1, texels.data(), fx, stepX), n);
            wide::alongRowWider(look, sixteen.data(), 0, n - 1, texels.data(), fx, stepX, (118 << 16));
            EXPECT_EQ(sixteen, eight);
        }
}

TEST(PixelStepsTest, BlendingAKeptCopyDrawsTheSameBytesAtEveryStepWidth) {
    // Runs of sixteen clear, sixteen opaque and sixteen soft pixels (what lets a step skip,
    // copy or blend), then pixels that vary one by one; spans start and end anywhere, so
    // every narrower step finishes what a wider one leaves.
    const int n = 112;
    std::vector<uint32_t> source(static_cast<size_t>(n)), under(static_cast<size_t>(n));
    for (int x = 0; x < n; ++x) {
        const uint32_t a = x < 16 ? 0 : x < 32 ? 255 : x < 48 ? 90 : (x * 67) % 5 == 0 ? 0 : (x * 53) % 256;
        const auto c = [a](uint32_t v) { return v % 256 * a / 255; };
        source[static_cast<size_t>(x)] = (a << 24) | (c(x * 31) << 16) | (c(x * 7 + 40) << 8) | c(250 - x);
        under[static_cast<size_t>(x)] = 0xFF000000u | static_cast<uint32_t>(x * 2654435761u >> 8);
    }
    const StepsGuard guard;
    const std::pair<int, int> spans[] = {{0, n - 1}, {3, n - 2}, {16, 47}, {5, 27}, {49, 50}, {60, 60}, {70, 69}};
    for (const auto& [from, to] : spans) {
        SCOPED_TRACE(testing::Message() << "pixels " << from << " to " << to);
        auto blend = [&](PixelSteps steps) {
            limitPixelSteps(steps);
            std::vector<uint32_t> row = under;
            overPixels(row.data(), source.data(), from, to);
            return row;
        };
        const std::vector<uint32_t> single = blend(PixelSteps::Single);
        for (const PixelSteps steps : {PixelSteps::Pairs, PixelSteps::Wide, PixelSteps::Wider})
            EXPECT_EQ(blend(steps), single) << "steps of " << static_cast<int>(pixelSteps());
    }
}

}  // namespace
