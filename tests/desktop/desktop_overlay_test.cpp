// The host stand-in's pictures land where the host would put them: the banner
// as a strip of its reported height at the top, the icon ad at the rectangle
// the game asked for, dialogs dimming the game with their buttons in place.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/cairo/cairo_renderer.h"
#include "engine/stage/engine.h"
#include "hosts/desktop/overlay_layout.h"
#include "hosts/desktop/overlay_painter.h"

namespace {

constexpr engine::Color4B kAdColour{245, 200, 66, 255};

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::reset(); }
    /// The overlays over a plain white game frame.
    void draw() {
        list.clear();
        engine::DrawCommand white;
        white.kind = engine::DrawCommand::Kind::FillRect;
        white.size = {768, 1024};
        list.commands.push_back(white);
        painter.append(list, host, {768, 1024});
        renderer.render(list);
    }
    /// The pixel at a design point (origin bottom left).
    engine::Color4B at(float x, float y) const {
        return renderer.pixel(static_cast<int>(x), static_cast<int>(1024 - y));
    }
    static bool near(engine::Color4B a, engine::Color4B b) {
        return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
    }

    HostStandIn host;
    OverlayPainter painter;
    engine::DrawList list;
    engine::CairoRenderer renderer{768, 1024};
};

TEST_F(OverlayTest, BannerIsAStripOfTheReportedHeightAtTheTop) {
    host.set("banner-height", "50");
    host.call({"", "bannerAdTop", "()V", {}});
    draw();
    EXPECT_TRUE(near(at(4, 1022), kAdColour));
    EXPECT_TRUE(near(at(764, 976), kAdColour));
    EXPECT_TRUE(near(at(4, 972), (engine::Color4B{255, 255, 255, 255})));
    host.call({"", "hideBanner", "()V", {}});
    draw();
    EXPECT_TRUE(near(at(4, 1022), (engine::Color4B{255, 255, 255, 255})));
}

TEST_F(OverlayTest, IconAdSitsAtTheScreenRectangleTheGameGave) {
    // Left 37, top 858, 86 x 86 screen pixels: design x 37..123, y 80..166.
    host.call({"", "showIconAd", "(IIII)V", {37, 858, 86, 86}});
    draw();
    EXPECT_TRUE(near(at(39, 82), kAdColour));
    EXPECT_TRUE(near(at(121, 164), kAdColour));
    EXPECT_FALSE(near(at(34, 82), kAdColour));
    EXPECT_FALSE(near(at(39, 169), kAdColour));
}

TEST_F(OverlayTest, ExitDialogDimsTheGameAndShowsItsButtons) {
    host.call({"", "AlertDialougeBox", "(I)V", {0}});
    draw();
    const engine::Color4B dimmed{115, 115, 115, 255};  // white under black at 140 of 255
    EXPECT_TRUE(near(at(20, 20), dimmed));
    const engine::Rect yes = overlay_layout::kYesButton, no = overlay_layout::kNoButton;
    EXPECT_TRUE(near(at(yes.getMinX() + 4, yes.getMinY() + 4), (engine::Color4B{214, 69, 65, 255})));
    EXPECT_TRUE(near(at(no.getMaxX() - 4, no.getMinY() + 4), (engine::Color4B{46, 134, 193, 255})));
}

}  // namespace
