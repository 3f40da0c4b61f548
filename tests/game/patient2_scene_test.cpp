// Patient 2's scene before the first touch: the named nodes in their places,
// the targets' first state, and what runs by itself (intro, bad breath,
// uvula, the gaps' outlines).
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/treatment/scene_building.h"
#include "tests/game/patient2_fixture.h"

using engine::Vec2;

// The layers sit at {0, 0}, so the places of their children read as scene coordinates. Children of
// the plate or of a moving tool are measured from that parent instead and travel with it.
TEST_F(Patient2Test, EveryNamedNodeOfTheBoysSceneIsWhereTheLayoutPutsIt) {
    open();
    auto nodes = namedNodes();

    // Sums keep the parts of a place apart. For panelTools[2], 160 - 20 = 140 is its height in the
    // panel and - 1024 puts it one design height lower, at -884, until it is brought up. For the
    // arrays one or two sample elements stand here; the loop below checks that the rest exist.
    expectPlaces({
        {"background", "Phase_2_boy", 0, {384, 512}},
        {"chairLayer", "Phase_2_boy", 5, {0, 0}},
        {"chair", "chairLayer", 0, {384, -177}},
        {"boySeated", "chairLayer", 0, {384, 304}},
        {"characterLayer", "Phase_2_boy", 10, {0, 0}},
        {"charBody", "characterLayer", 0, {384, -250}},
        {"charWhitePart", "characterLayer", 0, {379, 730}},
        {"charEars", "characterLayer", 0, {386, 703}},
        {"charEyeballs", "characterLayer", 0, {384, 737.5f}},
        {"charFace", "characterLayer", 0, {384, 730}},
        {"charEyebrows", "characterLayer", 0, {380, 876}},
        {"charOpenEyes", "characterLayer", 0, {380, 736.5f}},
        {"charTearLeft", "characterLayer", 0, {169, 697.5f}},
        {"charTearRight", "characterLayer", 0, {592, 698.5f}},
        {"charClosedEyes", "characterLayer", 0, {380, 736.5f}},
        {"charMouth", "characterLayer", 0, {383, 516}},
        {"uvula", "characterLayer", 0, {380, 566}},
        {"smellParticle", "characterLayer", 0, {384, 475}},
        {"charTeeth", "characterLayer", 0, {383, 514}},
        {"charNose", "characterLayer", 0, {374, 703}},
        {"charHair", "characterLayer", 0, {379, 967}},
        {"decayedTeeth[0]", "characterLayer", 0, {455, 406}},
        {"newTeeth[1]", "characterLayer", 0, {357 - 1.5f, 630}},
        {"toothHints[2]", "characterLayer", 10, {531, 617}},
        {"brushDirt[5]", "characterLayer", 0, {545, 610}},
        {"tartarStones[7]", "characterLayer", 0, {361, 392}},
        {"cavitySpots[3]", "characterLayer", 0, {231, 434}},
        {"polishSpots[0]", "characterLayer", 0, {312, 390}},
        {"table", "Phase_2_boy", 19, {384, -20 - 1024}},
        {"toolPanelLayer", "Phase_2_boy", 20, {0, 0}},
        {"toolPanel", "toolPanelLayer", 0, {384, 35 - 1024}},
        {"panelTools[1]", "toolPanelLayer", 0, {241, 147 - 1024}},
        {"panelTools[2]", "toolPanelLayer", 0, {550, 160 - 20 - 1024}},
        {"panelTools[7]", "toolPanelLayer", 0, {523, 155 - 15 - 1024}},
        {"panelTools[10]", "toolPanelLayer", 0, {384, 200 - 1024}},
        {"plate", "Phase_2_boy", 600, {43 - 500, 367}},
        {"plateTeeth[2]", "plate", 0, {120, 70}},
        {"movingTools[1]", "Phase_2_boy", 210, kParkingPoint},
        {"movingTools[10]", "Phase_2_boy", 210, kParkingPoint},
        {"grinderDisc", "movingTools[8]", -1, {40, 264}},
        {"grinderHead", "movingTools[8]", -1, {39, 259}},
        {"touchProbe", "Phase_2_boy", -3000, kParkingPoint},
        {"brushBubbles", "Phase_2_boy", 49, kParkingPoint},
        {"grinderParticle", "Phase_2_boy", 49, kParkingPoint},
        {"sprayParticle", "Phase_2_boy", 49, {0, 0}},
        {"drillDustParticle", "Phase_2_boy", 49, kParkingPoint},
        {"progressBack", "Phase_2_boy", 300, {394 + 1024, 975}},
        {"settingPanel", "Phase_2_boy", 500, {0, 250}},
        {"toolCompleteParticle", "Phase_2_boy", 500, kParkingPoint},
        {"fullScreenParticle", "Phase_2_boy", 600, {512, 384}},
        {"hintArrows[7]", "Phase_2_boy", 650, kParkingPoint},
    });
    // Arrays are complete, from their first index.
    struct Array {
        const char* base;
        // Both ends are inclusive, and last + 1 must not exist.
        int first, last;
    };
    // The two tool arrays start at 1, so that an index equals its tool number; the others start at
    // 0.
    const Array arrays[] = {{"panelTools", 1, 10}, {"movingTools", 1, 10}, {"hintArrows", 0, 7},
                            {"decayedTeeth", 0, 2}, {"newTeeth", 0, 2},    {"toothHints", 0, 2},
                            {"plateTeeth", 0, 2},   {"brushDirt", 0, 5},   {"tartarStones", 0, 7},
                            {"cavitySpots", 0, 3},  {"polishSpots", 0, 5}};
    for (const Array& a : arrays) {
        for (int i = a.first; i <= a.last; ++i) EXPECT_EQ(nodes.count(indexedName(a.base, i)), 1u) << a.base << i;
        // This catches an array that has grown: hintArrows[7] must be there and hintArrows[8] must
        // not.
        EXPECT_EQ(nodes.count(indexedName(a.base, a.last + 1)), 0u) << a.base;
    }
}

