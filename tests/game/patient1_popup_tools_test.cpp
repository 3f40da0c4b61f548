// Patient 1's x-ray scanner and the tools of the close-up popup: injection,
// cutter, cotton ball and cream, which ends the treatment.
#include <cstring>

#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/treatment/scene_building.h"
#include "tests/game/patient1_tools_fixture.h"

using engine::Vec2;

namespace {

/// The head of a PNG file of the given size: enough for the catalogue to know the picture.
std::vector<uint8_t> pngHead(uint32_t width, uint32_t height) {
    // The file signature and the start of the header chunk, whose length is 13. Width and height
    // follow directly, so their order in the loop below matters.
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Each number goes out with its highest byte first: 300 becomes 0, 0, 1, 44.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
    // The rest of the header: 8 bits per channel, colour with alpha, three zero settings, then
    // four zero bytes in the place of the checksum. No image data follows.
    for (uint8_t b : {8, 6, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(b);
    return bytes;
}

const Vec2 kSoreSpot{205, 456};  // just inside the spot the scanner looks for

}  // namespace

// Walks through the scan in time: sweeping, finding the spot, a pause with the close-up still
// closed, then its opening and the lighting of the next tool.
TEST_F(Patient1ToolsTest, TheScannerFindsTheSoreSpotOnlyThereAndOpensTheCloseUp) {
    openAfterIntro();
    take(5);
    ASSERT_NE(boy->xrayWindow, nullptr);
    for (Vec2 elsewhere : {Vec2{400, 600}, Vec2{300, 420}, Vec2{250, 500}}) tipTo(elsewhere);
    EXPECT_EQ(boy->xrayWindow->getLocalZOrder(), 15);
    EXPECT_EQ(boy->toolInHand, 1) << "sweeping elsewhere only moves the window";
    EXPECT_EQ(boy->panelTools[5]->getOpacity(), 255);

    // Finding the spot releases the scanner at once and dims its icon to 150. The later lift()
    // therefore has no tool to send home and plays no return sound.
    tipTo(kSoreSpot);
    EXPECT_EQ(boy->toolInHand, 0);
    EXPECT_EQ(boy->panelTools[5]->getOpacity(), 150);
    EXPECT_TRUE(boy->injectionMark->isVisible());
    EXPECT_EQ(timesPlayed("ultrasound_scan.mp3"), 1);
    lift();
    EXPECT_EQ(timesPlayed("tool_back_to_place.mp3"), 0) << "the finger's release does nothing more";
    // The close-up is still at scale 0 after 2.45 s and fully open by 2.95 s. By then the x-ray
    // window is gone and its pointer is null. Icon 6 lights up only in the next tenth of a second.
    advance(2.45);
    EXPECT_EQ(boy->teethPopupLayer->getScale(), 0.0f) << "the close-up waits closed until then";
    advance(0.5);
    EXPECT_EQ(boy->teethPopupLayer->getScaleX(), DesignScaleX());
    EXPECT_FLOAT_EQ(boy->teethPopupLayer->getScaleY(), 0.8f * DesignScaleY());
    EXPECT_EQ(boy->xrayWindow, nullptr);
    EXPECT_FALSE(boy->injectionMark->isVisible());
    EXPECT_EQ(boy->panelTools[6]->getOpacity(), 150);
    advance(0.1);
    EXPECT_EQ(boy->panelTools[6]->getOpacity(), 255);
    EXPECT_TRUE(boy->panelTools[5]->isVisible());
}

TEST_F(Patient1ToolsTest, TheXrayWindowReadsOnlyInsideTheSkeletonPicture) {
    // Registered before the scene opens, so that the skeleton picture has a known size of 300 by
    // 200 to clip against.
    engine::assets().registerMemoryFile("p1_skeleton.png", pngHead(300, 200));
    openAfterIntro();
    struct Case {
        engine::Rect asked, read;
    };
    // The area read is the overlap of the request and the picture. In the second case x runs from
    // -50 to 180 and y from 150 to 335, which leaves 0 to 180 and 150 to 200, so 180 by 50. In the
    // third the left edge is held at 300 and the width becomes 0.
    const Case cases[] = {
        {{10, 10, 230, 185}, {10, 10, 230, 185}},   // inside
        {{-50, 150, 230, 185}, {0, 150, 180, 50}},  // past the left and bottom edges
        {{400, 10, 230, 185}, {300, 10, 0, 185}},   // wholly to the right: nothing
    };
    for (const Case& c : cases) {
        auto window = boy->getMaskedSprite(c.asked);
        ASSERT_TRUE(window->getComposition());
        EXPECT_TRUE(window->isFlippedY());
        bool found = false;
        for (const auto& cmd : window->getComposition()->commands) {
            // A command may carry no picture, so the pointer is tested before it is read.
            if (!cmd.image || *cmd.image != "p1_skeleton.png") continue;
            found = true;
            EXPECT_EQ(cmd.source, c.read);
        }
        // A missing draw command is accepted only when nothing was to be read; if one is there,
        // its source has been compared above.
        EXPECT_TRUE(found || c.read.size.width == 0);
    }
}

TEST_F(Patient1ToolsTest, OneInjectionOnlyThenTheNeedleGoesHomeAndTheCutterIsNext) {
    openAfterIntro();
    // Tool 6 is taken directly, without working through the first five tools.
    take(6);
    EXPECT_EQ(boy->progressIcon->getImageName(), "p1_prog_tool_6.png");
    ASSERT_TRUE(boy->popupTargetHint->isVisible());
    EXPECT_EQ(boy->popupTargetHint->getPosition(), DesignPoint(427, 481));
    EXPECT_GT(boy->charEyeballs->getNumberOfRunningActions(), 0u) << "the boy watches the needle";
    // Touching the hint gives the injection, which also hides the hint and the closed-eyes sprite.
    // The sprite returns to full opacity once the needle is home.
    tipTo(intoBoxOf(boy->popupTargetHint));
    EXPECT_EQ(boy->injectionDone, 1);
    EXPECT_FALSE(boy->popupTargetHint->isVisible());
    EXPECT_EQ(boy->charClosedEyes->getOpacity(), 0);
    EXPECT_EQ(timesPlayed("injection_put.mp3"), 1);
    // The injection takes up to 2.4 s, with 0.1 s of margin. The tool must be released before the
    // finger is lifted.
    advance(2.4 + 0.1);
    EXPECT_EQ(boy->toolInHand, 0) << "the injection ends the drag";
    EXPECT_FLOAT_EQ(boy->progressTimer->getPercentage(), 100.0f);
    lift();
    advance(0.7);
    EXPECT_EQ(boy->toolDone[6], 1);
    EXPECT_EQ(boy->charClosedEyes->getOpacity(), 255);
    EXPECT_EQ(boy->panelTools[7]->getOpacity(), 255);

    // Taken again (as if it were still available): no hint and no second injection.
    advance(2.0);
    take(6);
    EXPECT_FALSE(boy->popupTargetHint->isVisible());
    // The point lies 3 units from where the hint stood, so the needle is on target and only the
    // injection already given prevents another.
    tipTo(DesignPoint(430, 484));
    EXPECT_EQ(timesPlayed("injection_put.mp3"), 1);
}

// The tip stays near one cut point for the whole test, so the cuts depend on time and not on
// visiting every point.
TEST_F(Patient1ToolsTest, FourCutsAtOnePointEachHalfASecondAfterTheLast) {
    openAfterIntro();
    take(7);
    EXPECT_TRUE(boy->popupCutterGuide->isVisible());
    std::vector<double> cutTimes;
    int seen = 0;
    // The loop ends when the last cut releases the cutter. The limit of 240 frames, about 4 s,
    // stops it if that never happens.
    for (int frame = 0; frame < 240 && boy->toolInHand == 1; ++frame) {
        tipTo(boy->cutPoints[2] + Vec2(1, 1));
        // A change in the counter marks a new cut, and its time is noted to measure the gaps.
        if (boy->cutsDone != seen) {
            seen = boy->cutsDone;
            cutTimes.push_back(engine::director().time());
        }
        frames(1);
    }
    ASSERT_EQ(cutTimes.size(), 4u);
    // Half a second is 30 frames; 1.5 frames of tolerance allow for a cut falling on the
    // neighbouring frame.
    for (size_t i = 1; i < cutTimes.size(); ++i) EXPECT_NEAR(cutTimes[i] - cutTimes[i - 1], 0.5, 1.5 / 60);
    EXPECT_EQ(boy->popupSkinCut->getImageName(), "p1_skin_cut_4.png");
    EXPECT_EQ(boy->popupCutterGuide->getScale(), 0.0f);
    lift();
    advance(0.9);
    EXPECT_EQ(boy->popupPus->getScale(), DesignScale()) << "the yellow matter swells out";
    EXPECT_EQ(boy->popupGumFlap->getScaleX(), 0.0f) << "the flap folds away";
    EXPECT_EQ(boy->toolDone[7], 1);
    EXPECT_EQ(boy->panelTools[8]->getOpacity(), 255);
}

// Wiped clean, the soiled cotton goes to the plate; let go anywhere else, it still finishes tool 8.
TEST_F(Patient1ToolsTest, TheSoiledCottonFinishesItsJobOnThePlateOrDroppedAnywhere) {
    for (bool onThePlate : {true, false}) {
        SCOPED_TRACE(onThePlate ? "on the plate" : "let go");
        openAfterIntro();
        take(8);
        EXPECT_TRUE(boy->panelTools[8]->isVisible()) << "the holder stays";
        EXPECT_FALSE(boy->cottonBalls[0]->isVisible());
        EXPECT_EQ(boy->charEyebrows->getImageName(), "p1_char_eyebrow.png") << "no sad face for cotton";
        int wipes = 0;
        // The cotton turns dirty when the last wipe is done, which must be the 52nd; the cap of
        // 100 keeps a failure from looping forever.
        while (boy->cottonDirty == 0 && wipes < 100) {
            tipTo(intoBoxOf(boy->popupPus));
            ++wipes;
        }
        EXPECT_EQ(wipes, 52);
        EXPECT_EQ(boy->movingTools[8]->getImageName(), "p1_move_tool_8_1.png");
        advance(0.6);
        ASSERT_EQ(boy->plate->getPosition(), DesignPoint(43, 367));
        if (onThePlate) {
            // Touching the plate takes the dirt flag back to 0 at once, and the cotton appears
            // there a moment later. The finger stays down until the job is over.
            tipTo(intoBoxOf(boy->plate));
            EXPECT_EQ(boy->cottonDirty, 0);
            advance(0.1);
            EXPECT_TRUE(boy->plateCotton->isVisible());
            advance(1.3);
            lift();
        } else {
            // Noted before the lift, because the cotton starts to fall then and its end point is
            // measured from here: 1024 units lower.
            const Vec2 away = boy->movingTools[8]->getPosition();
            lift();
            advance(0.35);
            EXPECT_EQ(boy->movingTools[8]->getPositionY(), away.y - 1024) << "it drops out of sight";
            advance(0.3);
        }
        EXPECT_EQ(boy->toolDone[8], 1);
        EXPECT_EQ(boy->panelTools[9]->getOpacity(), 255);
        // Both ways must end alike: tool 8 done, the cream lit, the cotton balls dimmed to 150
        // and, a second later, the plate away and empty.
        for (auto* ball : boy->cottonBalls) EXPECT_EQ(ball->getOpacity(), 150);
        advance(1.0);
        EXPECT_EQ(boy->plate->getPositionX(), 43 * DesignScaleX() - 500);
        EXPECT_FALSE(boy->plateCotton->isVisible());
    }
}

// The finger that dropped the cotton is lifted while the drop and the completion hold
// the input; once they are over, a single tap takes the cream.
TEST_F(Patient1ToolsTest, AfterTheCottonIsOnThePlateOneTapTakesTheCream) {
    openAfterIntro();
    take(8);
    while (boy->cottonDirty == 0) tipTo(intoBoxOf(boy->popupPus));
    advance(0.6);
    tipTo(intoBoxOf(boy->plate));
    ASSERT_EQ(boy->cottonDirty, 0);
    EXPECT_EQ(boy->toolInHand, 0);
    EXPECT_EQ(boy->touchProbe->getPosition(), kParkingPoint);
    advance(0.5);
    // Makes sure the lift really falls into the locked period; otherwise the case would not be
    // tested.
    ASSERT_TRUE(boy->isInputLocked());
    lift();
    while (boy->toolDone[8] == 0 || boy->isInputLocked()) frames(1);
    ASSERT_EQ(boy->panelTools[9]->getOpacity(), 255);

    // The icon is touched exactly once, so a tap swallowed by leftovers of the earlier drag would
    // show up here.
    touchIcon(9);
    EXPECT_EQ(boy->toolInHand, 1);
    EXPECT_EQ(boy->currentTool, 9);
    EXPECT_FALSE(boy->panelTools[9]->isVisible());
}

TEST_F(Patient1ToolsTest, TheCreamClosesTheCutAndEndsTheTreatment) {
    openAfterIntro();
    // The scanner that normally opens the close-up is skipped, so its open scale is set by hand to
    // the same values.
    boy->teethPopupLayer->setScale(DesignScaleX(), 0.8f * DesignScaleY());
    take(9);
    EXPECT_EQ(boy->progressIcon->getImageName(), "p1_prog_tool_9.png");
    EXPECT_TRUE(boy->popupTargetHint->isVisible());
    // One touch at the cut finishes the job: the flag, the release and the dimmed icon are checked
    // with no time passing in between.
    tipTo(DesignPoint(440, 464));
    EXPECT_TRUE(isPlayAreaPopupOpen) << "the settings panel rests from now on";
    EXPECT_EQ(boy->toolInHand, 0);
    EXPECT_EQ(boy->creamDone, 1);
    EXPECT_EQ(boy->panelTools[9]->getOpacity(), 150);
    lift();
    advance(2.0);
    EXPECT_GT(boy->popupCream->getScale(), 0.0f);
    EXPECT_TRUE(boy->panelTools[9]->isVisible()) << "the tube is back";
    // The ending runs in stages. The cream shows 2.0 s after the lift, the close-up is shut at 3.3
    // s with no popup yet, and the well-done layer exists by 6.3 s.
    advance(1.3);
    EXPECT_EQ(boy->teethPopupLayer->getScale(), 0.0f) << "the close-up has closed";
    EXPECT_EQ(boy->wellDoneLayer, nullptr);
    advance(3.0);
    ASSERT_NE(boy->wellDoneLayer, nullptr) << "the discharge led to the well-done popup";
    advance(2.0);
    // The list is fetched once so that both iterators belong to the same container. The end of the
    // treatment must be reported exactly once.
    const auto events = analytics->events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Phase1Boy1ViewEnd"), 1);
}
