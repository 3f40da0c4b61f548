// Patient 1's nine tools as a child uses them: scrub the mouth's dirt, pluck
// the pieces onto the plate, search the mouth with the x-ray until the sore
// spot shows, then work in the close-up popup.
#include "hosts/autoplay/tool_plan.h"

namespace autoplay {

namespace {

using Kind = Step::Kind;

Step scrub(std::string targets, int count, Condition done, std::string label) {
    Step s;
    s.kind = Kind::Scrub;
    s.targets = std::move(targets);
    s.count = count;
    s.done = std::move(done);
    s.label = std::move(label);
    return s;
}

// A spot is cleared to 0 once its opacity falls to the threshold.
const Condition kFaded{"", Check::OpacityAtMost, 0.0f};

PatientPlan makePlan() {
    PatientPlan p;
    p.sceneClass = "phase_1_boy_1";

    p.tools.push_back({1, "brush", "", 0, Aim::AsParent, {scrub("brushDirt", 6, kFaded, "brushing")}});
    p.tools.push_back({2, "round brush", "", 0, Aim::AsParent, {scrub("roundBrushDirt", 6, kFaded, "brushing")}});
    p.tools.push_back(
        {3, "laser", "", 0, Aim::AsParent, {scrub("laserDirt", 4, {"", Check::ScaleXAtMost, 0.0f}, "lasering")}});

    Step pluck;
    pluck.kind = Kind::Carry;
    pluck.targets = "pluckerDirt";
    pluck.count = 3;
    pluck.held = {"", Check::Hidden};
    pluck.done = {"", Check::Parked};
    pluck.dropOn = "plate";
    pluck.label = "plucking onto the plate";
    p.tools.push_back({4, "tweezers", "", 0, Aim::AsParent, {pluck}});

    // The sore spot shows itself (the red mark) once the scanner passes over it.
    Step xray;
    xray.kind = Kind::Search;
    xray.area = {"brushDirt", "roundBrushDirt", "laserDirt", "pluckerDirt"};
    xray.done = {"injectionMark", Check::Visible};
    xray.rowSpacing = 20.0f;
    xray.label = "searching the mouth";
    p.tools.push_back({5, "x-ray scanner", "", 0, Aim::AsParent, {xray}});

    // In the popup: the round hint marks where the needle and the cream go.
    Step inject = scrub("popupTargetHint", 0, {"", Check::Hidden}, "injecting");
    inject.nudge = {8.0f, 8.0f};
    p.tools.push_back({6, "injection", "", 0, Aim::AsParent, {inject}});

    // Cut along the guide line until the guide goes away (four cuts).
    Step cut;
    cut.kind = Kind::Search;
    cut.area = {"popupCutterGuide"};
    cut.minArea = {40.0f, 200.0f};
    cut.rowSpacing = 6.0f;
    cut.done = {"popupCutterGuide", Check::Parked};
    cut.label = "cutting along the guide";
    p.tools.push_back({7, "cutter", "", 0, Aim::AsParent, {cut}});

    // A cotton ball from the holder wipes the pus, then goes onto the plate.
    Step wipe = scrub("popupPus", 0, {"", Check::Parked}, "wiping");
    Step drop = scrub("plate", 0, {"movingTools[8]", Check::Parked}, "dropping the cotton on the plate");
    p.tools.push_back({8, "cotton ball", "cottonBalls", 4, Aim::Drawn, {wipe, drop}});

    Step cream = scrub("popupTargetHint", 0, {"", Check::Hidden}, "applying the cream");
    cream.nudge = {8.0f, 8.0f};
    p.tools.push_back({9, "cream", "", 0, Aim::AsParent, {cream}});
    return p;
}

}  // namespace

const PatientPlan& patient1Plan() {
    static const PatientPlan plan = makePlan();
    return plan;
}

}  // namespace autoplay
