// The instrument table and the tool panel with its eleven icons.
#include "game/app/design_fit.h"
#include "game/patients/patient4/phase_4_girl_2.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {

// Icon slots (design points). Tools share the panel in pairs, left slot and right
// slot; tool 11 comes alone in the middle.
const Vec2 kIconSlots[11] = {
    {240, 148}, {545, 185}, {245, 145}, {545, 168}, {240, 158}, {555, 158},
    {245, 152}, {560, 165}, {225, 150}, {550, 158}, {384, 200},
};

std::string iconImage(int tool) {
    // The laser and the tweezers are patient 1's.
    if (tool == 6) return "p1_panel_tool_3.png";
    if (tool == 8) return "p1_panel_tool_4.png";
    return "p4_panel_tool_" + std::to_string(tool) + ".png";
}

}  // namespace

void Phase_4_girl_2::buildToolPanel() {
    std::vector<PanelIcon> icons;
    panelSlots.assign(12, Vec2{});
    for (int n = 1; n <= 11; ++n) {
        const Vec2 slot = kIconSlots[n - 1];
        icons.push_back({iconImage(n), slot});
        panelSlots[static_cast<size_t>(n)] = DesignPoint(slot.x, slot.y);
    }
    TreatmentScene::buildToolPanel(icons);
}