// Several things are hidden at the start, by different means: new teeth and plate teeth by
// visibility, gap outlines by scale 0. The outlines' blinking keeps switching their visibility, so
// only the scale can hold them back.
TEST_F(Patient2Test, TargetsAndToolsStartInTheirFirstState) {
    open();
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(boy->panelTools[n]->getOpacity(), n == 1 ? 255 : 150) << n;
    for (auto* spot : boy->cavitySpots) EXPECT_EQ(spot->getImageName(), "p2_tool_dirt_6.png");
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(boy->newTeeth[k]->isVisible());
        // The tag is the number of the tool that carries this tooth: teeth 0, 1 and 2 belong to
        // tools 5, 6 and 7. The same offset of 5 links a tool to its gap in toothHints.
        EXPECT_EQ(boy->newTeeth[k]->getTag(), k + 5);
        EXPECT_EQ(boy->toothHints[k]->getScale(), 0.0f);
        EXPECT_FALSE(boy->plateTeeth[k]->isVisible());
        // File names count from 1 and the array from 0, so plateTeeth[0] shows
        // p2_teeth_dirty_1.png.
        EXPECT_EQ(boy->plateTeeth[k]->getImageName(), "p2_teeth_dirty_" + std::to_string(k + 1) + ".png");
    }
    EXPECT_EQ(boy->movingTools[5]->getImageName(), "p2_panel_tool_5.png") << "a replacement tooth is dragged as its icon";
    // The number in this file name is not the tool's: tool 8 is drawn with a picture numbered 10,
    // so the name cannot be built from the index.
    EXPECT_EQ(boy->movingTools[8]->getImageName(), "p4_move_tool_10.png");
    EXPECT_EQ(boy->grinderDisc->getScale(), 0.7f);
    // A negative x scale does the mirroring. Code that sets one positive scale for both axes would
    // turn the mist round.
    EXPECT_LT(boy->sprayParticle->getScaleX(), 0.0f) << "the mist is drawn mirrored";
    EXPECT_EQ(boy->sprayParticle->getScaleY(), DesignScaleY());
    EXPECT_EQ(boy->grinderParticle->getScaleX(), CustomScaleX * 0.85f);
    EXPECT_EQ(boy->charClosedEyes->getImageName(), "p2_char_sad_eyeclose.png");
    EXPECT_TRUE(boy->charTearRight->isFlippedX());
    // The pivot is near the top end, so a rotation swings the lower end while the upper one hardly
    // moves.
    EXPECT_EQ(boy->uvula->getAnchorPoint(), Vec2(0.5f, 0.85f));
    // The target is a point 10 above the listed place, (333, 666). It is stored as a coordinate,
    // and a finished injection overwrites it with kParkingPoint, so this value holds only at the
    // start.
    EXPECT_EQ(boy->injectionTargets[1], DesignPoint(333, 656) + Vec2(0, 10));
    EXPECT_EQ(boy->seatedPatient->getImageName(), "p1_boy_1_char_1.png");
}

