// Patient 2's ten tools as a child uses them: brush the plaque, pluck the
// stones, inject at the arrows, pull the decayed teeth onto the plate, fit the
// three new teeth, grind the stains, drill the cavities and spray the breath.
#include "hosts/autoplay/tool_plan.h"

namespace autoplay {

namespace {

using Kind = Step::Kind;

const Condition kCleared{"", Check::OpacityAtMost, 0.0f};
const Condition kHidden{"", Check::Hidden};
const Condition kParked{"", Check::Parked};

ToolPlan newTooth(int tool) {
    // Its gap's outline is parked once the tooth is in.
    const std::string gap = "toothHints[" + std::to_string(tool - 5) + "]";
    return {.tool = tool,
            .name = "replacement tooth " + std::to_string(tool - 4),
            .steps = {{.targets = gap, .done = kParked, .label = "fitting the tooth into"}}};
}

PatientPlan makePlan() {
    return {"Phase_2_boy",
            {
                {.tool = 1,
                 .name = "brush",
                 .steps = {{.targets = "brushDirt", .count = 6, .done = kCleared, .label = "brushing"}}},
                // A plucked stone is marked by opacity 254 and flies off.
                {.tool = 2,
                 .name = "plucker",
                 .steps = {{.targets = "tartarStones",
                            .count = 8,
                            .done = {"", Check::OpacityAtMost, 254.0f},
                            .label = "plucking"}}},
                // One injection per pick-up, where an arrow shows: the arrow stands above
                // and left of the point the needle must reach.
                {.tool = 3,
                 .name = "injection",
                 .steps = {{.targets = "hintArrows",
                            .count = 3,
                            .done = kHidden,
                            .nudge = {8.0f, -10.0f},
                            .label = "injecting under"}}},
                // Each pulled tooth is hidden in the tweezers, which the game leaves lying at
                // the mouth; taken up again they carry it onto the plate.
                {.tool = 4,
                 .name = "tweezers",
                 .steps = {{.kind = Kind::Carry,
                            .targets = "decayedTeeth",
                            .count = 3,
                            .done = kParked,
                            .held = kHidden,
                            .dropOn = "plate",
                            .regrab = "movingTools[4]",
                            .label = "pulling onto the plate"}}},
                newTooth(5),
                newTooth(6),
                newTooth(7),
                {.tool = 8,
                 .name = "grinder",
                 .steps = {{.targets = "polishSpots", .count = 6, .done = kCleared, .label = "grinding"}}},
                {.tool = 9,
                 .name = "drill",
                 .steps = {{.targets = "cavitySpots", .count = 4, .done = kCleared, .label = "drilling"}}},
                // Sprayed into the mouth until the game dims the icon (the breath is fresh).
                {.tool = 10,
                 .name = "mouth spray",
                 .steps = {{.targets = "smellParticle",
                            .done = {"panelTools[10]", Check::OpacityAtMost, 250.0f},
                            .nudge = {6.0f, 25.0f},
                            .label = "spraying"}}},
            }};
}

}  // namespace

const PatientPlan& patient2Plan() {
    static const PatientPlan plan = makePlan();
    return plan;
}

}  // namespace autoplay
