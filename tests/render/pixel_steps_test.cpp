// A pixel's bytes do not depend on how many pixels the blitter works out at once:
// quads painted, and kept copies blended, one pixel a step, in pairs, and eight or
// sixteen at a time (where the processor has the instructions) make the same bytes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/cairo/quad_blitter.h"
#include "render_fixture.h"

namespace {

using namespace engine;
using render_test::quadAbout;

/// Restores the widest steps when a test ends.
struct StepsGuard {
    ~StepsGuard() { limitPixelSteps(PixelSteps::Wider); }
};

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
        for (const PixelSteps steps : {PixelSteps::Pairs, PixelSteps::Wide, PixelSteps::Wider}) {
            const std::vector<uint32_t> other = paint(steps);
            size_t differing = 0, first = 0;
            for (size_t i = single.size(); i-- > 0;)
                if (single[i] != other[i]) ++differing, first = i;
            EXPECT_EQ(differing, 0u) << "steps of " << static_cast<int>(pixelSteps()) << ", first at pixel " << first;
        }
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
