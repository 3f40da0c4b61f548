// Screen-fit factors on windows of different shapes.
#include "game/app/design_fit.h"
#include "tests/game/app_fixture.h"

namespace {

// Checks the scale factors and the point conversion against a table of window sizes, then checks
// that they follow a change of size without being cached. Each case sets the frame size first,
// because the factors are worked out from the director's current window.
struct FitCase {
    const char* name;
    engine::Size window;
    float scaleX, scaleY;
};

// Lets a failing case print its name. googletest finds this by argument type, so it must stay in
// the namespace of FitCase.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class DesignFitTest : public AppShellTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(DesignFitTest, FactorsFollowTheWindowShape) {
    const FitCase& c = GetParam();
    engine::director().setFrameSize(c.window);  // no design resolution: the window answers the frame
    EXPECT_FLOAT_EQ(DesignScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(DesignScaleY(), c.scaleY);
    EXPECT_FLOAT_EQ(DesignScale(), (c.scaleX + c.scaleY) / 2.0f);
    const engine::Vec2 p = DesignPoint(384, 512);
    EXPECT_FLOAT_EQ(p.x, 384 * c.scaleX);
    EXPECT_FLOAT_EQ(p.y, 512 * c.scaleY);
}

// The size divided by turns with the window: 1024 x 768 is also scale 1, and 2048 x 1536 gives
// 2048/1024 = 2 and 1536/768 = 2. TallPhone has unequal factors, 1.40625 and 1.875, so it would
// show swapped axes.
INSTANTIATE_TEST_SUITE_P(Windows, DesignFitTest,
                         ::testing::Values(FitCase{"Portrait", {768, 1024}, 1.0f, 1.0f},
                                           FitCase{"Landscape", {1024, 768}, 1.0f, 1.0f},
                                           FitCase{"Square", {1024, 1024}, 1.0f, 1.0f},
                                           FitCase{"SmallSquare", {512, 512}, 0.5f, 0.5f},
                                           FitCase{"TallPhone", {1080, 1920}, 1080.0f / 768, 1920.0f / 1024},
                                           FitCase{"WideTablet", {2048, 1536}, 2.0f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppShellTest, FactorsAreReadAfreshAtEveryUse) {
    engine::director().setFrameSize({1536, 2048});
    EXPECT_FLOAT_EQ(DesignScale(), 2.0f);
    // The frame stays at 1536 x 2048; only the design resolution changes the answer from 2 to 1.
    engine::director().setDesignResolutionSize({768, 1024});
    EXPECT_FLOAT_EQ(DesignScale(), 1.0f);
    EXPECT_EQ(DesignPoint(20000, 20000), (engine::Vec2{20000, 20000}));
}

}  // namespace
