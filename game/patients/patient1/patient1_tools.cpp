// Patient 1's tool table: where each of the nine tools sits under the finger,
// where its working tip is, and what it does; and the guards that are the
// boy's own.
#include "game/patients/patient1/phase_1_boy_1.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/treatment/tools/laser_beam.h"

using namespace engine;

namespace {

// 1 brush, 2 round brush, 3 laser, 4 tweezers, 5 x-ray scanner, 6 injection,
// 7 cutter, 8 cotton ball, 9 cream.
const ToolGrip kGrips[10] = {
    {},
    {{-60, 60}, {-75, 90}},
    {{-60, 60}, {-75, 70}},
    {{0, 140}, {-87, 175}, true},
    {{-35, 20}, {-120, 35}},
    {{0, 60}, {0, 10}, true},
    {{0, 10}, {0, -120}},
    {{0, 100}, {-5, 120}},
    {{0, 70}, {-5, 0}},
    {{-70, 40}, {-125, -50}},
};

}  // namespace

void phase_1_boy_1::declareTools(ToolTable& tools) {
    declareMouthTools(tools, kGrips);
    auto scanner = std::make_shared<HandWrittenTool>();
    scanner->onStart = [this](Touch& touch) { startScanner(touch); };
    scanner->onDrag = [this](Touch& touch) { dragScanner(touch); };
    scanner->onCleanUp = [this] { cleanUpScanner(); };
    tools.add(5, kGrips[5], scanner).usesProgressBar = false;  // the scanner searches without the bar
    declarePopupTools(tools, kGrips);
}

bool phase_1_boy_1::extraPickUpGuard(int tool) const {
    // The cotton is taken ball by ball from its holder, not from the icon; and no
    // tool while a plucked piece is still landing on the plate.
    return tool != 8 && plateDirt->getNumberOfRunningActions() == 0;
}

void phase_1_boy_1::cleanUpTool(int tool) {
    TreatmentScene::cleanUpTool(tool);
    // Whatever the tool, the laser's beam goes back to its slow glow.
    restLaserBeam(laserBeam);
}

