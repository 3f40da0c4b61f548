// Patient 1 from the intro to the well-done popup and Next, by touches alone:
// each tool taken from the panel when it is lit and dragged over its targets.
#include <functional>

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

// Each tool follows the finger with its grip offset; the probe sits at its working tip.
TEST_F(Patient1Test, EveryToolFollowsTheFingerWithItsGripAndTip) {
    struct Grip {
        int tool;
        Vec2 grip, tip;
    };
    // Tips of the laser and the x-ray scanner are in plain units (equal on a 768 x 1024 window).
    const Grip grips[] = {
        {1, {-60, 60}, {-75, 90}},  {2, {-60, 60}, {-75, 70}}, {3, {0, 140}, {-87, 175}},
        {4, {-35, 20}, {-120, 35}}, {5, {0, 60}, {0, 10}},     {6, {0, 10}, {0, -120}},
        {7, {0, 100}, {-5, 120}},   {8, {0, 70}, {-5, 0}},     {9, {-70, 40}, {-125, -50}},
    };
    openAfterIntro();
    for (const Grip& g : grips) {
        SCOPED_TRACE(g.tool);
        // Make this tool the available one, in its slot.
        for (int n = 1; n <= 9; ++n) boy->panelTools[n]->setOpacity(n == g.tool ? 255 : 150);
        boy->panelTools[g.tool]->stopAllActions();
        if (boy->panelTools[g.tool]->getPositionY() < 0)
            boy->panelTools[g.tool]->setPositionY(boy->panelTools[g.tool]->getPositionY() + 1024);
        // The cotton is taken ball by ball from its holder.
        if (g.tool == 8)
            down(centreOf(boy->cottonBalls[0]));
        else
            touchIcon(g.tool);
        ASSERT_EQ(boy->currentTool, g.tool);
        advance(0.25);  // the syringe waits for its pick-up pop to end
        const Vec2 finger{300, 500};
        moveTo(finger);
        EXPECT_EQ(boy->movingTools[g.tool]->getPosition(), finger + g.grip);
        EXPECT_EQ(boy->touchProbe->getPosition(), finger + g.grip + g.tip);
        up(finger);
        advance(1.0);
    }
}

// A job finished mid-drag completes 0.7 s after the forced release. The release lock
// ends 0.1 s earlier and the tool is home by then; its icon shows that its job is
// finished, so a quick tap on it in that gap takes nothing (a re-take lifted during
// the completion's lock would leave the tool hanging), and the completion comes on its frame.
TEST_F(Patient1ToolsTest, AFinishedToolCannotBeTakenAgainBeforeItsCompletion) {
    struct Case {
        const char* name;
        int tool;
        // One move of the job's work; the frame after it is driven by the test.
        std::function<void()> work;
    };
    const Case cases[] = {
        {"brush: the last spot goes in a move", 1,
         [this] {
             for (engine::Sprite* spot : boy->brushDirt)
                 if (spot->getOpacity() > 0) return tipTo(intoBoxOf(spot));
         }},
        {"cutter: the fourth cut, with a callback of its own on the layer", 7,
         [this] { tipTo(boy->cutPoints[2] + Vec2(1, 1)); }},
        {"injection: finished in the needle's own callback", 6,
         [this] { tipTo(DesignPoint(430, 484)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openAfterIntro();
        take(c.tool);
        for (int frame = 0; frame < 600 && boy->toolInHand == 1; ++frame) {
            c.work();
            if (boy->toolInHand == 1) frames(1);
        }
        ASSERT_EQ(boy->toolInHand, 0) << "the job ended the drag";
        const uint64_t finished = engine::director().frames();
        lift();

        frames(39);  // 0.65 s: the release lock is over, the tool is home
        ASSERT_FALSE(boy->isInputLocked());
        ASSERT_EQ(boy->movingTools[c.tool]->getNumberOfRunningActions(), 0u);
        ASSERT_EQ(boy->panelTools[c.tool]->getOpacity(), TreatmentScene::kIconFinished);
        const int pickUps = timesPlayed("toolPickUp.mp3");
        touchIcon(c.tool);
        EXPECT_EQ(boy->toolInHand, 0);
        up(centreOf(boy->panelTools[c.tool]));
        frames(1);
        EXPECT_EQ(timesPlayed("toolPickUp.mp3"), pickUps) << "the tap took nothing";

        while (boy->toolDone[c.tool] == 0 && engine::director().frames() < finished + 120) frames(1);
        EXPECT_EQ(engine::director().frames() - finished, 42u) << "the completion keeps its 0.7 s";
        EXPECT_EQ(boy->panelTools[c.tool]->getOpacity(), 150);
        EXPECT_EQ(boy->panelTools[c.tool + 1]->getOpacity(), 255);
    }
}
