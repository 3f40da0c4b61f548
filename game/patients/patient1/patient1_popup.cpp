// The close-up popup of the boy's teeth and gum, where tools 6 to 9 work.
#include "engine/actions/composite_actions.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/patients/patient1/phase_1_boy_1.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {
using Row = SpriteRow<phase_1_boy_1>;

// In the popup layer's own space, in order of addition.
const std::vector<Row>& popupRows() {
    // Off-centre anchors decide where a part grows from or shrinks to: the flap, anchored at 0.15
    // of its width, folds towards its left side. The cut and its guide start hidden; dragCutter
    // shows the cut and swaps its picture with each new cut.
    static const std::vector<Row> rows = {
        {MMC_MEMBER(phase_1_boy_1, popupTeeth), "p1_teeth_popup.png", {384, 512}, {0, 90}},
        {MMC_MEMBER(phase_1_boy_1, popupGumFlap), "p1_teeth_popup_extraPart.png", {435, 505}, {}, {0.15f, 0.5f}},
        {MMC_MEMBER(phase_1_boy_1, popupPus), "p1_teeth_yellow_part.png", {407, 358}, {}, {0.05f, 0.7f}},
        {MMC_MEMBER(phase_1_boy_1, popupSkinCut), "p1_skin_cut_4.png", {421, 461}, {}, {0.5f, 0.5f}, 255, true},
        {MMC_MEMBER(phase_1_boy_1, popupCutterGuide), "p1_line_ctter_1.png", {414, 444}, {}, {0.5f, 0.5f}, 255, true},
        {MMC_MEMBER(phase_1_boy_1, popupCream), "p1_tube_cream.png", {411, 542}, {}, {0.3f, 0.9f}},
        {MMC_MEMBER(phase_1_boy_1, popupTargetHint), "p1_round_hint.png", {}},
    };
    return rows;
}
}  // namespace

// Runs once while the scene is built. The parts are children of the layer, so its zero scale hides
// them all until teethPopup opens.
void phase_1_boy_1::cutter_popup() {
    teethPopupLayer = addChild(Layer::create(), 200, "teethPopupLayer");
    teethPopupLayer->setScale(0);
    teethPopup.layer = teethPopupLayer;
    teethPopup.openScale = {1.0f, 0.8f};
    addSpriteRows(*this, teethPopupLayer, popupRows());
    // Both axes are set apart because dragCutter later shrinks the width to 0 while keeping the
    // height at DesignScaleY, so the flap folds without a jump in height.
    popupGumFlap->setScale(DesignScaleX(), DesignScaleY());
    // The pus swells out after the cuts, the cream when it is applied.
    popupPus->setScale(0);
    popupCream->setScale(0);
    popupTargetHint->setPosition(kParkingPoint);
    popupTargetHint->setScale(CustomScaleX, DesignScaleY());
    // The pulse keeps running while the hint is parked or hidden, so the injection and the cream
    // need only place and show it. Stopping its actions would end the pulse for both.
    popupTargetHint->runAction(Sequence::create(
        DelayTime::create(1.0f),
        Repeat::create(Sequence::create(EaseOut(ScaleTo::create(0.3f, 1.1f * DesignScale()), 0.5f),
                                        ScaleTo::create(0.3f, DesignScale())),
                       Repeat::kForever)));
}
