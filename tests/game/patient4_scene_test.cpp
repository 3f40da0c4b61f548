// Patient 4's scene before the first touch: the named nodes in their places,
// the targets' first state, the intro and what moves on its own.
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/treatment/scene_building.h"
#include "tests/game/patient4_fixture.h"

using engine::Vec2;

// Starts the scene with start(), which runs a single frame, and sets `girl` by hand, because
// openGirl() would first run past the intro. What is checked is therefore the state before the
// intro has moved anything into view.
TEST_F(Patient4Test, EveryNamedNodeOfTheGirlsSceneIsWhereTheLayoutPutsIt) {
    start(Phase_4_girl_2::createScene());
    girl = screen<Phase_4_girl_2>();
    auto nodes = namedNodes();
    const char* scene = "Phase_4_girl_2";
    // Each row gives name, parent, z-order and position, the position being relative to the
    // parent: plateStone's {140, 60} lies on the plate, not on the screen. Sums such as -20 - 1024
    // or 35 - 500 are the resting place plus the offset the node waits at, so the table starts at
    // -1044 and later comes to rest at -20.
    expectPlaces({
        {"background", scene, 0, {384, 512}},
        {"chairLayer", scene, 5, {0, 0}},
        {"chair", "chairLayer", 0, {384, -177}},
        {"girlSeated", "chairLayer", 0, {384, 304}},
        {"characterLayer", scene, 10, {0, 0}},
        {"charBody", "characterLayer", 0, {384, -250}},
        {"charEyeballs", "characterLayer", 0, {384, 737.5f}},
        {"charClosedEyes", "characterLayer", 0, {380, 736.5f}},
        {"mouthPart", "characterLayer", 0, {384, 550}},
        {"smellParticle", "characterLayer", 0, {384, 475}},
        {"mouthWater", "characterLayer", 0, {429, 382}},
        {"charHair", "characterLayer", 0, {386, 938}},
        {"brushDirt[5]", "characterLayer", 0, {431, 630}},
        {"foodBits[2]", "characterLayer", 0, {327, 635}},
        {"grinderDirt[1]", "characterLayer", 0, {576, 448}},
        {"creamSpots[1]", "characterLayer", 0, {576, 448}},
        {"pluckerStones[3]", "characterLayer", 0, {608, 526}},
        {"stainGroups[0][0]", "characterLayer", 0, {360, 402}},
        {"stainGroups[2][2]", "characterLayer", 0, {533, 623}},
        {"plate", "characterLayer", 15, {100 - 600, 320}},
        {"plateStone", "plate", 20, {140, 60}},
        {"plateFood", "plate", 0, {137, 55}},
        {"table", scene, 19, {384, -20 - 1024}},
        {"toolPanelLayer", scene, 20, {0, 0}},
        {"toolPanel", "toolPanelLayer", 0, {384, 35 - 500}},
        {"panelTools[1]", "toolPanelLayer", 0, {240, 148 - 500}},
        {"panelTools[11]", "toolPanelLayer", 0, {384, 200 - 500}},
        {"progressBack", scene, 30, {384, 975 + 500}},
        {"settingPanel", scene, 40, {0, 250}},
        {"brushBubbles", scene, 49, kParkingPoint},
        {"grinderParticle", scene, 49, kParkingPoint},
        {"sprayParticle", scene, 49, {0, 0}},
        {"drillDustParticle", scene, 49, kParkingPoint},
        {"movingTools[11]", scene, 50, kParkingPoint},
        {"waterPourParticle", "movingTools[4]", -1, {135, 2013}},
        {"laserBeam", "movingTools[6]", -1, {22, 310}},
        {"grinderDisc", "movingTools[10]", -1, {40, 264}},
        {"grinderHead", "movingTools[10]", -1, {39, 259}},
        {"toolCompleteParticle", scene, 105, kParkingPoint},
        {"fullScreenParticle", scene, 105, {384, 512}},
        {"touchProbe", scene, -300, kParkingPoint},
    });
    for (const char* name : {"panelTools[1]", "movingTools[1]", "brushDirt[0]", "foodBits[0]", "grinderDirt[0]",
                             "creamSpots[0]", "creamSpots[2]", "pluckerStones[0]", "stainGroups[0][2]",
                             "stainGroups[2][0]", "hintArrows[0]"})
        EXPECT_EQ(nodes.count(name), 1u) << name;
    // One index past each list's end, which together with the names above pins the sizes:
    // brushDirt[5] exists and brushDirt[6] does not, so there are six. The panel tools count from
    // 1 to 11.
    for (const char* name : {"brushDirt[6]", "foodBits[3]", "pluckerStones[4]", "hintArrows[6]", "panelTools[12]"})
        EXPECT_EQ(nodes.count(name), 0u) << name;

    // Only the stains' first layers show, group by group smaller; the cream waits at scale 0.
    const float groupScale[3] = {1.0f, 0.8f, 0.6f};
    // g is the stain and s its layer. The picture depends on s alone and the size on g alone, so
    // stainGroups[2][0] shows p4_extra_dirt_1.png at 0.6 of the design scale.
    for (int g = 0; g < 3; ++g)
        for (int s = 0; s < 3; ++s) {
            engine::Sprite* layer = girl->stainGroups[g][s];
            EXPECT_EQ(layer->getOpacity(), s == 0 ? 255 : 0) << g << s;
            EXPECT_FLOAT_EQ(layer->getScaleX(), groupScale[g] * DesignScale()) << g << s;
            EXPECT_EQ(layer->getImageName(), "p4_extra_dirt_" + std::to_string(s + 1) + ".png");
        }
    for (auto* cream : girl->creamSpots) {
        EXPECT_EQ(cream->getScale(), 0.0f);
        EXPECT_EQ(cream->getImageName(), "p4_teethTube.png");
    }
    // Opacity 255 marks the icon that can be taken and 150 a dimmed one, so only the first tool is
    // offered. panelSlots already holds the resting places while the icons still wait 500 below
    // them.
    for (int n = 1; n <= 11; ++n) {
        EXPECT_EQ(girl->panelTools[n]->getOpacity(), n == 1 ? 255 : 150) << n;
        EXPECT_EQ(girl->panelSlots[n].y + -500, girl->panelTools[n]->getPositionY()) << n;
    }
    EXPECT_FALSE(girl->plateStone->isVisible());
    EXPECT_FALSE(girl->plateFood->isVisible());
    EXPECT_EQ(girl->mouthPart->getAnchorPoint(), Vec2(0.5f, 0.7f));
    EXPECT_TRUE(girl->sprayParticle->isActive()) << "the spray's particle runs until the spray first places it";
    EXPECT_FALSE(girl->smellParticle->isActive());
    // The arrows bob, parked and unseen, from the start.
    EXPECT_EQ(girl->hintArrows[5]->getLocalZOrder(), 49);
    // Only x is compared, since the bobbing may already have changed y.
    EXPECT_EQ(girl->hintArrows[5]->getPositionX(), kParkingPoint.x);
    EXPECT_FALSE(girl->hintArrows[0]->isVisible());
    EXPECT_GT(girl->hintArrows[0]->getNumberOfRunningActions(), 0u);
}

