/*
 * Orders a frame's commands by global z, with equal values kept in list order.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {

void DrawList::sortByGlobalZ() {
    bool layered = false;
    for (uint32_t i = 0; i < commands.size(); ++i) {
        commands[i].order = i;
        layered = layered || commands[i].globalZ != 0.0f;
    }
    if (!layered) return;
    std::sort(commands.begin(), commands.end(), [](const DrawCommand& a, const DrawCommand& b) {
        if (a.globalZ != b.globalZ) return a.globalZ < b.globalZ;
        // std::sort isn't stable, so the recorded position breaks ties.
        return a.order < b.order;
    });
}

}  // namespace engine
