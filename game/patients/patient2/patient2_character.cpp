// The boy: the chair view, the close-up face rig, the treatment targets with
// the gaps' blinking outlines, his bad breath and his swinging uvula.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/patients/patient2/phase_2_boy.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/smell_puffs.h"
#include "game/treatment/uvula_swing.h"

using namespace engine;

namespace {

using Row = SpriteRow<Phase_2_boy>;
constexpr float kEyeLine = -1.5f;  // the eyes sit 1.5 units below their design points

// The close-up face up to the mouth, in drawing order (all at one z: later rows on top).
const std::vector<Row>& faceRows() {
    // Eyeballs, lashes, tears and closed eyes share the kEyeLine offset, so they have to move
    // together. The tears start at opacity 0, and cry() fades them in. The uvula's anchor lies at
    // 0.85 of its height, so turning or stretching it works from a point near its top.
    static const std::vector<Row> rows = {
        {MMC_MEMBER(Phase_2_boy, charBody), "p2_char_body.png", {384, -250}},
        {MMC_MEMBER(Phase_2_boy, charWhitePart), "p1_char_whitepart.png", {379, 730}},
        {MMC_MEMBER(Phase_2_boy, charEars), "p2_char_ears.png", {386, 703}},
        {MMC_MEMBER(Phase_2_boy, charEyeballs), "p2_char_eyeball.png", {384, 739}, {0, kEyeLine}},
        {MMC_MEMBER(Phase_2_boy, charFace), "p2_char_face.png", {384, 730}},
        {MMC_MEMBER(Phase_2_boy, charEyebrows), "p2_char_eyebrow.png", {380, 876}},
        {MMC_MEMBER(Phase_2_boy, charOpenEyes), "p1_char_eyelash.png", {380, 738}, {0, kEyeLine}},
        {MMC_MEMBER(Phase_2_boy, charTearLeft), "p1_tears.png", {169, 699}, {0, kEyeLine}, {0.5f, 0.5f}, 0},
        {MMC_MEMBER(Phase_2_boy, charTearRight), "p1_tears.png", {592, 700}, {0, kEyeLine}, {0.5f, 0.5f}, 0, false,
         true},
        {MMC_MEMBER(Phase_2_boy, charClosedEyes), "p2_char_sad_eyeclose.png", {380, 738}, {0, kEyeLine}, {0.5f, 0.5f},
         255, true},
        {MMC_MEMBER(Phase_2_boy, charMouth), "p1_char_mouth.png", {383, 516}},
        {MMC_MEMBER(Phase_2_boy, uvula), "p1_char_mouth_tonsil.png", {380, 566}, {}, {0.5f, 0.85f}},
    };
    return rows;
}

// Drawn over the bad breath.
const std::vector<Row>& teethAndAboveRows() {
    // Kept apart from faceRows() because buildRig() adds the smell particle between the two lists;
    // in one list, the breath would end up in front of the teeth or behind the face.
    static const std::vector<Row> rows = {
        {MMC_MEMBER(Phase_2_boy, charTeeth), "p2_char_teeth.png", {383, 514}},
        {MMC_MEMBER(Phase_2_boy, charNose), "p2_char_nose.png", {374, 703}},
        {MMC_MEMBER(Phase_2_boy, charHair), "p2_char_hair.png", {379, 967}},
    };
    return rows;
}

using Targets = TargetSet<Phase_2_boy>;
// The index is the tooth's identity everywhere: the same k picks the decayed tooth, its
// replacement, its outline, its picture on the plate and the tweezers' pulling place. Reordering
// these points means reordering those too.
const std::vector<Vec2> kToothPlaces = {{455, 406}, {357, 630}, {531, 617}};

// Added tooth by tooth: the decayed tooth, its replacement, its gap's outline.
const std::vector<Targets>& toothSets() {
    static const std::vector<Targets> sets = {
        {&Phase_2_boy::decayedTeeth, "decayedTeeth", "p2_teeth_dirty_%d.png", kToothPlaces},
        {&Phase_2_boy::newTeeth, "newTeeth", "p2_teeth_clean_%d.png", kToothPlaces},
        {&Phase_2_boy::toothHints, "toothHints", "p2_teeth_hint_%d.png", kToothPlaces, 10},
    };
    return sets;
}

// Added spot by spot.
const std::vector<Targets>& dirtSets() {
    // The number of places is tied to the tool code: pluckStone() finishes at exactly eight
    // stones, adds 12.5 percent for one (8 x 12.5 = 100) and uses the stone's index for its hint
    // arrow. The cavity image has no number in its name, so its four spots look alike.
    static const std::vector<Targets> sets = {
        {&Phase_2_boy::brushDirt, "brushDirt", "p1_brush_dirt_%d.png",
         {{407, 404}, {579, 459}, {215, 454}, {214, 610}, {381, 635}, {545, 610}}},
        {&Phase_2_boy::tartarStones, "tartarStones", "p2_tool_2_dirt_%d.png",
         {{415, 624}, {199, 607}, {202, 453}, {593, 475}, {410, 392}, {586, 600}, {543, 428}, {361, 392}}},
        {&Phase_2_boy::cavitySpots, "cavitySpots", "p2_tool_dirt_6.png", {{304, 626}, {493, 626}, {500, 417}, {231, 434}}},
        {&Phase_2_boy::polishSpots, "polishSpots", "p2_tool_5_dirt_%d.png",
         {{312, 390}, {270, 400}, {497, 399}, {231, 631}, {408, 649}, {494, 640}}},
    };
    return sets;
}

}  // namespace

