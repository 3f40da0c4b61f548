/*
 * Keeps the rows in a plain vector searched front to back. add overwrites a matching row in place,
 * so a tool number has one row at most.
 */
#include "game/treatment/tools/tool_table.h"

ToolRow& ToolTable::add(int tool, ToolGrip grip, std::shared_ptr<ToolBehaviour> behaviour) {
    ToolRow fresh;
    fresh.tool = tool;
    fresh.grip = grip;
    fresh.behaviour = std::move(behaviour);
    for (auto& row : m_rows)
        if (row.tool == tool) return row = std::move(fresh);
    return m_rows.emplace_back(std::move(fresh));
}

const ToolRow* ToolTable::find(int tool) const {
    for (const auto& row : m_rows)
        if (row.tool == tool) return &row;
    return nullptr;
}
