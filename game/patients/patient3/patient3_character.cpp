// The girl: the chair view, the close-up face rig with her dirt, pimples, broken
// tooth and brace spots, and the three germs popping out of her mouth.
#include "engine/actions/composite_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/patients/patient3/phase3_girlinjury.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {

using Row = SpriteRow<Phase3_girlinjury>;
constexpr Vec2 kEyeLine{0, -1.5f};  // the eyes sit 1.5 units below their design points

// The face up to the mouth, in drawing order (all at one z: later rows on top).
const std::vector<Row>& faceRows() {
    static const std::vector<Row> rows = {
        {MMC_MEMBER(Phase3_girlinjury, charBody), "p3_char_body.png", {384, -250}},
        {MMC_MEMBER(Phase3_girlinjury, charWhitePart), "p1_char_whitepart.png", {379, 730}},
        {MMC_MEMBER(Phase3_girlinjury, charEyeballs), "p3_char_eyeball.png", {384, 739}, kEyeLine},
        {MMC_MEMBER(Phase3_girlinjury, charFace), "p3_char_face.png", {384, 730}},
        {MMC_MEMBER(Phase3_girlinjury, charEyebrows), "p3_char_eyebrow.png", {384, 850}},
        {MMC_MEMBER(Phase3_girlinjury, charOpenEyes), "p3_char_eyelash.png", {380, 738}, kEyeLine},
        {MMC_MEMBER(Phase3_girlinjury, charTearLeft), "p1_tears.png", {169, 699}, kEyeLine, {0.5f, 0.5f}, 0},
        {MMC_MEMBER(Phase3_girlinjury, charTearRight), "p1_tears.png", {592, 700}, kEyeLine, {0.5f, 0.5f}, 0, false,
         true},
        {MMC_MEMBER(Phase3_girlinjury, charClosedEyes), "p3_char_Sad_EB.png", {380, 738}, kEyeLine, {0.5f, 0.5f}, 255,
         true},
        {MMC_MEMBER(Phase3_girlinjury, charMouth), "p1_char_mouth.png", {383, 516}},
    };
    return rows;
}

// Between the mouth's germs and the targets.
const std::vector<Row>& mouthRows() {
    static const std::vector<Row> rows = {
        {MMC_MEMBER(Phase3_girlinjury, mouthWater), "p3_Mouth_Water.png", {330, 435}, {}, {0.35f, 0.59f}},
        {MMC_MEMBER(Phase3_girlinjury, charTeeth), "p3_char_teeth1.png", {383, 514}},
        {MMC_MEMBER(Phase3_girlinjury, charNose), "p1_char_nose.png", {374, 703}},
        {MMC_MEMBER(Phase3_girlinjury, charHair), "p3_char_hair.png", {386, 818}},
    };
    return rows;
}

/// A germ on the girl's face: it pops out (delay a), stays b, hides and waits c, again and again.
struct ChairGerm {
    Vec2 at;
    Vec2 anchor;
    float rotation;
    float a, b, c;
};
// Each round begins with a again, so between two pops a germ stays hidden for c + a. Germ 1 takes
// 1.0 + 0.2 + 0.5 + 0.2 + 1.5 = 3.4 s a round, germ 2 takes 5.2 s and germ 3 takes 6.9 s, which
// keeps the three out of step. This table counts from 0, while chairGerms counts from 1.
const ChairGerm kChairGerms[3] = {
    {{453, 477}, {0.5f, 0.1f}, 0, 1.0f, 0.5f, 1.5f},
    {{186, 510}, {0.5f, 0.1f}, 60, 1.5f, 0.8f, 2.5f},
    {{310, 466}, {0.1f, 0.55f}, -90, 2.0f, 1.0f, 3.5f},
};

// Design points in the order of the numbered images: entry k - 1 belongs to image k. Reordering a
// row puts a different picture on that place.
const Vec2 kBrushDirt[6] = {{402, 401}, {455, 407}, {229, 438}, {196, 453}, {405, 629}, {533, 623}};
const Vec2 kRoundDirt[6] = {{500, 405}, {576, 445}, {316, 390}, {360, 644}, {232, 628}, {564, 618}};
const Vec2 kPimples[3] = {{266, 550}, {387, 573}, {510, 538}};
const Vec2 kBraceSpots[2] = {{428, 403}, {383, 629}};

}  // namespace

// The order matters: buildRig() makes the character layer's sprites and fills chairGerms,
// buildTargets() then draws its spots over them, and startChairGerms() needs the three germs to
// exist.
void Phase3_girlinjury::create_girl_character_zoom() {
    buildRig();
    buildTargets();
    startChairGerms();
    buildPanel();
    runZoomInIntro();
}

