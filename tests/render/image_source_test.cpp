// Drawing a rectangle of an image: texture rectangles and progress bars show the
// chosen pixels at their own size instead of squeezing the whole image.
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using engine::ProgressTimer;
using engine::Sprite;

// Both pictures change colour at pixel 50 of their long side, so where the colour turns on screen
// tells a cropped picture from a squeezed one.
class ImageSourceTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // 100 x 20, left half red, right half green.
        registerImage("bar.png", 100, 20, [](int x, int) { return x < 50 ? kRed : kGreen; });
        // 20 x 100, top half red, bottom half green.
        registerImage("column.png", 20, 100, [](int, int y) { return y < 50 ? kRed : kGreen; });
    }
    // With the lower left anchor at (100, 500), pixel column n of "bar.png" belongs at x = 100 +
    // n. The midpoint is where the bar grows from, and the rate picks the axis it grows along.
    ProgressTimer* addBar(const char* image, engine::Vec2 midpoint, engine::Vec2 rate, float percent) {
        auto bar = ProgressTimer::create(Sprite::create(image));
        bar->setAnchorPoint({0, 0});
        bar->setPosition(100, 500);
        bar->setMidpoint(midpoint);
        bar->setBarChangeRate(rate);
        bar->setPercentage(percent);
        return scene->addChild(bar);
    }
};

TEST_F(ImageSourceTest, HorizontalBarShowsItsLeftPartUnsqueezed) {
    auto* bar = addBar("bar.png", {0, 0.5f}, {1, 0}, 30);
    drawFrame();
    // 30 percent covers x 100 to 130. The whole picture squeezed into that width would turn green
    // at 115, so red at 127 rules it out.
    EXPECT_COLOUR(at(103, 510), kRed);
    EXPECT_COLOUR(at(127, 510), kRed);
    EXPECT_COLOUR(at(133, 510), kBlack);
    bar->setPercentage(75);
    drawFrame();
    // At 75 percent the bar ends at 175, while the change of colour stays at 150.
    EXPECT_COLOUR(at(145, 510), kRed);
    EXPECT_COLOUR(at(155, 510), kGreen);
    EXPECT_COLOUR(at(172, 510), kGreen);
    EXPECT_COLOUR(at(178, 510), kBlack);
    bar->setPercentage(0);
    drawFrame();
    EXPECT_COLOUR(at(101, 510), kBlack);
}

TEST_F(ImageSourceTest, BarGrowingUpShowsTheImagesBottomFirst) {
    addBar("column.png", {0.5f, 0}, {0, 1}, 40);
    drawFrame();
    // 40 percent of 100 rows reaches from y 500 to 540, all from the green lower half. Squeezed,
    // the bar would be red above 520.
    EXPECT_COLOUR(at(110, 503), kGreen);
    EXPECT_COLOUR(at(110, 537), kGreen);
    EXPECT_COLOUR(at(110, 543), kBlack);
}

TEST_F(ImageSourceTest, BarGrowingFromTheMiddleShowsTheMiddle) {
    addBar("bar.png", {0.5f, 0.5f}, {1, 0}, 20);
    drawFrame();
    // 20 percent about the middle is x 140 to 160, with the change of colour still at 150.
    EXPECT_COLOUR(at(145, 510), kRed);
    EXPECT_COLOUR(at(155, 510), kGreen);
    EXPECT_COLOUR(at(137, 510), kBlack);
    EXPECT_COLOUR(at(163, 510), kBlack);
}

TEST_F(ImageSourceTest, TextureRectShowsOnlyThatPart) {
    auto sprite = Sprite::create("bar.png");
    // Columns 50 to 99 are all green. The flip has to mirror within this rectangle: mirrored
    // across the whole picture, it would pick the red half.
    sprite->setTextureRect({50, 0, 50, 20});
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 100);
    sprite->setFlippedX(true);
    scene->addChild(sprite);
    drawFrame();
    for (float x : {102.0f, 125.0f, 148.0f}) EXPECT_COLOUR(at(x, 110), kGreen) << x;
    EXPECT_COLOUR(at(152, 110), kBlack);
}

}  // namespace
}  // namespace render_test
