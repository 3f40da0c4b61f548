// The boy: the chair view, the close-up face rig, the treatment targets, the
// intro that zooms in on him and his swinging uvula.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/patients/patient1/phase_1_boy_1.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/uvula_swing.h"

using namespace engine;

namespace {

using Row = SpriteRow<phase_1_boy_1>;
// Shared by the eyeballs, the open and closed eyes and both tears, so these layers stay lined up;
// a change to one row alone would pull them apart.
constexpr float kEyeLine = -1.5f;  // the eyes sit 1.5 units below their design points

// The close-up face, in drawing order (all at one z: later rows on top).
const std::vector<Row>& faceRows() {
    // Order matters here: the uvula comes after the mouth and before the teeth, so the teeth cover
    // it. Its anchor at 0.85 of its height puts the pivot near the top, where it hangs. The tears
    // start at opacity 0 and fade in during the injection.
    static const std::vector<Row> rows = {
        {MMC_MEMBER(phase_1_boy_1, charBody), "p1_char_body.png", {384, -250}},
        {MMC_MEMBER(phase_1_boy_1, charWhitePart), "p1_char_whitepart.png", {379, 730}},
        {MMC_MEMBER(phase_1_boy_1, charEars), "p1_char_ears.png", {386, 703}},
        {MMC_MEMBER(phase_1_boy_1, charEyeballs), "p1_char_eyeball.png", {384, 739}, {0, kEyeLine}},
        {MMC_MEMBER(phase_1_boy_1, charFace), "p1_char_face.png", {384, 730}},
        {MMC_MEMBER(phase_1_boy_1, charEyebrows), "p1_char_eyebrow.png", {380, 876}},
        {MMC_MEMBER(phase_1_boy_1, charOpenEyes), "p1_char_eyelash.png", {380, 738}, {0, kEyeLine}},
        {MMC_MEMBER(phase_1_boy_1, charTearLeft), "p1_tears.png", {169, 699}, {0, kEyeLine}, {0.5f, 0.5f}, 0},
        {MMC_MEMBER(phase_1_boy_1, charTearRight), "p1_tears.png", {592, 700}, {0, kEyeLine}, {0.5f, 0.5f}, 0,
         false, true},
        {MMC_MEMBER(phase_1_boy_1, charClosedEyes), "p3_char_Sad_EB.png", {380, 738}, {0, kEyeLine}, {0.5f, 0.5f},
         255, true},
        {MMC_MEMBER(phase_1_boy_1, charMouth), "p1_char_mouth.png", {383, 516}},
        {MMC_MEMBER(phase_1_boy_1, uvula), "p1_char_mouth_tonsil.png", {380, 566}, {}, {0.5f, 0.85f}},
        {MMC_MEMBER(phase_1_boy_1, charTeeth), "p1_char_teeth.png", {383, 514}},
        {MMC_MEMBER(phase_1_boy_1, charNose), "p1_char_nose.png", {374, 703}},
        {MMC_MEMBER(phase_1_boy_1, charHair), "p1_char_hair.png", {379, 967}},
    };
    return rows;
}

using Targets = TargetSet<phase_1_boy_1>;
// The tools in declareMouthTools work on these same vectors, and their progress steps depend on
// the counts here. The laser adds 100/360 per hit, which is 90 hits for each of its four spots;
// the tweezers add 33.33 per drop, so three pieces reach 99.99. Adding or removing a target means
// changing that step too.
const std::vector<Targets>& targetSets() {
    static const std::vector<Targets> sets = {
        {&phase_1_boy_1::brushDirt, "brushDirt", "p1_brush_dirt_%d.png",
         {{407, 404}, {579, 459}, {215, 454}, {214, 610}, {381, 635}, {545, 610}}},
        {&phase_1_boy_1::roundBrushDirt, "roundBrushDirt", "p1_round_brush_dirt_%d.png",
         {{313, 396}, {575, 446}, {456, 396}, {408, 643}, {267, 633}, {564, 615}}},
        {&phase_1_boy_1::laserDirt, "laserDirt", "p1_laser_dirt_1.png", {{175, 576}, {495, 620}, {609, 503}, {228, 442}}},
        {&phase_1_boy_1::pluckerDirt, "pluckerDirt", "p1_plucker_dirt_%d.png", {{578, 461}, {185, 478}, {332, 636}}},
    };
    return sets;
}

}  // namespace

// buildRig goes first because it makes the character layer that buildTargets fills. The popup is
// built here as well, long before its tools are used, and stays at scale 0 until the scanner finds
// the sore spot.
void phase_1_boy_1::create_boy_character_zoom() {
    buildRig();
    buildTargets();
    buildToolPanel();
    buildPlate();
    runZoomInIntro();
    cutter_popup();
}

// Sets two timers under their own names: the first blink after 1 second, and a swing of the uvula
// every 10 seconds.
void phase_1_boy_1::buildRig() {
    chair = buildChairView("p1_boy_2_char_1.png", "boySeated");
    boySeated = seatedPatient;
    buildCharacterLayer();
    addSpriteRows(*this, characterLayer, faceRows());
    scheduleOnce([this](float) { Char_EyeBlink(); }, 1.0f, "Char_EyeBlink");
    schedule([this](float) { tonsil_action(); }, "tonsil_action", 10.0f);
}

// The red mark stays hidden until foundSoreSpot shows and pulses it. Its point (201, 458) lies
// close to the scanner's own hit point (202, 453) in dragScanner, so move both together.
void phase_1_boy_1::buildTargets() {
    addTargetSets(*this, characterLayer, targetSets(), TargetOrder::SetBySet);
    injectionMark = addSprite(characterLayer, "p1_reddot.png", 0, "injectionMark", DesignPoint(201, 458), DesignScale());
    injectionMark->setVisible(false);
}


void phase_1_boy_1::tonsil_action() { swingUvula(uvula); }
