#pragma once
// Shared set-up of the renderer tests: an engine with images made in memory,
// a scene on the stage, and pixel reads in design coordinates.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/nodes/scene.h"
#include "engine/render/cairo/cairo_renderer.h"
#include "engine/render/cairo/quad_blitter.h"
#include "engine/stage/engine.h"

namespace render_test {

using engine::Color4B;

/// Registers a PNG of the given size with the asset catalogue; colour(x, y) is
/// straight (not premultiplied) RGBA with the origin at the image's top left.
void registerImage(const std::string& name, int w, int h, const std::function<Color4B(int x, int y)>& colour);
void registerSolidImage(const std::string& name, int w, int h, Color4B colour);

/// A quad showing the part `source` of the texture, scaled and turned about its own middle,
/// which lands on `centre` (buffer pixels): the blitter tests' usual sprite.
engine::Quad quadAbout(const engine::Texture& texture, engine::Rect source, engine::Vec2 centre, float degrees,
                       float scaleX, float scaleY, Color4B color, engine::BlendFunc blend);

/// True when each channel is within tolerance.
bool near(Color4B a, Color4B b, int tolerance = 3);
std::string describe(Color4B c);

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Runs one frame and paints the stage's draw list at the renderer's size.
    void drawFrame();
    /// The pixel under a design point (origin bottom left).
    Color4B at(float x, float y) const;

    engine::Scene* scene = nullptr;
    engine::DrawList list;
    std::unique_ptr<engine::CairoRenderer> renderer;
};

}  // namespace render_test

#define EXPECT_COLOUR(actual, expected) \
    EXPECT_PRED2([](Color4B a, Color4B e) { return render_test::near(a, e); }, actual, expected) \
        << render_test::describe(actual)
