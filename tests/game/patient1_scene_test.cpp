// Patient 1's scene before the first touch: the named nodes in their places,
// the intro, the uvula's swing and the closed close-up popup.
#include "game/app/design_fit.h"
#include "game/treatment/scene_building.h"
#include "tests/game/patient1_fixture.h"

using engine::Vec2;

// Places are read right after open(), before the test advances any time, so what the intro moves
// is still at its start. The table's y is -20 - 1024 = -1044, one design height below the -20 it
// reaches in the intro test. The plate waits 500 to the left of x = 43 in the same way.
TEST_F(Patient1Test, EveryNamedNodeOfTheBoysSceneIsWhereTheLayoutPutsIt) {
    open();
    auto nodes = namedNodes();
    expectPlaces({
        {"background", "phase_1_boy_1", 0, {384, 512}},
        {"chair", "chairLayer", 0, {384, -177}},
        {"boySeated", "chairLayer", 0, {384, 304}},
        {"charEyeballs", "characterLayer", 0, {384, 737.5f}},
        {"charTearRight", "characterLayer", 0, {592, 698.5f}},
        {"uvula", "characterLayer", 0, {380, 566}},
        {"charHair", "characterLayer", 0, {379, 967}},
        {"brushDirt[5]", "characterLayer", 0, {545, 610}},
        {"roundBrushDirt[0]", "characterLayer", 0, {313, 396}},
        {"laserDirt[3]", "characterLayer", 0, {228, 442}},
        {"pluckerDirt[2]", "characterLayer", 0, {332, 636}},
        {"injectionMark", "characterLayer", 0, {201, 458}},
        {"table", "phase_1_boy_1", 19, {384, -20 - 1024}},
        {"toolPanel", "toolPanelLayer", 0, {384, 35 - 1024}},
        {"panelTools[1]", "toolPanelLayer", 0, {241, 147 - 1024}},
        {"panelTools[9]", "toolPanelLayer", 0, {542 - 165, 150 - 1024}},
        {"cottonBalls[3]", "panelTools[8]", 0, {150, 39}},
        {"plate", "phase_1_boy_1", 600, {43 - 500, 367}},
        {"popupTeeth", "teethPopupLayer", 0, {384, 602}},
        {"popupPus", "teethPopupLayer", 0, {407, 358}},
        {"popupTargetHint", "teethPopupLayer", 0, kParkingPoint},
        {"movingTools[7]", "phase_1_boy_1", 210, kParkingPoint},
        {"laserBeam", "movingTools[3]", -1, {22, 310}},
        {"touchProbe", "phase_1_boy_1", -3000, kParkingPoint},
        {"brushBubbles", "phase_1_boy_1", 49, kParkingPoint},
        {"toolCompleteParticle", "phase_1_boy_1", 500, kParkingPoint},
        {"fullScreenParticle", "phase_1_boy_1", 600, {512, 384}},
        {"progressBack", "phase_1_boy_1", 300, {394 + 1024, 975}},
        {"settingPanel", "phase_1_boy_1", 500, {0, 250}},
        {"teethPopupLayer", "phase_1_boy_1", 200, {0, 0}},
    });
    // Arrays are complete, from their first index.
    for (const char* name : {"panelTools[1]", "panelTools[9]", "movingTools[1]", "movingTools[9]", "brushDirt[0]",
                             "roundBrushDirt[5]", "laserDirt[0]", "pluckerDirt[0]", "hintArrows[0]", "hintArrows[5]",
                             "cottonBalls[0]"})
        EXPECT_EQ(nodes.count(name), 1u) << name;
    // The missing index 6 fixes the upper end: the arrows run from 0 to 5, and a seventh would
    // fail here.
    EXPECT_EQ(nodes.count("hintArrows[6]"), 0u);

    // All laser spots share one picture; only the first icon can be taken.
    for (auto* spot : boy->laserDirt) EXPECT_EQ(spot->getImageName(), "p1_laser_dirt_1.png");
    // Tools count from 1, so index 0 is left out. Opacity doubles as state: 255 is an icon that
    // can be taken, 150 one that still waits its turn.
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(boy->panelTools[n]->getOpacity(), n == 1 ? 255 : 150);
    // A cut point is a plain coordinate and not a node, so the table of places above cannot cover
    // it.
    EXPECT_EQ(boy->cutPoints[3], DesignPoint(406, 355));
}

