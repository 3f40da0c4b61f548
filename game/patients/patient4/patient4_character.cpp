// The girl: the chair view, the close-up face rig, the treatment targets and
// the layered stains, the plate, the intro that zooms in on her, her bad
// breath and the water moving in her mouth.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/app/sound.h"
#include "game/patients/patient4/phase_4_girl_2.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/smell_puffs.h"

using namespace engine;

namespace {

using Row = SpriteRow<Phase_4_girl_2>;
constexpr float kEyeLine = -1.5f;  // the eyes sit 1.5 units below their design points

// The close-up face, in drawing order (all at one z: later rows on top). The smell
// puffs come between the mouth part and the teeth.
const std::vector<Row>& faceRowsBelowSmell() {
    static const std::vector<Row> rows = {
        {MMC_MEMBER(Phase_4_girl_2, charBody), "p4_char_body.png", {384, -250}},
        {MMC_MEMBER(Phase_4_girl_2, charWhitePart), "p1_char_whitepart.png", {379, 730}},
        {MMC_MEMBER(Phase_4_girl_2, charEars), "p1_char_ears.png", {386, 703}},
        {MMC_MEMBER(Phase_4_girl_2, charEyeballs), "p4_char_eyeball.png", {384, 739}, {0, kEyeLine}},
        {MMC_MEMBER(Phase_4_girl_2, charFace), "p4_char_face.png", {384, 730}},
        {MMC_MEMBER(Phase_4_girl_2, charEyebrows), "p4_char_eyebrow.png", {384, 850}},
        {MMC_MEMBER(Phase_4_girl_2, charOpenEyes), "p3_char_eyelash.png", {380, 738}, {0, kEyeLine}},
        {MMC_MEMBER(Phase_4_girl_2, charClosedEyes), "p3_char_Sad_EB.png", {380, 738}, {0, kEyeLine}, {0.5f, 0.5f},
         255, true},
        {MMC_MEMBER(Phase_4_girl_2, charMouth), "p1_char_mouth.png", {383, 516}},
        {MMC_MEMBER(Phase_4_girl_2, mouthPart), "p3_Mouth_Part.png", {384, 550}, {}, {0.5f, 0.7f}},
    };
    return rows;
}

const std::vector<Row>& faceRowsAboveSmell() {
    static const std::vector<Row> rows = {
        {MMC_MEMBER(Phase_4_girl_2, charTeeth), "p1_char_teeth.png", {383, 514}},
        {MMC_MEMBER(Phase_4_girl_2, mouthWater), "p4_Mouth_Water.png", {429, 382}, {}, {0.5f, 0.7f}},
        {MMC_MEMBER(Phase_4_girl_2, charNose), "p1_char_nose.png", {374, 703}},
        {MMC_MEMBER(Phase_4_girl_2, charHair), "p4_char_hair.png", {386, 938}},
    };
    return rows;
}

// In the order of addition: spot by spot, each set's k-th spot before the next set's.
const std::vector<TargetSet<Phase_4_girl_2>>& targetSets() {
    static const std::vector<Vec2> roughSpots = {{228, 435}, {576, 448}, {358, 635}};
    static const std::vector<TargetSet<Phase_4_girl_2>> sets = {
        {&Phase_4_girl_2::brushDirt, "brushDirt", "p4_brush_dirt_%d.png",
         {{291, 413}, {433, 400}, {593, 478}, {191, 606}, {232, 623}, {431, 630}}},
        {&Phase_4_girl_2::foodBits, "foodBits", "p1_plucker_dirt_%d.png", {{578, 463}, {183, 478}, {327, 635}}},
        {&Phase_4_girl_2::grinderDirt, "grinderDirt", "p4_grainder_dirt_%d.png", roughSpots},
        // Invisible (scale 0) until the cream is put on.
        {&Phase_4_girl_2::creamSpots, "creamSpots", "p4_teethTube.png", roughSpots},
        {&Phase_4_girl_2::pluckerStones, "pluckerStones", "p4_plucker_stone_%d.png",
         {{273, 459}, {382, 451}, {454, 475}, {608, 526}}},
    };
    return sets;
}

// The stains' places; each group's three layers lie on one another, scaled by group.
const Vec2 kStainPlaces[Phase_4_girl_2::kStains] = {{360, 402}, {266, 626}, {533, 623}};
const float kStainScales[Phase_4_girl_2::kStains] = {1.0f, 0.8f, 0.6f};

}  // namespace