// Times given to advanceTo count from the scene's first frame, so the steps must stay in ascending
// order. The same touch is tried before and after the lock ends, to show that the lock alone
// refused it.
TEST_F(Patient4Test, TheIntroLocksTouchesThenBringsUpTheFirstPair) {
    start(Phase_4_girl_2::createScene());
    girl = screen<Phase_4_girl_2>();
    EXPECT_EQ(girl->chairLayer->getScale(), 0.32f);
    EXPECT_EQ(girl->characterLayer->getScale(), 0.0f);
    advanceTo(4.05);
    // The seated girl of the opening view is gone once the close-up layer has grown from 0 to full
    // scale.
    EXPECT_FALSE(girl->girlSeated->isVisible());
    EXPECT_EQ(girl->characterLayer->getScale(), 1.0f);
    advanceTo(5.9);
    // The brush's icon is in its slot, but the intro's lock holds.
    down(centreOf(girl->panelTools[1]));
    EXPECT_EQ(girl->toolInHand, 0);
    // Ends the refused touch, so that the next down is a new one.
    up(centreOf(girl->panelTools[1]));
    advanceTo(6.5);
    EXPECT_EQ(girl->table->getPosition(), DesignPoint(384, -20));
    EXPECT_EQ(girl->toolPanel->getPosition(), DesignPoint(384, 35));
    // Only the first two icons come up; the third still waits 500 below its slot.
    EXPECT_EQ(girl->panelTools[2]->getPosition(), girl->panelSlots[2]);
    EXPECT_EQ(girl->panelTools[3]->getPositionY(), girl->panelSlots[3].y - 500);
    down(centreOf(girl->panelTools[1]));
    // The 1 means that a tool is being dragged, not which one: the grinder, tool 10, gives 1 as
    // well. 0 is an empty hand, and the spray's finish leaves 2.
    EXPECT_EQ(girl->toolInHand, 1);
}

TEST_F(Patient4Test, HerBreathPuffsAndTheWaterInHerMouthMoves) {
    start(Phase_4_girl_2::createScene());
    girl = screen<Phase_4_girl_2>();
    // A puff for 2 s in every 6 s, the first from 2 s.
    const std::pair<double, bool> puffs[] = {{1.9, false}, {2.1, true}, {3.9, true}, {4.1, false}, {8.1, true}};
    // The samples lie 0.1 s to either side of a change: on at 2 s, off at 4 s, on again at 2 + 6 =
    // 8 s. They must ascend, because advanceTo only runs forward.
    for (const auto& [t, puffing] : puffs) {
        advanceTo(t);
        EXPECT_EQ(girl->smellParticle->isActive(), puffing) << t;
    }
    advanceTo(9.75);  // half way through the swell of its third round
    // DesignScaleY() is the water's height at rest, so the sample has to fall inside a swell;
    // between swells the two would be equal.
    EXPECT_GT(girl->mouthWater->getScaleY(), DesignScaleY()) << "it swells and settles";
    EXPECT_GT(girl->mouthWater->getNumberOfRunningActions(), 0u);
}
