// Patient 4's eleven tools as a child uses them: brush and wipe, work each
// stain layer by layer (the water jet is taken once per stain and washes on
// its own), carry the stones and the food bits to the plate, put cream on the
// rough spots, grind them and spray her breath fresh.
#include "hosts/autoplay/tool_plan.h"

namespace autoplay {

namespace {

using Kind = Step::Kind;

const Condition kCleared{"", Check::OpacityAtMost, 0.0f};
// The finger scrubs round a target on a circle that widens by quarter units while
// the target waits (for the plate, between two dabs of cream). Begun off the
// quarter-unit grid, the circle never comes to a stride's radius exactly, where
// the last bit of a float (which differs between platforms) would decide whether
// it circles on or steps back to the middle.
constexpr float kScrubRadius = 3.1f;
const Condition kHidden{"", Check::Hidden};
// The plate's arrow shows once the plate has slid in under a taken item.
const Condition kPlateReady{"hintArrows[4]", Check::Visible};

std::string stainLayer(int group, int layer) {
    return "stainGroups[" + std::to_string(group) + "][" + std::to_string(layer) + "]";
}

/// One step per stain, clearing the given layer of it.
std::vector<Step> eachStain(int layer, const std::string& label) {
    std::vector<Step> steps;
    for (int g = 0; g < 3; ++g)
        steps.push_back({.targets = stainLayer(g, layer), .done = kCleared, .radius = kScrubRadius, .label = label});
    return steps;
}

/// The jet is taken once per stain: its arrow goes when the wash starts.
std::vector<Step> washEachStain() {
    std::vector<Step> steps;
    for (int g = 0; g < 3; ++g)
        steps.push_back({.targets = stainLayer(g, 1),
                         .done = {"hintArrows[" + std::to_string(g) + "]", Check::Hidden},
                         .radius = kScrubRadius,
                         .label = "washing"});
    return steps;
}

Step toPlate(const char* items, int count, const char* label) {
    return {.kind = Kind::Carry,
            .targets = items,
            .count = count,
            .done = kHidden,
            .held = kPlateReady,
            .dropOn = "hintArrows[4]",
            .radius = kScrubRadius,
            .label = label};
}

PatientPlan makePlan() {
    return {"Phase_4_girl_2",
            {
                {.tool = 1,
                 .name = "brush",
                 .steps = {{.targets = "brushDirt", .count = 6, .done = kCleared, .radius = kScrubRadius, .label = "brushing"}}},
                {.tool = 2,
                 .name = "tissue",
                 .steps = {{.targets = "mouthWater", .done = kCleared, .radius = kScrubRadius, .label = "wiping"}}},
                {.tool = 3, .name = "round brush", .steps = eachStain(0, "brushing")},
                {.tool = 4, .name = "water jet", .steps = washEachStain()},
                {.tool = 5, .name = "drill", .steps = eachStain(1, "drilling")},
                {.tool = 6, .name = "laser", .steps = eachStain(2, "lasering")},
                {.tool = 7, .name = "stone plucker", .steps = {toPlate("pluckerStones", 4, "plucking onto the plate")}},
                {.tool = 8, .name = "tweezers", .steps = {toPlate("foodBits", 3, "picking onto the plate")}},
                {.tool = 9,
                 .name = "cream",
                 .steps = {{.targets = "creamSpots",
                            .count = 3,
                            .done = {"", Check::OpacityAtMost, 254.0f},
                            .radius = kScrubRadius,
                            .label = "putting cream on"}}},
                {.tool = 10,
                 .name = "grinder",
                 .steps = {{.targets = "grinderDirt", .count = 3, .done = kCleared, .radius = kScrubRadius, .label = "grinding"}}},
                // The mouth box's middle lies this far from the smell; the bar fills while the
                // tip stays there (about 10 s), and the game takes the spray away at the end.
                {.tool = 11,
                 .name = "mouth spray",
                 .steps = {{.targets = "smellParticle",
                            .done = kCleared,
                            .nudge = {6.0f, 25.0f},
                            .radius = kScrubRadius,
                            .label = "spraying"}}},
            }};
}

}  // namespace

const PatientPlan& patient4Plan() {
    static const PatientPlan plan = makePlan();
    return plan;
}

}  // namespace autoplay
