// Patient 1's mouth tools: brush, round brush, laser and tweezers.
#include "engine/actions/interval_actions.h"
#include "game/treatment/scene_building.h"
#include "tests/game/patient1_tools_fixture.h"

using engine::Vec2;

namespace {
// A lasered spot shrinks away while the other tools fade theirs, so the sign of a cleared spot
// depends on the tool.
bool gone(const engine::Sprite* spot, int tool) { return tool == 3 ? spot->getScaleX() == 0 : spot->getOpacity() == 0; }
}  // namespace

// How many touch-moved events one spot takes, and that the last spot ends the job.
TEST_F(Patient1ToolsTest, EachSpotTakesItsNumberOfHitsAndTheLastOneEndsTheJob) {
    // The spots are named by a pointer to member, so the same table entry can be applied to
    // whichever scene is open in that pass.
    struct Case {
        int tool;
        int hits;
        std::vector<engine::Sprite*> phase_1_boy_1::*spots;
    };
    const Case cases[] = {
        {1, 23, &phase_1_boy_1::brushDirt},
        {2, 52, &phase_1_boy_1::roundBrushDirt},
        {3, 90, &phase_1_boy_1::laserDirt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        openAfterIntro();
        auto& spots = boy->*(c.spots);
        // Clears every spot but the first by hand, through the same property that gone() reads, so
        // spot 0 becomes the last one and its clearing must end the job.
        for (size_t j = 1; j < spots.size(); ++j) (c.tool == 3 ? spots[j]->setScale(0) : spots[j]->setOpacity(0));
        // Sounds are compared with these starting counts, because earlier passes may have played
        // the same files.
        const int bursts = timesPlayed("particle 1.mp3");
        const int barSounds = timesPlayed("progress_bar.mp3");
        take(c.tool);
        // The arrow stands 30 units above the spot, with 5 units of tolerance. The second arrow
        // stays parked because its spot is already cleared.
        EXPECT_EQ(boy->hintArrows[0]->getPositionX(), spots[0]->getPositionX()) << "an arrow over the spot to treat";
        EXPECT_NEAR(boy->hintArrows[0]->getPositionY(), spots[0]->getPositionY() + 30, 5.0f);
        EXPECT_EQ(boy->hintArrows[1]->getPosition().x, kParkingPoint.x);
        int hits = 0;
        // The cap of 200 ends the loop if a spot never clears; the exact count is checked after
        // it.
        while (!gone(spots[0], c.tool) && hits < 200) {
            tipTo(intoBoxOf(spots[0]));
            ++hits;
        }
        EXPECT_EQ(hits, c.hits);
        EXPECT_FALSE(boy->hintArrows[0]->isVisible());
        // A scrubbed spot goes with a burst; a lasered one just vanishes.
        EXPECT_EQ(timesPlayed("particle 1.mp3"), bursts + (c.tool == 3 ? 0 : 1));
        // Checked before lift(), so it is the cleared spot and not the raised finger that releases
        // the tool.
        EXPECT_EQ(boy->toolInHand, 0) << "the last spot ends the drag";
        EXPECT_EQ(timesPlayed("progress_bar.mp3"), barSounds + 1);
        lift();
        EXPECT_EQ(boy->movingTools[c.tool]->getImageName(), c.tool == 1 ? "p1_move_tool_1.png"
                                                                         : "p1_move_tool_" + std::to_string(c.tool) + "_1.png")
            << "home with the first frame";
        // Completion is not immediate: the done flag and the lit icon of the next tool are read
        // 0.8 s after the finger is lifted.
        advance(0.8);
        EXPECT_EQ(boy->toolDone[c.tool], 1);
        EXPECT_EQ(boy->panelTools[c.tool + 1]->getOpacity(), 255);
    }
}

TEST_F(Patient1ToolsTest, OneSpotPerEventLowerIndexFirstAndAClearedSpotIsNeverTreatedAgain) {
    openAfterIntro();
    // Two spots under the brush's tip at once.
    boy->brushDirt[1]->setPosition(boy->brushDirt[0]->getPosition());
    // Spot 1 now lies exactly under spot 0, so each event could hit either. The first 23 events
    // must all go to index 0, which leaves index 1 at full opacity; only the 24th reaches it and
    // takes off 7.
    take(1);
    const Vec2 tip = intoBoxOf(boy->brushDirt[0]);
    for (int i = 0; i < 23; ++i) tipTo(tip);
    EXPECT_EQ(boy->brushDirt[0]->getOpacity(), 0);
    EXPECT_EQ(boy->brushDirt[1]->getOpacity(), 255) << "only the lower index was treated";
    tipTo(tip);
    EXPECT_EQ(boy->brushDirt[0]->getOpacity(), 0);
    EXPECT_EQ(boy->brushDirt[1]->getOpacity(), 255 - 7) << "the cleared spot is skipped";
    // Progress counts treating events, not cleared spots: 24 of 132 is about 18.2 percent.
    EXPECT_NEAR(boy->progressTimer->getPercentage(), 24 * 100.0f / 132.0f, 1e-3);
    // The scrub sound restarts at most once every 2.43 s.
    EXPECT_EQ(timesPlayed("brushing_teeth.mp3"), 1);
    // 2.5 s is just past the limit of 2.43 s, so the next scrub may start the sound again.
    advance(2.5);
    tipTo(tip);
    EXPECT_EQ(timesPlayed("brushing_teeth.mp3"), 2);
}

// Follows one piece through both outcomes. Touching it hides the piece and switches the tweezers
// to their holding picture, and the plate slides in. Lifting the finger undoes this; touching the
// plate completes it.
TEST_F(Patient1ToolsTest, TweezersCarryAPieceToThePlateAndDropItBackWhenLetGo) {
    openAfterIntro();
    take(4);
    EXPECT_TRUE(boy->hintArrows[0]->isVisible());
    tipTo(intoBoxOf(boy->pluckerDirt[0]));
    EXPECT_EQ(boy->tweezersHolding, 1);
    EXPECT_FALSE(boy->pluckerDirt[0]->isVisible());
    EXPECT_EQ(boy->movingTools[4]->getImageName(), "p1_move_tool_4_2.png");
    advance(0.6);
    EXPECT_EQ(boy->plate->getPosition(), DesignPoint(43, 367)) << "the plate slid in";
    EXPECT_TRUE(boy->hintArrows[3]->isVisible());

    // Let go while holding: the piece falls back, the plate leaves.
    lift();
    EXPECT_TRUE(boy->pluckerDirt[0]->isVisible());
    EXPECT_EQ(boy->tweezersHolding, 0);
    advance(1.0);
    // Out of use, the plate waits 500 units to the left of its place.
    EXPECT_EQ(boy->plate->getPositionX(), 43 * DesignScaleX() - 500);

    // Again, and this time to the plate; a drop waits while the plate's piece still lands.
    take(4);
    tipTo(intoBoxOf(boy->pluckerDirt[0]));
    ASSERT_EQ(boy->tweezersHolding, 1);
    advance(0.6);
    // The delay shows nothing, but it counts as a running action on plateDirt, and that is what
    // makes the plate refuse a piece. It lasts 0.3 s, so the second try after 0.35 s is accepted.
    boy->plateDirt->runAction(engine::DelayTime::create(0.3f));
    tipTo(intoBoxOf(boy->plate));
    EXPECT_EQ(boy->tweezersHolding, 1) << "refused while plateDirt runs";
    advance(0.35);
    tipTo(intoBoxOf(boy->plate));
    EXPECT_EQ(boy->tweezersHolding, 0);
    EXPECT_EQ(boy->pluckerDirt[0]->getPosition(), kParkingPoint);
    // One piece of three is a third of the job. The delivered piece is parked, out of reach of the
    // tweezers.
    EXPECT_NEAR(boy->progressTimer->getPercentage(), 33.33f, 1e-3);
    // No pluck while the plate is busy.
    tipTo(intoBoxOf(boy->pluckerDirt[1]));
    EXPECT_EQ(boy->tweezersHolding, 0);
    // The delivered piece needs time to settle; once 2 s have passed the next one can be plucked.
    advance(2.0);
    tipTo(intoBoxOf(boy->pluckerDirt[1]));
    EXPECT_EQ(boy->tweezersHolding, 1);
}

TEST_F(Patient1ToolsTest, TheThirdPieceOnThePlateEndsTheTweezersJob) {
    openAfterIntro();
    take(4);
    for (int piece = 0; piece < 3; ++piece) {
        SCOPED_TRACE(piece);
        tipTo(intoBoxOf(boy->pluckerDirt[piece]));
        ASSERT_EQ(boy->tweezersHolding, 1);
        advance(0.6);
        tipTo(intoBoxOf(boy->plate));
        ASSERT_EQ(boy->tweezersHolding, 0);
        // Between pieces 2 s leave the plate free again. After the third, 0.75 s is enough for the
        // end of the job to release the tweezers while the finger is still down.
        advance(piece < 2 ? 2.0 : 0.75);
    }
    EXPECT_EQ(boy->toolInHand, 0) << "released by the job's end";
    EXPECT_EQ(boy->pluckedCount, 3);
    lift();
    advance(0.8);
    EXPECT_EQ(boy->toolDone[4], 1);
    EXPECT_EQ(boy->panelTools[5]->getOpacity(), 255);
    advance(3.0);
    EXPECT_FALSE(boy->plateDirt->isVisible()) << "the plate takes no old piece along";
}

TEST_F(Patient1Test, NoToolWhileAPluckedPieceIsLandingOnThePlate) {
    openAfterIntro();
    // Stands in for a landing piece. While it runs, even the first tool, which can be taken after
    // the intro, must stay on the panel.
    boy->plateDirt->runAction(engine::DelayTime::create(1.0f));
    touchIcon(1);
    EXPECT_EQ(boy->toolInHand, 0);
}