void Phase_4_girl_2::create_girl_character_zoom() {
    buildRig();
    buildTargets();
    buildStains();
    buildToolPanel();
    buildPlate();
    runZoomInIntro();
}

void Phase_4_girl_2::buildRig() {
    chair = buildChairView("p4_girl1char1.png", "girlSeated");
    girlSeated = seatedPatient;
    buildCharacterLayer();
    addSpriteRows(*this, characterLayer, faceRowsBelowSmell());
    mouthPart->setScale(0.3f * DesignScale());
    scheduleOnce([this](float) { Char_EyeBlink(); }, 1.0f, "Char_EyeBlink");

    auto smell = ParticleSystem::create("smellyParts.plist");
    smell->setScale(CustomScaleX, DesignScaleY());
    smell->setPosition(DesignPoint(384, 475));
    smell->stopSystem();
    smellParticle = characterLayer->addChild(std::move(smell), 0, "smellParticle");
    startSmellPuffs(smellParticle);

    addSpriteRows(*this, characterLayer, faceRowsAboveSmell());
    waterInMouth = {mouthWater};
    startWaterMovement();
}

void Phase_4_girl_2::buildTargets() {
    addTargetSets(*this, characterLayer, targetSets(), TargetOrder::SpotBySpot);
    for (Sprite* cream : creamSpots) cream->setScale(0);
}

void Phase_4_girl_2::buildStains() {
    for (int g = 0; g < kStains; ++g) {
        stainGroupsByStain.emplace_back();
        for (int s = 0; s < kStainLayers; ++s) {
            const Vec2 at = kStainPlaces[g];
            Sprite* layer = addSprite(characterLayer, formatImage("p4_extra_dirt_%d.png", s + 1), 0,
                                      "stainGroups[" + std::to_string(g) + "][" + std::to_string(s) + "]",
                                      DesignPoint(at.x, at.y), kStainScales[g] * DesignScale());
            // Only the first layer shows; the tools bring up the next ones.
            layer->setOpacity(s == 0 ? 255 : 0);
            stainGroups[static_cast<size_t>(g)][static_cast<size_t>(s)] = layer;
            stainLayers[static_cast<size_t>(s)].push_back(layer);
            stainGroupsByStain.back().push_back(layer);
        }
    }
}

void Phase_4_girl_2::buildPlate() {
    plate = addSprite(characterLayer, "p1_plate.png", 15, "plate", plateOutPlace(), DesignScale());
    // It slides quietly, 0.5 s each way; a dropped item jumps onto it with a turn, the
    // burst comes at once under its arrow, and it leaves 0.7 s after the drop.
    girlPlate.sprite = plate;
    girlPlate.shownAt = {100, 320};
    girlPlate.awayAt = plateOutPlace();
    girlPlate.arrow = 4;
    girlPlate.slideSound = nullptr;
    girlPlate.slideInTime = 0.5f;
    girlPlate.dropSound = "stone put.mp3";
    girlPlate.dropJumpHeight = 100 * DesignScaleY();
    girlPlate.dropSpin = 360;
    girlPlate.burstAtDrop = true;
    girlPlate.leaves = {0.5f, 0, 0, 0, false};
    girlPlate.sentAway = {0.5f, 0, 0, 0, true, true};
    plateStone = addSprite(plate, "p4_plucker_stone_1.png", 20, "plateStone", {140, 60}, 1.0f);
    plateStone->setVisible(false);
    plateFood = addSprite(plate, "p1_plucker_dirt_1.png", 0, "plateFood", {137, 55}, 1.0f);
    plateFood->setVisible(false);
}

void Phase_4_girl_2::startWaterMovement() {
    // The water in her mouth swells and settles until the tissue takes it.
    const float sx = DesignScaleX();
    const float sy = DesignScaleY();
    mouthWater->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(1.5f, sx, 1.2f * sy), ScaleTo::create(1.5f, 0.95f * sx, sy), ScaleTo::create(1.5f, sx, sy))));
}
