// Patient 1's nine tools as a child uses them: scrub the mouth's dirt, pluck
// the pieces onto the plate, search the mouth with the x-ray until the sore
// spot shows, then work in the close-up popup.
#include "hosts/autoplay/tool_plan.h"

namespace autoplay {

namespace {

using Kind = Step::Kind;

// A spot is cleared to 0 once its opacity falls to the threshold; a laser spot to scale 0.
const Condition kCleared{"", Check::OpacityAtMost, 0.0f};
const Condition kShrunk{"", Check::ScaleXAtMost, 0.0f};
const Condition kHidden{"", Check::Hidden};
const Condition kParked{"", Check::Parked};
// The popup's round hint marks where the needle and the cream go; the tip aims inside it.
constexpr engine::Vec2 kIntoHint{8.0f, 8.0f};

PatientPlan makePlan() {
    return {"phase_1_boy_1",
            {
                {.tool = 1,
                 .name = "brush",
                 .steps = {{.targets = "brushDirt", .count = 6, .done = kCleared, .label = "brushing"}}},
                {.tool = 2,
                 .name = "round brush",
                 .steps = {{.targets = "roundBrushDirt", .count = 6, .done = kCleared, .label = "brushing"}}},
                {.tool = 3,
                 .name = "laser",
                 .steps = {{.targets = "laserDirt", .count = 4, .done = kShrunk, .label = "lasering"}}},
                {.tool = 4,
                 .name = "tweezers",
                 .steps = {{.kind = Kind::Carry,
                            .targets = "pluckerDirt",
                            .count = 3,
                            .done = kParked,
                            .held = kHidden,
                            .dropOn = "plate",
                            .label = "plucking onto the plate"}}},
                // The sore spot shows itself (the red mark) once the scanner passes over it.
                {.tool = 5,
                 .name = "x-ray scanner",
                 .steps = {{.kind = Kind::Search,
                            .done = {"injectionMark", Check::Visible},
                            .area = {"brushDirt", "roundBrushDirt", "laserDirt", "pluckerDirt"},
                            .rowSpacing = 20.0f,
                            .label = "searching the mouth"}}},
                {.tool = 6,
                 .name = "injection",
                 .steps = {{.targets = "popupTargetHint", .done = kHidden, .nudge = kIntoHint, .label = "injecting"}}},
                // Cut along the guide line until the guide goes away (four cuts).
                {.tool = 7,
                 .name = "cutter",
                 .steps = {{.kind = Kind::Search,
                            .done = {"popupCutterGuide", Check::Parked},
                            .area = {"popupCutterGuide"},
                            .minArea = {40.0f, 200.0f},
                            .rowSpacing = 6.0f,
                            .label = "cutting along the guide"}}},
                // A cotton ball from the holder wipes the pus, then goes onto the plate.
                {.tool = 8,
                 .name = "cotton ball",
                 .grab = "cottonBalls",
                 .grabCount = 4,
                 .grabAim = Aim::Drawn,
                 .steps = {{.targets = "popupPus", .done = kParked, .label = "wiping"},
                           {.targets = "plate",
                            .done = {"movingTools[8]", Check::Parked},
                            .label = "dropping the cotton on the plate"}}},
                {.tool = 9,
                 .name = "cream",
                 .steps = {{.targets = "popupTargetHint",
                            .done = kHidden,
                            .nudge = kIntoHint,
                            .label = "applying the cream"}}},
            }};
}

}  // namespace

const PatientPlan& patient1Plan() {
    static const PatientPlan plan = makePlan();
    return plan;
}

}  // namespace autoplay
