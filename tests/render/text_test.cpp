// Labels: glyphs in the text colour with an outline around them, placed inside
// the label's box by its alignment, and faded as a whole.
#include "engine/nodes/label.h"
#include "engine/nodes/layer.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using engine::Label;

// Filled by count(). Each pixel that is not background lands in exactly one of text, outline or
// other, and a pixel beyond the box raises outsideBox as well. textMeanX is in frame coordinates
// and stays 0 when no text pixel was found.
struct PixelCounts {
    int text = 0, outline = 0, background = 0, other = 0, outsideBox = 0;
    float textMeanX = 0;
};

class TextTest : public RenderTest {
protected:
    // The blue layer goes in at order -1, behind the labels. Blue differs clearly from both the
    // yellow text and the black outline, so count() can tell the three apart.
    void SetUp() override {
        RenderTest::SetUp();
        scene->addChild(engine::LayerColor::create({0, 0, 255, 255}), -1);
    }
    /// Sorts the pixels around the label into yellow text, black outline and blue background.
    PixelCounts count(const Label& label) const {
        PixelCounts n;
        const engine::Rect box = label.getBoundingBox();
        double sumX = 0;
        // The scan reaches 10 pixels past the box on each side; otherwise glyphs or outline
        // spilling out of it would go unseen.
        for (int y = static_cast<int>(box.getMinY()) - 10; y < box.getMaxY() + 10; ++y) {
            for (int x = static_cast<int>(box.getMinX()) - 10; x < box.getMaxX() + 10; ++x) {
                // The half-pixel shift samples the pixel's centre, and the box test uses that same
                // point.
                const Color4B c = at(x + 0.5f, y + 0.5f);
                const bool inside = box.containsPoint({x + 0.5f, y + 0.5f});
                if (near(c, kBlue, 8)) {
                    ++n.background;
                    continue;
                }
                if (!inside) ++n.outsideBox;
                if (near(c, {255, 255, 0, 255}, 8)) {
                    ++n.text;
                    sumX += x;
                } else if (near(c, kBlack, 8)) {
                    ++n.outline;
                } else {
                    ++n.other;  // anti-aliased edges
                }
            }
        }
        if (n.text > 0) n.textMeanX = static_cast<float>(sumX / n.text);
        return n;
    }
    // The default empty box leaves the label without a size of its own. The x of 384 is the centre
    // that the alignment test measures from.
    Label* addLabel(const std::string& text, engine::Size box = {}, engine::TextAlign align = engine::TextAlign::Left) {
        auto label = Label::createWithTTF(text, "no-such-font.ttf", 48, box, align, engine::TextVAlign::Center);
        label->setTextColor({255, 255, 0, 255});
        label->setPosition(384, 512);
        return scene->addChild(label);
    }
};

TEST_F(TextTest, OutlinedTextDrawsGlyphsAndOutlineInsideItsBox) {
    Label* label = addLabel("Hello");
    label->enableOutline({0, 0, 0, 255}, 3);
    drawFrame();
    const PixelCounts n = count(*label);
    EXPECT_GT(n.text, 300);
    EXPECT_GT(n.outline, 150);
    EXPECT_EQ(n.outsideBox, 0);
}

TEST_F(TextTest, TextWithoutOutlineHasNoOutlineColour) {
    Label* label = addLabel("Hello");
    drawFrame();
    const PixelCounts n = count(*label);
    EXPECT_GT(n.text, 300);
    // Glyph edges blend yellow with blue, which passes through grey and never comes near black, so
    // one black pixel here would mean an outline.
    EXPECT_EQ(n.outline, 0);
}

// With an opacity the outline does not show through the glyphs: the label fades as one picture.
TEST_F(TextTest, FadedOutlinedTextStaysOnePicture) {
    Label* label = addLabel("HHHH");
    label->enableOutline({0, 0, 0, 255}, 3);
    label->setOpacity(128);
    drawFrame();
    const engine::Rect box = label->getBoundingBox();
    int fadedText = 0;
    for (int x = static_cast<int>(box.getMinX()); x < box.getMaxX(); ++x) {
        const Color4B c = at(x + 0.5f, box.getMidY());
        // Yellow at 128/255 over blue gives (128, 128, 127). Had the outline been faded separately
        // beneath the glyphs, blue would drop to about 63, far beyond the tolerance of 6.
        if (near(c, {128, 128, 127, 255}, 6)) ++fadedText;  // yellow at half over blue, no black mixed in
    }
    EXPECT_GT(fadedText, 20);
}

TEST_F(TextTest, AlignmentPlacesTheTextInItsBox) {
    const engine::Size box{500, 80};
    float meanX[3];
    const engine::TextAlign aligns[] = {engine::TextAlign::Left, engine::TextAlign::Center, engine::TextAlign::Right};
    for (int i = 0; i < 3; ++i) {
        // This also removes the blue layer from SetUp(), so it has to be added again before
        // count() can recognise the background.
        scene->removeAllChildren();
        scene->addChild(engine::LayerColor::create({0, 0, 255, 255}), -1);
        Label* label = addLabel("Hi", box, aligns[i]);
        drawFrame();
        const PixelCounts n = count(*label);
        ASSERT_GT(n.text, 100) << i;
        EXPECT_EQ(n.outsideBox, 0) << i;
        meanX[i] = n.textMeanX;
    }
    // The 500 wide box centred on 384 spans 134 to 634, so left-aligned text must average below
    // 234 and right-aligned text above 534.
    EXPECT_LT(meanX[0], 384 - 150);
    EXPECT_NEAR(meanX[1], 384, 12);
    EXPECT_GT(meanX[2], 384 + 150);
}

}  // namespace
}  // namespace render_test