// The zoom is over well before the lock, so a finished picture does not mean open input. Touches
// at 5.9 and 6.1 bracket the lock's end at 6 s.
TEST_F(Patient2Test, TheIntroZoomsInAndNoTouchCountsForSixSeconds) {
    open();
    EXPECT_EQ(boy->chairLayer->getScale(), 0.32f);
    EXPECT_EQ(boy->characterLayer->getScale(), 0.0f);
    advanceTo(5.9);
    EXPECT_EQ(boy->characterLayer->getScale(), 1.0f);
    EXPECT_FALSE(boy->boySeated->isVisible());
    // The first icon is up, but the intro's lock still holds.
    touchIcon(1);
    EXPECT_EQ(boy->toolInHand, 0);
    // The refused touch is ended here, so the one at 6.1 s is a new touch and not a second finger
    // going down.
    up(centreOf(boy->panelTools[1]));
    advanceTo(6.1);
    EXPECT_EQ(boy->toolPanel->getPosition(), DesignPoint(384, 35));
    touchIcon(1);
    // 1 means a tool is being dragged. The very same touch was refused 0.2 s earlier, so only the
    // lock made the difference.
    EXPECT_EQ(boy->toolInHand, 1);
}

// One clock drives the three checks, so the times may only rise from line to line. The outlines
// are looked at last, at 17.6 s: a blink that ran just once would have ended long before, while a
// repeating one still counts as one running action.
TEST_F(Patient2Test, BadBreathPuffsTheUvulaSwingsAndTheGapOutlinesBlink) {
    open();
    // A 2 s puff every 6 s, the first from 2 s.
    const std::pair<double, bool> puffs[] = {{1.9, false}, {2.1, true}, {3.9, true}, {4.1, false}, {8.1, true}};
    // Puffs start at 2 and 8 s and the first stops at 4 s. The pairs sit 0.1 s to either side of
    // the first start and stop, and the last one shows that the cycle repeats after 6 s.
    for (const auto& [time, puffing] : puffs) {
        advanceTo(time);
        EXPECT_EQ(boy->smellParticle->isActive(), puffing) << time;
    }
    advanceTo(9.9);
    // The puffs run on the particle node, so they leave the uvula's own count at 0 until its first
    // swing at 10 s.
    EXPECT_EQ(boy->uvula->getNumberOfRunningActions(), 0u);
    advanceTo(10.8);
    EXPECT_GT(boy->uvula->getRotation(), 0.0f);
    advanceTo(17.6);
    EXPECT_EQ(boy->uvula->getScaleY(), DesignScaleY()) << "it keeps the screen-fit scale after its first run";
    // Hidden and shown every 0.4 s, all along (at scale 0 until its tooth is held).
    for (auto* hint : boy->toothHints) EXPECT_EQ(hint->getNumberOfRunningActions(), 1u);
}
