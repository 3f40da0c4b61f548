// The boy: the chair view, the close-up face rig, the treatment targets, the
// intro that zooms in on him and his swinging uvula.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/patients/patient1/phase_1_boy_1.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {

using Row = SpriteRow<phase_1_boy_1>;
constexpr float kEyeLine = -1.5f;  // the eyes sit 1.5 units below their design points

// The close-up face, in drawing order (all at one z: later rows on top).
const std::vector<Row>& faceRows() {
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

/// One set of treatment targets: member array, its name, the image of each spot and their places.
struct TargetSet {
    std::vector<Sprite*> phase_1_boy_1::*member;
    const char* name;
    const char* imageFormat;  // "%d" is the spot's number from 1; without it every spot shares the image
    std::vector<Vec2> places;
};

const std::vector<TargetSet>& targetSets() {
    static const std::vector<TargetSet> sets = {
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

void phase_1_boy_1::create_boy_character_zoom() {
    buildRig();
    buildTargets();
    buildToolPanel();
    buildPlate();
    runZoomInIntro(1024.0f * DesignScaleY(), 1024.0f * DesignScaleY());
    cutter_popup();
}

void phase_1_boy_1::buildRig() {
    chairLayer = addChild(Layer::create(), 5, "chairLayer");
    chairLayer->setScale(0.32f);
    chair = addSprite(chairLayer, "p3_char_chair.png", 0, "chair", placeAt({384, -160}, {0, -17}), DesignScale());
    boySeated = addSprite(chairLayer, "p1_boy_2_char_1.png", 0, "boySeated", DesignPoint(384, 304), DesignScale());
    seatedPatient = boySeated;

    characterLayer = addChild(Layer::create(), 10, "characterLayer");
    characterLayer->setScale(0);
    addSpriteRows(*this, characterLayer, faceRows());
    scheduleOnce([this](float) { Char_EyeBlink(); }, 1.0f, "Char_EyeBlink");
    schedule([this](float) { tonsil_action(); }, "tonsil_action", 10.0f);
}

void phase_1_boy_1::buildTargets() {
    for (const auto& set : targetSets()) {
        auto& sprites = this->*(set.member);
        for (size_t i = 0; i < set.places.size(); ++i) {
            const Vec2 at = set.places[i];
            sprites.push_back(addSprite(characterLayer, formatImage(set.imageFormat, static_cast<int>(i) + 1), 0,
                                        indexedName(set.name, static_cast<int>(i)), DesignPoint(at.x, at.y),
                                        DesignScale()));
        }
    }
    injectionMark = addSprite(characterLayer, "p1_reddot.png", 0, "injectionMark", DesignPoint(201, 458), DesignScale());
    injectionMark->setVisible(false);
}

void phase_1_boy_1::tonsil_action() {
    uvula->stopAllActions();
    // It swings about its anchor near the top (7.5 s) and stretches while swinging (4.8 s).
    auto swing = Sequence::create(
        Repeat::create(Sequence::create(RotateTo::create(1.5f, 5.0f), RotateTo::create(1.5f, -5.0f)), 2),
        RotateTo::create(1.5f, 0.0f));
    auto stretch = Repeat::create(Sequence::create(ScaleTo::create(1.2f, DesignScaleX(), 1.1f * DesignScaleY()),
                                                   ScaleTo::create(1.2f, DesignScaleX(), DesignScaleY())),
                                  2);
    uvula->runAction(std::move(swing));
    uvula->runAction(std::move(stretch));
}