void Phase_2_boy::create_boy_character_zoom() {
    buildRig();
    buildTargets();
    // The rows go by tool number, 1 to 10, whatever number the image carries: the third row is the
    // syringe, though its picture is "p1_panel_tool_6.png".
    buildToolPanel({
        {"p4_panel_tool_1.png", {241, 147}},
        {"p2_panel_tool_2.png", {550, 160}, {0, -20}},
        {"p1_panel_tool_6.png", {234, 144}},
        {"p2_panel_tool_4.png", {545, 151}},
        {"p2_panel_tool_5.png", {205, 157}},
        {"p2_panel_tool_6.png", {368, 155}},
        {"p2_panel_tool_7.png", {523, 155}, {0, -15}},
        {"p2_panel_tool_8.png", {239, 146}},
        {"p2_panel_tool_9.png", {525, 157}},
        {"p2_panel_tool_10.png", {384, 200}},
    });
    buildPlate();
    runZoomInIntro();
}

void Phase_2_boy::buildRig() {
    chair = buildChairView("p1_boy_1_char_1.png", "boySeated");
    boySeated = seatedPatient;
    buildCharacterLayer();
    addSpriteRows(*this, characterLayer, faceRows());
    // The name is the handle for stopping it: braceForPain() unschedules "Char_EyeBlink" and
    // relaxAfterPain() schedules it again under the same name.
    scheduleOnce([this](float) { Char_EyeBlink(); }, 1.0f, "Char_EyeBlink");

    auto smell = ParticleSystem::create("smellyParts.plist");
    smell->setScale(CustomScaleX, DesignScaleY());
    smell->setPosition(DesignPoint(384, 475));
    smell->stopSystem();
    smellParticle = characterLayer->addChild(std::move(smell), 0, "smellParticle");
    startSmellPuffs(smellParticle);
    schedule([this](float) { tonsil_action(); }, "tonsil_action", 10.0f);

    addSpriteRows(*this, characterLayer, teethAndAboveRows());
}

void Phase_2_boy::buildTargets() {
    addTargetSets(*this, characterLayer, toothSets(), TargetOrder::SpotBySpot);
    addTargetSets(*this, characterLayer, dirtSets(), TargetOrder::SpotBySpot);
    for (int k = 0; k < 3; ++k) {
        newTeeth[k]->setVisible(false);
        // Tags 5, 6 and 7 are the numbers of the tools that carry these teeth. dragNewTooth()
        // compares them with the held tool's tag, so tool 6 fits newTeeth[1] and no other gap.
        newTeeth[k]->setTag(k + 5);
        // Scale is the switch because the endless blink keeps changing the visibility: its Show
        // would undo a setVisible(false) within 0.8 s. startNewTooth() restores the scale and
        // cleanUpTool() sets it back to 0.
        toothHints[k]->setScale(0);
        // It blinks all along; only while its tooth is held is it big enough to see.
        toothHints[k]->runAction(
            Repeat::create(Sequence::create(DelayTime::create(0.4f), Hide::create(), DelayTime::create(0.4f),
                                            Show::create()),
                           Repeat::kForever));
    }
    // The shift is applied after the design conversion, so it does not scale with the screen.
    // fitTooth() reads the tooth's position when it flies the tool in, so the landing place
    // follows this shift.
    newTeeth[1]->setPositionX(newTeeth[1]->getPositionX() - 1.5f);
}

void Phase_2_boy::buildPlate() {
    // Off screen to the left until the tweezers bring a tooth.
    plate = addSprite(this, "p1_plate.png", 600, "plate", placeAt({43, 367}, {-500, 0}), DesignScale());
    const Size s = plate->getContentSize();
    for (int k = 0; k < 3; ++k) {
        // All three pictures lie on the same spot, in the plate's own coordinates, and ride along
        // with it. putOnPlate() shows the one that was pulled.
        Sprite* tooth = addSprite(plate, formatImage("p2_teeth_dirty_%d.png", k + 1), 0, indexedName("plateTeeth", k),
                                  {s.width / 2 + 20, s.height - 60}, 1.0f);
        tooth->setVisible(false);
        plateTeeth.push_back(tooth);
    }
}

void Phase_2_boy::tonsil_action() { swingUvula(uvula); }
