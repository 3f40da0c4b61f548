// The progress bar, the badge's pulse, the panel's staggered slides and
// patient 1's completion table, patient 4's badge icons.
#include <utility>

#include "game/app/design_fit.h"
#include "game/patients/patient4/patient4_profile.h"
#include "tests/game/treatment_fixture.h"

using engine::Vec2;

namespace {
// The bar's two resting places along x: in view at 394, and parked 1024 further right at 1418. The
// tests compare with exact equality, so a slide has to end precisely on one of them.
const float kBarOnScreenX = 394.0f;
const float kBarOffScreenX = 394.0f + 1024.0f;
}  // namespace

TEST_F(TreatmentTest, BarSlidesInEmptyAtPickUpAndLeavesWithTheNextIcon) {
    openAfterIntro();
    EXPECT_EQ(scene->progressBack->getPositionX(), kBarOffScreenX);
    // A leftover 60 percent makes the reset visible: the pick-up itself has to bring the bar back
    // to 0, before any time passes.
    scene->progressTimer->setPercentage(60);
    touchIcon(1);
    EXPECT_EQ(scene->progressTimer->getPercentage(), 0.0f);
    advance(0.35);
    EXPECT_EQ(scene->progressBack->getPositionX(), kBarOnScreenX);

    moveTo({300, 500});
    engine::Touch finger;
    scene->finishJob(&finger, 1, 0.7f);
    // The finish is due after 0.7 s, so 1.3 s lands inside the slide out. The bar is back at its
    // parking place by 1.6 s, and only then may the picture differ.
    advance(0.7 + 0.5 + 0.1);
    EXPECT_LT(scene->progressBack->getPositionX(), kBarOffScreenX) << "still sliding out";
    EXPECT_EQ(scene->progressIcon->getImageName(), "p1_prog_tool_1.png") << "the icon changes once the bar is out";
    advance(0.3);
    EXPECT_EQ(scene->progressBack->getPositionX(), kBarOffScreenX);
    EXPECT_EQ(scene->progressIcon->getImageName(), "p1_prog_tool_2.png");
}

TEST_F(TreatmentTest, TheScannerNeverBringsTheBarIn) {
    openAfterIntro();
    // Opacity 255 marks an icon that can be taken and 150 a dim one, so tool 5 is the only one on
    // offer without playing tools 1 to 4.
    for (int n = 1; n <= 9; ++n) scene->panelTools[n]->setOpacity(n == 5 ? 255 : 150);
    // Later pairs wait 1024 below their slots until a swap lifts them. No swap has run here, so
    // the icon is raised by hand to where a touch can reach it.
    scene->panelTools[5]->setPositionY(scene->panelTools[5]->getPositionY() + 1024);
    touchIcon(5);
    ASSERT_EQ(scene->currentTool, 5);
    // Longer than the 0.35 s in which the bar arrives for tool 1, so a bar that was coming would
    // have left its parking place by now.
    advance(0.5);
    EXPECT_EQ(scene->progressBack->getPositionX(), kBarOffScreenX);
}