void Phase3_girlinjury::buildRig() {
    chair = buildChairView("p3_girl2char1.png", "girlSeated");
    girlSeated = seatedPatient;
    buildCharacterLayer();
    addSpriteRows(*this, characterLayer, faceRows());
    scheduleOnce([this](float) { Char_EyeBlink(); }, 1.0f, "Char_EyeBlink");

    mouthPart = addSprite(characterLayer, "p3_Mouth_Part.png", 0, "mouthPart", DesignPoint(384, 550),
                          0.3f * DesignScale());
    mouthPart->setAnchorPoint({0.5f, 0.7f});
    // Slot 0 stays null so that germ k is chairGerms[k], the way the loops here and in germDied()
    // count.
    chairGerms.assign(1, nullptr);
    for (int k = 1; k <= 3; ++k) {
        const ChairGerm& g = kChairGerms[k - 1];
        // Created at scale 0, so it is out of sight until its first pop.
        Sprite* germ = addSprite(characterLayer, "pimple_germ_" + std::to_string(k) + "_1.png", 0,
                                 indexedName("chairGerms", k), DesignPoint(g.at.x, g.at.y), 0);
        // Scaling works about the anchor, and these anchors lie near an edge of the image, so the
        // germ grows out of its point on the face instead of swelling from its middle.
        germ->setAnchorPoint(g.anchor);
        germ->setRotation(g.rotation);
        chairGerms.push_back(germ);
    }
    auto smell = ParticleSystem::create("smellyParts.plist");
    smell->setPosition(DesignPoint(384, 475));
    smell->setScale(CustomScaleX, DesignScaleY());
    // The layer takes over the particle system; the member is kept so that germDied() can stop it
    // later.
    smellParticle = characterLayer->addChild(std::move(smell), 0, "smellParticle");
    // These rows share z 0 with the germs and the smell, so adding them afterwards is what draws
    // the teeth, nose and hair over the germs.
    addSpriteRows(*this, characterLayer, mouthRows());
}

void Phase3_girlinjury::buildTargets() {
    // Everything made here has z 0 on the same layer, so the order of the calls is the drawing
    // order.
    auto spot = [this](const std::string& image, const std::string& name, Vec2 at) {
        return addSprite(characterLayer, image, 0, name, DesignPoint(at.x, at.y), DesignScale());
    };
    injectionPimples.assign(1, nullptr);
    // Interleaved as they are drawn: brush dirt k, round dirt k, then pimple k.
    for (int k = 1; k <= 6; ++k) {
        const std::string n = std::to_string(k);
        // Unlike the pimples and braces, the two dirt lists get no null in front: dirt k is at
        // index k - 1. declareBrushes() hands the whole lists to the scrub spots, which work on
        // their sprites.
        brushDirt.push_back(spot("p3_brush_dirt_" + n + ".png", indexedName("brushDirt", k), kBrushDirt[k - 1]));
        roundDirt.push_back(
            spot("p3_round_brush_dirt_" + n + ".png", indexedName("roundDirt", k), kRoundDirt[k - 1]));
        // There are three pimples for six rounds, so rounds 4 to 6 add dirt alone.
        if (k <= 3)
            injectionPimples.push_back(
                spot("p3_Injection_Pimple.png", indexedName("injectionPimples", k), kPimples[k - 1]));
    }
    brokenToothPart = spot("p3_Teeth_Broken_Part.png", "brokenToothPart", {263, 630});
    braceSpots.assign(1, nullptr);
    for (int k = 1; k <= 2; ++k) {
        // Tool 7 takes opacity 255 as the sign of a free spot and tests the box while the sprite
        // is still hidden, so changing the opacity here would change which spots accept a brace.
        Sprite* brace = spot("p3_braces_tool_item1.png", indexedName("braceSpots", k), kBraceSpots[k - 1]);
        brace->setScale(0.7f * DesignScale());
        brace->setVisible(false);  // until a brace is attached; the opacity keeps its state
        braceSpots.push_back(brace);
    }
}

void Phase3_girlinjury::startChairGerms() {
    for (int k = 1; k <= 3; ++k) {
        const ChairGerm& g = kChairGerms[k - 1];
        // Runs until germDied() stops it. The last step of the pop returns to scale 0, so each
        // round starts from the same hidden state.
        chairGerms[k]->runAction(Repeat::create(
            Sequence::create(DelayTime::create(g.a), EaseBackOut(ScaleTo::create(0.2f, 0.3f * DesignScale())),
                             DelayTime::create(g.b), EaseBackIn(ScaleTo::create(0.2f, 0.0f)),
                             DelayTime::create(g.c)),
            Repeat::kForever));
    }
}
