#include "game/treatment/tools/tool_table.h"

void ToolTable::add(int tool, ToolGrip grip, std::shared_ptr<ToolBehaviour> behaviour) {
    for (auto& row : m_rows) {
        if (row.tool != tool) continue;
        row = {tool, grip, std::move(behaviour)};
        return;
    }
    m_rows.push_back({tool, grip, std::move(behaviour)});
}

const ToolRow* ToolTable::find(int tool) const {
    for (const auto& row : m_rows)
        if (row.tool == tool) return &row;
    return nullptr;
}