// What finishing each tool does: icons, the panel swap, the bar leaving and its next icon.
TEST_F(TreatmentTest, CompletionTableOfPatientOne) {
    struct Row {
        int tool;
        int dimmed, lit;  // 0: no change
        bool swaps;
        bool barLeaves;
        const char* iconAfter;
    };
    // Tool 2, for example, dims icon 2, lights icon 3, swaps the pair and sends the bar out with
    // picture 3. Where picture 1 is expected, it is the one the badge also shows before any tool
    // is finished.
    const Row rows[] = {
        {1, 1, 2, false, true, "p1_prog_tool_2.png"}, {2, 2, 3, true, true, "p1_prog_tool_3.png"},
        {3, 3, 4, false, true, "p1_prog_tool_4.png"}, {4, 4, 5, true, true, "p1_prog_tool_1.png"},
        {5, 0, 0, false, true, "p1_prog_tool_1.png"}, {6, 6, 7, true, true, "p1_prog_tool_7.png"},
        {7, 7, 8, false, true, "p1_prog_tool_8.png"}, {8, 8, 9, true, false, "p1_prog_tool_1.png"},
        {9, 0, 0, false, true, "p1_prog_tool_1.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tool);
        openAfterIntro();
        // The bar starts in view, so a row where it leaves and the row where it stays end at
        // different x positions.
        scene->progressBack->setPositionX(kBarOnScreenX);
        for (int n = 1; n <= 9; ++n) scene->panelTools[n]->setOpacity(n == row.tool ? 255 : 150);
        const Vec2 panel = scene->toolPanel->getPosition();
        finishThroughCompletion(row.tool);
        EXPECT_TRUE(scene->isInputLocked());
        for (int n = 1; n <= 9; ++n) {
            // The lit icon is checked first. With tool 5 nothing is lit or dimmed, so icon 5 keeps
            // its 255 and the other eight stay at 150.
            const int expected = n == row.lit ? 255 : (n == row.tool && row.dimmed == 0 ? 255 : 150);
            EXPECT_EQ(scene->panelTools[n]->getOpacity(), expected) << "icon " << n;
        }
        // This looks 0.7 s after the completion without a swap and 1.7 s after it with one, when
        // the panel must be down. Comparing with the flag also proves that it stays put in the
        // other rows.
        advance(0.5 + (row.swaps ? 1.0 : 0.0) + 0.2);
        EXPECT_EQ(scene->toolPanel->getPositionY() < panel.y, row.swaps) << "the panel drops for a swap";
        advance(3.0);
        EXPECT_EQ(scene->toolPanel->getPosition(), panel) << "and comes back";
        EXPECT_EQ(scene->progressBack->getPositionX(), row.barLeaves ? kBarOffScreenX : kBarOnScreenX);
        EXPECT_EQ(scene->progressIcon->getImageName(), row.iconAfter);
    }
}

TEST_F(TreatmentTest, ACompletionWithoutTheDoneFlagChangesNoIcon) {
    openAfterIntro();
    scene->currentTool = 1;
    // The completion callback is called directly, with toolDone[1] never set, so icon 1 must stay
    // lit and icon 2 dim.
    scene->DustComplete(nullptr, 1);
    EXPECT_EQ(scene->panelTools[1]->getOpacity(), 255);
    EXPECT_EQ(scene->panelTools[2]->getOpacity(), 150);
    advance(1.0);
    EXPECT_EQ(scene->progressIcon->getImageName(), "p1_prog_tool_1.png");
}

TEST_F(TreatmentTest, TheSwapBringsThePairOutAndTheNextPairInOneStaggerStepApart) {
    openAfterIntro();
    const float slot3 = scene->panelTools[3]->getPositionY() + 1024;
    const float slot1 = scene->panelTools[1]->getPositionY();
    finishThroughCompletion(2);
    double start3 = -1, start4 = -1;
    // Read after the finish but before the next frame, so these are the waiting positions. The
    // first frame that differs from them marks the start of a slide.
    const float below3 = scene->panelTools[3]->getPositionY(), below4 = scene->panelTools[4]->getPositionY();
    for (int i = 0; i < 240; ++i) {
        frames(1);
        const double now = engine::director().time();
        if (start3 < 0 && scene->panelTools[3]->getPositionY() != below3) start3 = now;
        if (start4 < 0 && scene->panelTools[4]->getPositionY() != below4) start4 = now;
    }
    ASSERT_GT(start3, 0);
    ASSERT_GT(start4, 0);
    // Starts are sampled once a frame, so the 0.2 s gap is allowed one and a half frames of error.
    EXPECT_NEAR(start4 - start3, 0.2, 1.5 / 60);
    EXPECT_EQ(scene->panelTools[3]->getPositionY(), slot3);
    EXPECT_EQ(scene->panelTools[1]->getPositionY(), slot1 - 1024) << "the finished pair left the panel";
}

TEST_F(TreatmentTest, IntroBringsTheFirstPairUpOneStaggerStepApart) {
    open();
    // Stops short of the panel's callback at 4.8 s, while both icons are still at rest below.
    advanceTo(4.5);
    const float below1 = scene->panelTools[1]->getPositionY(), below2 = scene->panelTools[2]->getPositionY();
    double start1 = -1, start2 = -1;
    while (engine::director().time() < 7.0) {
        frames(1);
        const double now = engine::director().time();
        if (start1 < 0 && scene->panelTools[1]->getPositionY() != below1) start1 = now;
        if (start2 < 0 && scene->panelTools[2]->getPositionY() != below2) start2 = now;
    }
    // The panel's last callback comes at 4.8 s; icon 1 waits 0.7 s, icon 2 0.9 s.
    EXPECT_NEAR(start1, 5.5, 1.5 / 60);
    EXPECT_NEAR(start2, 5.7, 1.5 / 60);
    EXPECT_EQ(scene->panelTools[1]->getPosition(), DesignPoint(241, 147));
    EXPECT_EQ(scene->panelTools[2]->getPosition(), DesignPoint(550, 160));
}

TEST_F(TreatmentTest, TheBadgePulsesOnlyBetweenAReleaseAndTheNextPickUp) {
    openAfterIntro();
    // Longer than the longest wait for a pulse, 6 s, so a pulse not tied to a release would have
    // shown.
    advance(8.0);
    EXPECT_EQ(scene->progressCircle->getNumberOfRunningActions(), 0u) << "no pulse before the first release";
    touchIcon(1);
    up(centreOf(scene->panelTools[1]));
    const double released = engine::director().time();
    while (scene->progressCircle->getNumberOfRunningActions() == 0 && engine::director().time() < released + 7) frames(1);
    // The loop gives up 7 s after the release, so a pulse that never comes fails the upper bound
    // instead of hanging the test.
    const double waited = engine::director().time() - released;
    EXPECT_GE(waited, 4.0);
    EXPECT_LE(waited, 6.0 + 1.5 / 60);
    // Picking the tool up in the middle of a pulse stops it and restores the badge.
    frames(6);
    touchIcon(1);
    EXPECT_EQ(scene->progressCircle->getNumberOfRunningActions(), 0u);
    // A pulse cut off midway would otherwise leave the badge at whatever size it had reached.
    EXPECT_EQ(scene->progressCircle->getScale(), DesignScale());
    advance(7.0);
    EXPECT_EQ(scene->progressCircle->getNumberOfRunningActions(), 0u) << "no pulse while the tool is in hand";
}

// Patient 4's badge after each tool: two borrowed icons, otherwise the next number;
// after the last tool it stays (there is no twelfth icon). Every one of them is a
// picture the game has.
TEST_F(TreatmentTest, PatientFoursBadgeShowsTheFollowingIconAfterEveryTool) {
    const TreatmentProfile& profile = patient4Profile();
    const std::pair<int, const char*> samples[] = {
        {1, "p4_prog_tool_2.png"}, {4, "p4_prog_tool_5.png"},   {5, "p1_prog_tool_3.png"},   {6, "p4_prog_tool_7.png"},
        {7, "p1_prog_tool_4.png"}, {10, "p4_prog_tool_11.png"},
    };
    for (const auto& [tool, image] : samples) {
        const std::string* icon = profile.progressIconAfter(tool);
        ASSERT_NE(icon, nullptr) << tool;
        EXPECT_EQ(*icon, image) << tool;
    }
    // A null pointer means that the badge keeps its picture, so callers must check before they
    // read the name.
    EXPECT_EQ(profile.progressIconAfter(11), nullptr);
    // The loop ends before toolCount, because the last tool has no following icon.
    for (int tool = 1; tool < profile.toolCount; ++tool) {
        const std::string* icon = profile.progressIconAfter(tool);
        ASSERT_NE(icon, nullptr) << tool;
        EXPECT_TRUE(engine::assets().imageSize(*icon).has_value()) << *icon;
    }
}