TEST_F(Patient1Test, TheIntroZoomsInOnTheBoyAndBringsUpTheTableAndThePanel) {
    open();
    EXPECT_EQ(boy->chairLayer->getScale(), 0.32f);
    EXPECT_EQ(boy->characterLayer->getScale(), 0.0f);
    // 3.95 and 4.05 bracket the switch at about 4 s: the seated boy must not vanish early, and
    // must be gone once the close-up is at full scale, or both would be drawn together.
    advanceTo(3.95);
    EXPECT_TRUE(boy->boySeated->isVisible());
    advanceTo(4.05);
    EXPECT_EQ(boy->chairLayer->getScale(), 1.0f);
    EXPECT_FALSE(boy->boySeated->isVisible());
    EXPECT_EQ(boy->characterLayer->getScale(), 1.0f);
    advanceTo(6.5);
    // Both have risen by 1024 from their first places, the table from -1044 to -20 and the panel
    // from -989 to 35.
    EXPECT_EQ(boy->table->getPosition(), DesignPoint(384, -20));
    EXPECT_EQ(boy->toolPanel->getPosition(), DesignPoint(384, 35));
    EXPECT_EQ(timesPlayed("Tool Entry & Exit 1.mp3"), 3) << "the panel and the first two icons";
}

// The times follow from a start at 10 s and a length of 7.5 s: 9.9 is just before the run, 10.8 is
// inside it, and 17.6 is just past its end at 17.5.
TEST_F(Patient1Test, TheUvulaSwingsEveryTenSecondsFromRest) {
    open();
    advanceTo(9.9);
    EXPECT_EQ(boy->uvula->getRotation(), 0.0f);
    // A rotation of 0 could also be a swing passing through the middle; no running action proves
    // that it is at rest.
    EXPECT_EQ(boy->uvula->getNumberOfRunningActions(), 0u);
    advanceTo(10.8);
    EXPECT_GT(boy->uvula->getRotation(), 0.0f);
    EXPECT_GT(boy->uvula->getScaleY(), 1.0f) << "it stretches while it swings";
    advanceTo(17.6);
    EXPECT_EQ(boy->uvula->getRotation(), 0.0f);
    // Rest means the screen-fit scale, not a plain 1, so the stretch has to end on these factors
    // or the uvula would stay distorted.
    EXPECT_EQ(boy->uvula->getScaleX(), DesignScaleX());
    EXPECT_EQ(boy->uvula->getScaleY(), DesignScaleY());
    EXPECT_EQ(boy->uvula->getNumberOfRunningActions(), 0u) << "a run lasts 7.5 s and rests until the next";
    // The ten seconds count from start to start. The second run begins at 20, so 20.8 is inside
    // it; counted from the first run's end it would begin only at 27.5.
    advanceTo(20.8);
    EXPECT_GT(boy->uvula->getRotation(), 0.0f);
}

TEST_F(Patient1Test, TheCloseUpPopupWaitsClosed) {
    openAfterIntro();
    EXPECT_EQ(boy->teethPopupLayer->getScale(), 0.0f);
    // The cut is hidden by visibility, the pus and the cream by scale 0. Making a node visible
    // does not bring it up from scale 0, so each needs its own way of being shown.
    EXPECT_FALSE(boy->popupSkinCut->isVisible());
    EXPECT_EQ(boy->popupPus->getScale(), 0.0f);
    EXPECT_EQ(boy->popupCream->getScale(), 0.0f);
    // The pivot lies near the flap's left edge, at 15 % of its width, so scaling or turning leaves
    // that side almost in place.
    EXPECT_EQ(boy->popupGumFlap->getAnchorPoint(), Vec2(0.15f, 0.5f));
    EXPECT_GT(boy->popupTargetHint->getNumberOfRunningActions(), 0u) << "the hint pulses, parked, from the start";
}
