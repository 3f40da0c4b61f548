// The instrument table, the tool panel with its nine icons and the plate.
#include "engine/actions/composite_actions.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/patients/patient1/phase_1_boy_1.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/plate.h"

using namespace engine;

namespace {

// Icon slots (design points, plus a plain nudge). Tools share the panel in
// pairs, left slot and right slot; tool 9 comes alone.
struct IconSlot {
    Vec2 at;
    Vec2 nudge{};
};
const IconSlot kIconSlots[9] = {
    {{241, 147}}, {{550, 160}}, {{234, 144}}, {{545, 151}}, {{228, 175}},
    {{533, 147}}, {{234, 149}}, {{533, 158}}, {{542, 150}, {-165, 0}},
};

// The cotton balls on the holder (tool 8), in design units of the icon's own space.
const Vec2 kCottonBalls[4] = {{110, 71}, {178, 60}, {84, 50}, {150, 39}};

}  // namespace

void phase_1_boy_1::buildToolPanel() {
    std::vector<PanelIcon> icons;
    for (int n = 1; n <= 9; ++n)
        icons.push_back({"p1_panel_tool_" + std::to_string(n) + ".png", kIconSlots[n - 1].at, kIconSlots[n - 1].nudge});
    TreatmentScene::buildToolPanel(icons);
    for (int i = 0; i < 4; ++i) {
        const Vec2 at = designOffset(kCottonBalls[i]);
        cottonBalls.push_back(
            addSprite(panelTools[8], "p1_panel_tool_8CottonPlate.png", 0, indexedName("cottonBalls", i), at, 1.0f));
    }
}

void phase_1_boy_1::buildPlate() {
    // Off screen to the left until the tweezers or the cotton need it.
    const Vec2 away{43 * DesignScaleX() - 500, 367 * DesignScaleY()};
    plate = addSprite(this, "p1_plate.png", 600, "plate", away, DesignScale());
    boyPlate.sprite = plate;
    boyPlate.shownAt = {43, 367};
    boyPlate.awayAt = away;
    boyPlate.arrow = 3;
    const Size s = plate->getContentSize();
    plateDirt = addSprite(plate, "p1_plucker_dirt_1.png", 0, "plateDirt", {s.width / 2 + 20, s.height - 60}, 1.0f);
    plateDirt->setVisible(false);
    plateCotton = addSprite(plate, "p1_move_tool_8_1.png", 0, "plateCotton", {s.width / 2 + 30, s.height - 40}, 0.85f);
    plateCotton->setRotation(-90.0f);
    plateCotton->setVisible(false);
}
