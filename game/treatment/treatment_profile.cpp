/*
 * Builds the usual completion rows and finds rows by tool number; handOver(3), for example, dims
 * icon 3 and lights icon 4. Both lookups return a pointer to the first match inside the profile's
 * own vectors, so these must not change while the result is in use.
 */
#include "game/treatment/treatment_profile.h"

CompletionRow handOver(int tool) {
    CompletionRow row;
    row.tool = tool;
    row.dim = {tool};
    row.light = {tool + 1};
    return row;
}

CompletionRow handOver(int tool, PanelSwap swap) {
    CompletionRow row = handOver(tool);
    row.hasSwap = true;
    row.swap = std::move(swap);
    return row;
}

const CompletionRow* TreatmentProfile::completionRow(int tool) const {
    for (const auto& row : completion.rows)
        if (row.tool == tool) return &row;
    return nullptr;
}

const std::string* TreatmentProfile::progressIconAfter(int tool) const {
    for (const auto& rule : bar.iconRules)
        if (rule.tool == tool) return &rule.image;
    return nullptr;
}
