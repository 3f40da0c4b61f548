// Patient 3's scene before the first touch: the named nodes in their places,
// the intro and the germs popping out of her mouth.
#include "engine/particles/particle_system.h"
#include "game/treatment/scene_building.h"
#include "tests/game/patient3_fixture.h"

using engine::Vec2;

TEST_F(Patient3Test, EveryNamedNodeOfTheGirlsSceneIsWhereTheLayoutPutsIt) {
    open();
    auto nodes = namedNodes();
    // Each row holds a node's name, its parent, its z order and its position. Sums such as 35 -
    // 500 keep the resting place apart from the distance at which the node starts: the tool panel
    // begins at y = -465, below the screen, and the intro brings it up to 35. The plate likewise
    // waits at x = 100 - 600 = -500.
    expectPlaces({
        {"settingPanel", "Phase3_girlinjury", 40, {0, 250}},
        {"background", "Phase3_girlinjury", 0, {384, 512}},
        {"chair", "chairLayer", 0, {384, -177}},
        {"girlSeated", "chairLayer", 0, {384, 304}},
        {"charBody", "characterLayer", 0, {384, -250}},
        {"charEyeballs", "characterLayer", 0, {384, 737.5f}},
        {"charClosedEyes", "characterLayer", 0, {380, 736.5f}},
        {"charMouth", "characterLayer", 0, {383, 516}},
        {"mouthPart", "characterLayer", 0, {384, 550}},
        {"chairGerms[1]", "characterLayer", 0, {453, 477}},
        {"chairGerms[3]", "characterLayer", 0, {310, 466}},
        {"smellParticle", "characterLayer", 0, {384, 475}},
        {"mouthWater", "characterLayer", 0, {330, 435}},
        {"charTeeth", "characterLayer", 0, {383, 514}},
        {"charHair", "characterLayer", 0, {386, 818}},
        {"brushDirt[1]", "characterLayer", 0, {402, 401}},
        {"brushDirt[6]", "characterLayer", 0, {533, 623}},
        {"roundDirt[1]", "characterLayer", 0, {500, 405}},
        {"roundDirt[6]", "characterLayer", 0, {564, 618}},
        {"injectionPimples[1]", "characterLayer", 0, {266, 550}},
        {"injectionPimples[3]", "characterLayer", 0, {510, 538}},
        {"brokenToothPart", "characterLayer", 0, {263, 630}},
        {"braceSpots[1]", "characterLayer", 0, {428, 403}},
        {"braceSpots[2]", "characterLayer", 0, {383, 629}},
        {"plate", "characterLayer", 15, {100 - 600, 320}},
        {"plateBrace", "plate", 20, {140, 70}},
        {"table", "Phase3_girlinjury", 19, {384, -20 - 1024}},
        {"toolPanelLayer", "Phase3_girlinjury", 20, {0, 0}},
        {"toolPanel", "toolPanelLayer", 0, {384, 35 - 500}},
        {"panelTools[1]", "toolPanelLayer", 0, {241, 147 - 500}},
        {"panelTools[4]", "toolPanelLayer", 0, {520, 80 - 500}},
        {"panelTools[7]", "toolPanelLayer", 0, {392, 140 - 500}},
        {"movingTools[1]", "Phase3_girlinjury", 50, kParkingPoint},
        {"movingTools[7]", "Phase3_girlinjury", 50, kParkingPoint},
        {"laserBeam", "movingTools[5]", 50, {7, 207}},
        {"bucketLayer", "Phase3_girlinjury", 20, {0, 0}},
        {"suctionHoseEnd", "bucketLayer", 1, {435, 258}},
        {"bucketBack", "bucketLayer", 0, {672, 206}},
        {"bucketWater", "bucketLayer", 0, {680, 177}},
        {"waterPourParticle", "bucketLayer", 0, {640, 285}},
        {"bucketFront", "bucketLayer", 0, {672 + 500, 206}},
        {"roundHints[2]", "Phase3_girlinjury", 100, {387, 573}},
        {"touchProbe", "Phase3_girlinjury", -300, kParkingPoint},
        {"bubblesParticle", "Phase3_girlinjury", 49, kParkingPoint},
        {"blackDirtParticle", "Phase3_girlinjury", 49, kParkingPoint},
        {"toolCompleteParticle", "Phase3_girlinjury", 105, kParkingPoint},
        {"fullScreenParticle", "Phase3_girlinjury", 105, {384, 512}},
        {"progressBack", "Phase3_girlinjury", 30, {384, 975 + 500}},
        {"progressCircle", "progressBack", 0, {-14, 27}},
    });
    // The arrows bob far off until a tool places them.
    for (const char* name : {"hintArrows[0]", "hintArrows[5]"}) {
        // The arrows keep moving, so their height cannot be compared exactly; a lower bound is
        // enough to show that they are far out of view.
        EXPECT_EQ(nodes[name]->getLocalZOrder(), 100) << name;
        EXPECT_GT(nodes[name]->getPositionY(), 99990) << name;
    }
    // Hidden until they are needed.
    for (const char* name : {"braceSpots[1]", "braceSpots[2]", "plateBrace", "roundHints[1]", "charClosedEyes",
                             "suctionHoseEnd", "bucketBack", "hintArrows[0]"})
        EXPECT_FALSE(nodes[name]->isVisible()) << name;
    // The lookup gives plain nodes, and the flip belongs to sprites, hence the cast.
    EXPECT_TRUE(static_cast<engine::Sprite*>(nodes["movingTools[6]"])->isFlippedY());
    // With no width the water does not show, although the node itself is already in place.
    EXPECT_EQ(nodes["bucketWater"]->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(nodes["mouthPart"]->getScaleX(), 0.3f);
}

// advanceTo() takes a moment on the clock and advance() a length of time, so the checks before the
// touches are tied to fixed moments of the intro.
TEST_F(Patient3Test, TheIntroZoomsInAfterTwoPointOneSecondsAndOnlyTheBrushCanBeTakenAfterIt) {
    open();
    advanceTo(2.1);
    // At 2.1 s the chair layer must still have its exact starting scale; a zoom that began earlier
    // would already have changed it.
    EXPECT_FLOAT_EQ(girl->chairLayer->getScale(), 0.32f);
    advanceTo(4.05);
    // The close view replaces the distant one between 4.05 s and 4.2 s: the character layer goes
    // from scale 0 to 1 and the seated girl is hidden, while the chair stays.
    EXPECT_EQ(girl->characterLayer->getScale(), 0.0f);
    advanceTo(4.2);
    EXPECT_EQ(girl->characterLayer->getScale(), 1.0f);
    EXPECT_FALSE(girl->girlSeated->isVisible());
    EXPECT_TRUE(girl->chair->isVisible());

    // Locked until 6 s: a touch on the brush's icon takes nothing.
    down(centreOf(girl->panelTools[1]));
    // The lock is what refuses this touch, since the same icon is taken further down. The finger
    // is lifted again so that the next touch starts clean.
    EXPECT_EQ(girl->toolInHand, 0);
    up(centreOf(girl->panelTools[1]));
    advanceTo(kIntroOver);
    // The panel has covered its 500 units, from -465 to 35, and the icons have come up with it.
    EXPECT_NEAR(girl->toolPanel->getPositionY(), 35, 0.01f);
    EXPECT_NEAR(girl->panelTools[2]->getPositionY(), 160, 0.01f);
    down(centreOf(girl->panelTools[2]));
    // Tool 2's icon is in place by now and the lock is over, so it is refused because its turn has
    // not come.
    EXPECT_EQ(girl->toolInHand, 0);
    up(centreOf(girl->panelTools[2]));
    advance(0.5);
    down(centreOf(girl->panelTools[1]));
    EXPECT_EQ(girl->toolInHand, 1);
    EXPECT_EQ(girl->currentTool, 1);
}

TEST_F(Patient3Test, TheGermsOnHerFacePopInAndOutEachWithItsOwnTiming) {
    open();
    // Germ 1 pops after 1 s, germ 2 after 1.5 s, germ 3 after 2 s.
    advanceTo(1.3);
    // At 1.3 s germ 1 has had its 0.2 s to grow and is in its 0.5 s stay, while germ 2 has not
    // started.
    EXPECT_GT(girl->chairGerms[1]->getScale(), 0.2f);
    EXPECT_EQ(girl->chairGerms[2]->getScale(), 0.0f);
    advanceTo(1.8);
    EXPECT_GT(girl->chairGerms[2]->getScale(), 0.2f);
    // At 1.8 s germ 2 is out, having grown from 1.5 to 1.7 s, and germ 3 still has 0.2 s to wait.
    EXPECT_EQ(girl->chairGerms[3]->getScale(), 0.0f);
    // Germ 1 is back in at 1 + 0.2 + 0.5 + 0.2 s.
    advanceTo(2.0);
    // The sum gives 1.9 s, so at 2.0 s germ 1 must be fully in again.
    EXPECT_EQ(girl->chairGerms[1]->getScale(), 0.0f);
    EXPECT_TRUE(girl->smellParticle->isActive());
}
