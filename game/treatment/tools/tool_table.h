#pragma once
// A patient's tool table: for each tool number its grip and what it does.
// The framework looks the tool in hand up here at the pick-up, the drag and
// the release (see README in this folder).
#include <memory>
#include <vector>

#include "game/treatment/tools/tool_behaviour.h"
#include "game/treatment/tools/tool_grip.h"

struct ToolRow {
    int tool = 0;
    ToolGrip grip;
    std::shared_ptr<ToolBehaviour> behaviour;
    /// The progress bar comes in at the pick-up.
    bool usesProgressBar = true;
    /// The patient's eyes do not follow the finger while this tool is in use.
    bool holdsGaze = false;
};

class ToolTable {
public:
    /// Declares tool n; a later row for the same number replaces the earlier one.
    /// The row is returned for its other fields (valid until the next add).
    ToolRow& add(int tool, ToolGrip grip, std::shared_ptr<ToolBehaviour> behaviour);
    /// The row of tool n, or null for a tool the table does not know.
    const ToolRow* find(int tool) const;

private:
    std::vector<ToolRow> m_rows;
};
