// The girl's workplace: the instrument table, the tool panel with its seven
// icons, the suction bucket, the round hints over the pimples and the plate
// for the removed braces.
#include "engine/actions/composite_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/patients/patient3/phase3_girlinjury.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {

// The icons in their slots (design points), in pairs: 1 and 2, 3 and 4, 5 and 6, then 7 alone.
const std::vector<PanelIcon>& panelIcons() {
    static const std::vector<PanelIcon> icons = {
        {"p1_panel_tool_1.png", {241, 147}}, {"p1_panel_tool_2.png", {550, 160}}, {"p3_panel_tool_3.png", {237, 153}},
        {"p3_panel_tool_4.png", {520, 80}},  {"p3_panel_tool_5.png", {251, 161}}, {"p3_panel_tool_6.png", {542, 140}},
        {"p3_panel_tool_7.png", {392, 140}},
    };
    return icons;
}

}  // namespace

void Phase3_girlinjury::buildPanel() {
    buildToolPanel(panelIcons());
    toolSlots.assign(1, Vec2{});
    for (const PanelIcon& icon : panelIcons()) toolSlots.push_back(DesignPoint(icon.at.x, icon.at.y));
}

void Phase3_girlinjury::buildBucket() {
    bucketLayer = addChild(Layer::create(), 20, "bucketLayer");
    suctionHoseEnd = addSprite(bucketLayer, "p3_move_tool_4_1.png", 1, "suctionHoseEnd", DesignPoint(435, 258),
                               DesignScale());
    suctionHoseEnd->setVisible(false);
    bucketBack = addSprite(bucketLayer, "p3_balti_back.png", 0, "bucketBack", DesignPoint(672, 206), DesignScale());
    bucketBack->setVisible(false);
    bucketWater = addSprite(bucketLayer, "p3_balti_water.png", 0, "bucketWater", DesignPoint(680, 177), 0);
    bucketWater->setAnchorPoint({0.5f, 0});
    auto pour = ParticleSystem::create("waterPour.plist");
    pour->setPosition(DesignPoint(640, 285));
    pour->setScale(-DesignScaleX(), DesignScaleY());  // mirrored: the water pours to the left
    pour->stopSystem();
    waterPourParticle = bucketLayer->addChild(std::move(pour), 0, "waterPourParticle");
    bucketFront = addSprite(bucketLayer, "p3_balti_Front.png", 0, "bucketFront", placeAt({672, 206}, {500, 0}),
                            DesignScale());
}

void Phase3_girlinjury::buildHints() {
    roundHints.assign(1, nullptr);
    for (int k = 1; k <= 3; ++k) {
        Sprite* hint = addSprite(this, "p1_round_hint.png", 100, indexedName("roundHints", k),
                                 injectionPimples[k]->getPosition(), 1.0f);
        hint->setRotation(180.0f);
        hint->setScale(CustomScaleX, DesignScaleY());
        hint->setVisible(false);
        hint->runAction(Repeat::create(Sequence::create(ScaleTo::create(0.5f, 0.5f * DesignScale()),
                                                        ScaleTo::create(0.5f, 0.4f * DesignScale())),
                                       Repeat::kForever));
        roundHints.push_back(hint);
    }
}

void Phase3_girlinjury::buildPlate() {
    plate = addSprite(characterLayer, "p1_plate.png", 15, "plate", placeAt({100, 320}, {-600, 0}), DesignScale());
    plateBrace = addSprite(plate, "p3_braces_tool_item1.png", 20, "plateBrace", {140, 70}, 0.7f);
    plateBrace->setVisible(false);

    // It slides silently, with a bounce, between two fixed places (a slide cut short
    // never leaves it elsewhere); its arrow, hintArrows[2], shows as it comes.
    bracePlate.sprite = plate;
    bracePlate.shownAt = {100, 320};
    bracePlate.awayAt = plate->getPosition();
    bracePlate.arrow = 2;
    bracePlate.arrowRise = 50;
    bracePlate.slideSound = nullptr;
    bracePlate.slideInTime = 0.3f;
    bracePlate.slideInBackEased = true;
    bracePlate.arrowAtOnce = true;
    // After a brace has landed on it; and when a brace is let go elsewhere.
    bracePlate.leaves = {.moveTime = 0.3f, .soundTime = 0, .wait = 0.5f, .backEased = true};
    bracePlate.sentAway = {.moveTime = 0.3f, .soundTime = 0, .stopsFirst = true, .backEased = true};
}
