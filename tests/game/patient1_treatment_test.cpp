// Patient 1 from the intro to the well-done popup and Next, by touches alone:
// each tool taken from the panel when it is lit and dragged over its targets.
#include "game/app/design_fit.h"
#include "game/screens/setting_panel.h"
#include "tests/game/patient1_tools_fixture.h"

using engine::Vec2;

namespace {

class Patient1TreatmentTest : public Patient1ToolsTest {
protected:
    /// Frames pass until the tool can be taken: lit, settled in the panel, input open.
    bool waitUntilTakeable(int tool) {
        for (int i = 0; i < 60 * 10; ++i) {
            const engine::Sprite* icon = boy->panelTools[tool];
            if (icon->getOpacity() == 255 && icon->isVisible() && icon->getNumberOfRunningActions() == 0 &&
                !boy->isInputLocked() && boy->movingTools[tool]->getNumberOfRunningActions() == 0 &&
                boy->toolInHand == 0)
                return true;
            frames(1);
        }
        return false;
    }
    /// Scrubs each spot away, a move per frame, until the job lets the tool go.
    void workSpots(const std::vector<engine::Sprite*>& spots, bool (*done)(const engine::Sprite*)) {
        for (auto* spot : spots) {
            while (!done(spot) && boy->toolInHand == 1) {
                tipTo(intoBoxOf(spot));
                frames(1);
            }
        }
    }
    void holdTipAt(Vec2 point, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && boy->toolInHand == 1; ++i) {
            tipTo(point);
            frames(1);
        }
    }
};

bool clean(const engine::Sprite* spot) { return spot->getOpacity() == 0; }
bool shrunk(const engine::Sprite* spot) { return spot->getScaleX() == 0; }

}  // namespace

TEST_F(Patient1TreatmentTest, EveryToolInTurnThenTheWellDonePopupAndNext) {
    open();
    auto use = [this](int tool) {
        SCOPED_TRACE(tool);
        ASSERT_TRUE(waitUntilTakeable(tool));
        take(tool);
        ASSERT_EQ(boy->currentTool, tool);
    };

    use(1);
    workSpots(boy->brushDirt, clean);
    lift();
    use(2);
    workSpots(boy->roundBrushDirt, clean);
    lift();
    use(3);
    workSpots(boy->laserDirt, shrunk);
    lift();

    use(4);
    for (auto* piece : boy->pluckerDirt) {
        tipTo(intoBoxOf(piece));
        advance(0.6);
        tipTo(intoBoxOf(boy->plate));
        advance(2.0);
    }
    lift();

    use(5);
    tipTo({205, 456});
    lift();

    use(6);
    tipTo(intoBoxOf(boy->popupTargetHint));
    advance(3.0);
    lift();

    use(7);
    holdTipAt(boy->cutPoints[0] + Vec2(1, 1), 3.0);
    lift();

    use(8);
    while (boy->cottonDirty == 0 && boy->toolInHand == 1) {
        tipTo(intoBoxOf(boy->popupPus));
        frames(1);
    }
    advance(0.6);
    tipTo(intoBoxOf(boy->plate));
    // Lifted during the drop's lock (1.5 s) or the completion's after it, the finger would
    // leave the cotton "in hand" until the next touch ends.
    advance(2.6);
    lift();

    use(9);
    tipTo(DesignPoint(440, 464));
    lift();
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(boy->toolDone[n], n == 5 || n == 9 ? 0 : 1) << n;

    // The discharge and the popup; Next works once the popup has flown off.
    advance(3.6 + 2.35 + 4.4);
    const auto events = analytics->events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Phase1Boy1ViewEnd"), 1);
    EXPECT_FALSE(isPlayAreaPopupOpen);
    tap(centreOf(boy->settingPanel->nextButton));
    ASSERT_FALSE(stage.requests.empty());
    EXPECT_EQ(stage.requests.back().name, "LoadingScreen");
}
