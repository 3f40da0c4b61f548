// Letterboxing the portrait picture into windows of any shape, and turning
// window points into the engine's view locations.
#include <gtest/gtest.h>

#include "hosts/desktop/view_mapping.h"

namespace {

// One drawable size in pixels and the picture rectangle expected in it. GoogleTest finds the
// friend PrintTo by argument-dependent lookup, so a failing case is named by its size, not dumped
// as raw bytes.
struct LetterboxCase {
    int width, height;
    PixelRect expected;
    friend void PrintTo(const LetterboxCase& c, std::ostream* os) { *os << c.width << " x " << c.height; }
};

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, FitsTheWholePictureCentredWithItsProportions) {
    const LetterboxCase& c = GetParam();
    EXPECT_EQ(letterbox(c.width, c.height), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Drawables, LetterboxTest,
                         ::testing::Values(LetterboxCase{768, 1024, {0, 0, 768, 1024}},       // exact
                                           LetterboxCase{1536, 2048, {0, 0, 1536, 2048}},     // HiDPI
                                           LetterboxCase{1920, 1080, {555, 0, 810, 1080}},    // landscape: bars left and right
                                           LetterboxCase{768, 2000, {0, 488, 768, 1024}},     // tall: bars above and below
                                           LetterboxCase{767, 1024, {0, 0, 767, 1023}},       // odd sizes round, never overflow
                                           LetterboxCase{0, 500, {0, 0, 0, 0}}));

TEST(ViewLocationTest, MapsPicturePixelsToDesignUnitsFromTheTopLeft) {
    const PixelRect picture{555, 0, 810, 1080};
    const auto topLeft = toViewLocation({555, 0}, picture);
    // Half the picture's 810 x 1080 past its left edge: 405 / 810 * 768 = 384 and 540 / 1080 *
    // 1024 = 512.
    const auto centre = toViewLocation({555 + 405, 540}, picture);
    // The far edges still count as inside the picture.
    const auto bottomRight = toViewLocation({555 + 810, 1080}, picture);
    ASSERT_TRUE(topLeft && centre && bottomRight);
    EXPECT_FLOAT_EQ(topLeft->x, 0);
    EXPECT_FLOAT_EQ(topLeft->y, 0);
    EXPECT_FLOAT_EQ(centre->x, 384);
    EXPECT_FLOAT_EQ(centre->y, 512);
    EXPECT_FLOAT_EQ(bottomRight->x, 768);
    EXPECT_FLOAT_EQ(bottomRight->y, 1024);
}

TEST(ViewLocationTest, PointsOnTheBarsMissUnlessHeldToTheEdge) {
    const PixelRect picture{555, 0, 810, 1080};
    EXPECT_FALSE(toViewLocation({100, 500}, picture));
    EXPECT_FALSE(toViewLocation({1900, 500}, picture));
    // With the last argument true, x = 100, left of the picture's 555, is clamped to 0, while y is
    // mapped as usual.
    const auto held = toViewLocation({100, 540}, picture, {768, 1024}, true);
    ASSERT_TRUE(held);
    EXPECT_FLOAT_EQ(held->x, 0);
    EXPECT_FLOAT_EQ(held->y, 512);
}

TEST(InitialWindowSizeTest, IsTheDesignSizeWhenItFitsAndScaledDownWhenNot) {
    const WindowSize big = initialWindowSize(2560, 1400);
    EXPECT_EQ(big.width, 768);
    EXPECT_EQ(big.height, 1024);
    const WindowSize laptop = initialWindowSize(1366, 728);
    // The height must leave at least 40 pixels of the 728 free.
    EXPECT_LE(laptop.height, 728 - 40);
    // The tolerance allows for rounding to whole pixels.
    EXPECT_NEAR(static_cast<double>(laptop.width) / laptop.height, 0.75, 0.01);
}

}  // namespace
