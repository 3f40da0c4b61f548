// Patient 3's tools: the brushes' spots, the automatic sequences of tools 3
// to 7 (the tool in hand runs on by itself, lifting the finger does nothing),
// and the badge's pulse after the tools that use the bar.
#include "engine/actions/interval_actions.h"
#include "tests/game/patient3_fixture.h"

using engine::Vec2;

namespace {

struct DirtCase {
    int tool;
    int movesPerSpot;
    const char* sound;
};

class Patient3DirtTest : public Patient3Test, public ::testing::WithParamInterface<DirtCase> {
protected:
    std::vector<engine::Sprite*>& spots() { return GetParam().tool == 1 ? girl->brushDirt : girl->roundDirt; }
};

}  // namespace

TEST_P(Patient3DirtTest, ASpotTakesItsMovesTheSoundWaitsForTheIdleProbeAndTheSixthClearCompletesAtOnce) {
    const DirtCase& c = GetParam();
    openAfterIntro();
    take(c.tool);
    engine::Sprite* spot = spots()[0];
    for (int i = 1; i < c.movesPerSpot; ++i) tipAt(intoBoxOf(spot));
    EXPECT_GT(spot->getOpacity(), 100);
    // No time has passed: the sound started once, the probe still runs its delay.
    EXPECT_EQ(timesPlayed(c.sound), 1);
    tipAt(intoBoxOf(spot));
    EXPECT_EQ(spot->getOpacity(), 0);
    EXPECT_FALSE(girl->hintArrows[0]->isVisible());

    // A cleared spot is never hit again; the probe's delay over, the sound starts again.
    advance(2.5);
    tipAt(intoBoxOf(spot));
    EXPECT_EQ(timesPlayed(c.sound), 1);
    tipAt(intoBoxOf(spots()[1]));
    EXPECT_EQ(timesPlayed(c.sound), 2);

    // The last clear completes the job in the same move: released, next icon lit.
    for (int k = 1; k < 5; ++k) spots()[k]->setOpacity(0);
    for (int i = 0; i < c.movesPerSpot; ++i) tipAt(intoBoxOf(spots()[5]));
    EXPECT_EQ(girl->toolInHand, 0);
    EXPECT_EQ(girl->toolDone[c.tool], 1);
    EXPECT_EQ(girl->panelTools[c.tool]->getOpacity(), 150);
    EXPECT_EQ(girl->panelTools[c.tool + 1]->getOpacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(Brushes, Patient3DirtTest,
                         ::testing::Values(DirtCase{1, 23, "brushing_teeth.mp3"},
                                           DirtCase{2, 52, "brush_hair_round.mp3"}),
                         [](const auto& info) { return "Tool" + std::to_string(info.param.tool); });

TEST_F(Patient3Test, WhereTwoSpotsMeetTheProbeTheFirstStillDirtyOneTakesTheHit) {
    openAfterIntro();
    take(1);
    girl->brushDirt[1]->setPosition(girl->brushDirt[0]->getPosition());
    tipAt(intoBoxOf(girl->brushDirt[0]));
    EXPECT_EQ(girl->brushDirt[0]->getOpacity(), 255 - 7);
    EXPECT_EQ(girl->brushDirt[1]->getOpacity(), 255);
    girl->brushDirt[0]->setOpacity(99);
    tipAt(intoBoxOf(girl->brushDirt[0]));
    EXPECT_EQ(girl->brushDirt[0]->getOpacity(), 99);
    EXPECT_EQ(girl->brushDirt[1]->getOpacity(), 255 - 7);
}

namespace {

// A tool that meets its target runs on by itself; it is free again (toolInHand 0)
// this long after the hit, and what it opens is there by then.
struct AutomaticCase {
    int tool;
    double freeAfter;
    const char* opens;  // a node that exists once it is free, or null
};

class Patient3AutomaticTest : public Patient3Test, public ::testing::WithParamInterface<AutomaticCase> {
protected:
    Vec2 targetOf(int tool) {
        switch (tool) {
            case 3: return centreOf(girl->brokenToothPart);
            case 4:
            case 5: return centreOf(girl->hintArrows[0]);
            case 6: return intoBoxOf(girl->roundHints[2]);
            default: return centreOf(girl->braceSpots[1]);
        }
    }
};

engine::Node* findNamed(engine::Node* node, const std::string& name) {
    if (node->getName() == name) return node;
    for (const auto& child : node->getChildren())
        if (engine::Node* found = findNamed(child.get(), name)) return found;
    return nullptr;
}

}  // namespace

TEST_P(Patient3AutomaticTest, TheToolRunsItsSequenceAndLiftingTheFingerDoesNothing) {
    const AutomaticCase& c = GetParam();
    openAfterIntro();
    take(c.tool);
    tipAt(targetOf(c.tool));
    ASSERT_EQ(girl->toolInHand, 2);
    EXPECT_FALSE(girl->hintArrows[0]->isVisible());
    liftHand();
    EXPECT_EQ(girl->toolInHand, 2);
    // Moves meanwhile do not move the tool.
    const Vec2 at = girl->movingTools[c.tool]->getPosition();
    moveTo(nowhere());
    EXPECT_EQ(girl->movingTools[c.tool]->getPosition(), at);

    advance(c.freeAfter - 0.05);
    EXPECT_EQ(girl->toolInHand, 2);
    advance(0.1);
    EXPECT_EQ(girl->toolInHand, 0);
    EXPECT_TRUE(girl->panelTools[c.tool]->isVisible());
    if (c.opens) {
        EXPECT_NE(findNamed(girl, c.opens), nullptr) << c.opens;
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, Patient3AutomaticTest,
                         ::testing::Values(AutomaticCase{3, 1.2, "puzzleLayer"},      // 3 swells, flies home
                                           AutomaticCase{4, 4.41, "bucketLayer"},     // the suction's finish
                                           AutomaticCase{5, 1.0, "germsPopupLayer"},  // the beam, 0.7 s, home
                                           AutomaticCase{6, 2.2, nullptr},            // needle in, frames, home
                                           AutomaticCase{7, 1.4, "bracesPopupLayer"}),
                         [](const auto& info) { return "Tool" + std::to_string(info.param.tool); });

TEST_F(Patient3Test, TheSuctionEmptiesTheMouthHandsTheToolsOnAndLocksTheInputForTwoPointFourSeconds) {
    openAfterIntro();
    take(4);
    tipAt(centreOf(girl->hintArrows[0]));
    advance(0.35);
    EXPECT_FALSE(girl->toolPanelLayer->isVisible());
    advance(2.5);
    EXPECT_EQ(girl->mouthWater->getScale(), 0.0f);
    EXPECT_NEAR(girl->progressTimer->getPercentage(), 100, 0.01f);
    advance(1.6);  // 4.45 s: the finish has run
    EXPECT_TRUE(girl->toolPanelLayer->isVisible());
    EXPECT_EQ(girl->panelTools[4]->getOpacity(), 150);
    EXPECT_EQ(girl->panelTools[5]->getOpacity(), 255);
    EXPECT_EQ(girl->toolInHand, 0);
    advance(2.3);
    EXPECT_GT(girl->background->getNumberOfRunningActions(), 0u);
    advance(0.2);
    EXPECT_EQ(girl->background->getNumberOfRunningActions(), 0u);
}

TEST_F(Patient3Test, TheThirdInjectionCompletesTheToolWithoutATouch) {
    openAfterIntro();
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        take(6);
        // Only the untreated pimples show their hints.
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(girl->roundHints[j]->isVisible(), j >= k);
        tipAt(intoBoxOf(girl->roundHints[k]));
        EXPECT_EQ(girl->pimpleTreated[k], 1);
        liftHand();
        advance(2.3);
    }
    EXPECT_EQ(girl->injectionsDone, 3);
    EXPECT_EQ(girl->toolDone[6], 1);
    EXPECT_EQ(girl->panelTools[7]->getOpacity(), 255);
    EXPECT_EQ(girl->injectionPimples[1]->getOpacity(), 0);
}

TEST_F(Patient3Test, TheBadgePulsesAgainOnlyAfterToolsThatUseTheBar) {
    openAfterIntro();
    for (int tool : {3, 5, 7, 1}) {
        SCOPED_TRACE(tool);
        take(tool);
        liftHand();
        EXPECT_EQ(girl->isScheduled("progressToolEffect"), tool == 1);
        advance(0.5);
    }
}
