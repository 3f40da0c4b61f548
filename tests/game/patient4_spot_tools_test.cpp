// Patient 4's tools that wear targets away: brush, tissue, grinder and the
// three stain tools (round brush, drill, laser), which hand each stain on
// from one layer to the next.
#include "game/treatment/scene_building.h"
#include "tests/game/patient4_fixture.h"

namespace {

/// The sprites one tool works on, the next layer they hand over to (or none) and their hits.
struct SpotCase {
    int tool;
    const char* what;
    int hits;  // touch-moved events that take one target from 255 to cleared
    int targets;
};

std::vector<engine::Sprite*> spotsOf(Phase_4_girl_2* g, int tool) {
    auto layer = [g](int s) {
        std::vector<engine::Sprite*> out;
        for (auto& group : g->stainGroups) out.push_back(group[s]);
        return out;
    };
    switch (tool) {
        case 1: return g->brushDirt;
        case 2: return {g->mouthWater};
        case 3: return layer(0);
        case 5: return layer(1);
        case 6: return layer(2);
        default: return g->grinderDirt;
    }
}

/// The state tool n finds: the stains' earlier layers already handed on.
void prepare(Phase_4_girl_2* g, int tool) {
    const int from = tool == 5 ? 1 : tool == 6 ? 2 : 0;
    if (tool == 3 || tool == 5 || tool == 6)
        for (auto& group : g->stainGroups)
            for (int s = 0; s < 3; ++s) group[s]->setOpacity(s == from ? 255 : 0);
}

}  // namespace

// How many moves one target takes, what its next layer shows meanwhile, and that
// the last target fills the bar and ends the job.
TEST_F(Patient4Test, EachTargetTakesItsHitsAndTheLastOneCompletesTheTool) {
    const SpotCase cases[] = {
        {1, "brush", 23, 6}, {2, "tissue", 155, 1}, {3, "round brush", 78, 3},
        {5, "drill", 78, 3}, {6, "laser", 78, 3},   {10, "grinder", 23, 3},
    };
    for (const SpotCase& c : cases) {
        SCOPED_TRACE(c.what);
        openGirl();
        prepare(girl, c.tool);
        if (c.tool == 10)
            for (auto* cream : girl->creamSpots) cream->setOpacity(254);
        const auto spots = spotsOf(girl, c.tool);
        take(c.tool);
        EXPECT_TRUE(girl->hintArrows[0]->isVisible());
        EXPECT_FLOAT_EQ(girl->hintArrows[0]->getPositionX(), spots[0]->getPositionX());
        for (size_t k = 0; k < spots.size(); ++k) {
            const int before = timesPlayed("particle 1.mp3");
            const int hits = tipUntil(spots[k], [&] { return spots[k]->getOpacity() == 0; });
            EXPECT_EQ(hits, c.hits) << k;
            EXPECT_EQ(timesPlayed("particle 1.mp3"), before + 1) << "a burst where the target cleared";
            if (c.tool == 3 || c.tool == 5) {
                const int s = c.tool == 3 ? 1 : 2;
                EXPECT_EQ(girl->stainGroups[k][s]->getOpacity(), 255) << "the next layer shows in full";
            }
            if (c.tool == 10) {
                EXPECT_EQ(girl->creamSpots[k]->getOpacity(), 0) << "the cream goes with the roughness";
            }
            if (k + 1 < spots.size()) {
                EXPECT_EQ(girl->toolInHand, 1);
            }
        }
        EXPECT_EQ(girl->toolInHand, 0) << "the last target ends the drag";
        EXPECT_NEAR(girl->progressTimer->getPercentage(), 100.0f, c.tool == 1 ? 0.0f : 0.01f);
        EXPECT_EQ(girl->panelTools[c.tool]->getOpacity(), 150);
        EXPECT_EQ(girl->panelTools[c.tool + 1]->getOpacity(), 255);
        liftHand();
    }
}

// The round brush and the drill hand a stain on without changing how much of it shows.
TEST_F(Patient4Test, AStainLayerCrossFadesIntoTheNext) {
    for (int tool : {3, 5}) {
        SCOPED_TRACE(tool);
        openGirl();
        prepare(girl, tool);
        const int from = tool == 3 ? 0 : 1;
        engine::Sprite* a = girl->stainGroups[1][from];
        engine::Sprite* b = girl->stainGroups[1][from + 1];
        take(tool);
        for (int i = 0; i < 40; ++i) tipAt(intoBoxOf(a));
        EXPECT_EQ(a->getOpacity(), 255 - 80);
        EXPECT_EQ(b->getOpacity(), 80);
        EXPECT_EQ(girl->stainGroups[0][from]->getOpacity(), 255) << "the other stains wait";
    }
}

// Brush and grinder go on to the next spot the tip meets; the stain tools stop at the
// first stain hit, done or not.
TEST_F(Patient4Test, ADoneTargetUnderTheTipIsSkippedOrDecidesByTool) {
    struct Case {
        int tool;
        bool nextTreated;
    };
    for (const Case c : {Case{1, true}, Case{10, true}, Case{3, false}, Case{5, false}, Case{6, false}}) {
        SCOPED_TRACE(c.tool);
        openGirl();
        prepare(girl, c.tool);
        auto spots = spotsOf(girl, c.tool);
        // The first target is done, the second lies under it.
        spots[0]->setOpacity(0);
        spots[1]->setPosition(spots[0]->getPosition());
        take(c.tool);
        tipAt(intoBoxOf(spots[0]));
        EXPECT_EQ(spots[1]->getOpacity() < 255, c.nextTreated);
        EXPECT_EQ(spots[0]->getOpacity(), 0);
    }
}

TEST_F(Patient4Test, TheLasersFlareDoesNotRestartWhileOneRuns) {
    openGirl();
    prepare(girl, 6);
    take(6);
    tipAt(intoBoxOf(girl->stainGroups[0][2]));
    EXPECT_EQ(girl->laserBeam->getNumberOfRunningActions(), 2u) << "its glow and one flare";
    frames(10);
    tipAt(intoBoxOf(girl->stainGroups[0][2]));
    EXPECT_EQ(girl->laserBeam->getNumberOfRunningActions(), 2u);
    frames(30);  // the flare's 0.6 s are over
    EXPECT_EQ(girl->laserBeam->getNumberOfRunningActions(), 1u);
    tipAt(intoBoxOf(girl->stainGroups[0][2]));
    frames(3);
    EXPECT_GT(girl->laserBeam->getScaleX(), 1.0f) << "a new flare";
}

// The tissue's icon stays in the panel; the round brush starts far below the m_hand.
TEST_F(Patient4Test, TheTissuesIconStaysAndTheRoundBrushJumpsUpOnTheFirstMove) {
    openGirl();
    light(2);
    down(centreOf(girl->panelTools[2]));
    EXPECT_TRUE(girl->panelTools[2]->isVisible());
    EXPECT_TRUE(girl->movingTools[2]->isVisible());
    up(centreOf(girl->panelTools[2]));
    advance(1.0);

    light(3);
    const engine::Vec2 at = centreOf(girl->panelTools[3]);
    down(at);
    EXPECT_FLOAT_EQ(girl->movingTools[3]->getPositionY(), at.y - 820);
    moveTo(at);
    EXPECT_FLOAT_EQ(girl->movingTools[3]->getPositionY(), at.y + 100);
}
