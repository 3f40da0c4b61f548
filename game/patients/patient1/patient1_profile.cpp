#include "game/patients/patient1/patient1_profile.h"

namespace {

TreatmentProfile makeProfile() {
    TreatmentProfile p;
    p.sceneName = "phase_1_boy_1";
    p.patient = 1;
    p.screenName = "Phase1Boy1View";
    p.toolCount = 9;
    p.releaseLock = 0.6f;

    p.bar.firstIcon = "p1_prog_tool_1.png";
    // Tool 5 never shows the bar; tool 6's and 9's icons are set at their pick-ups.
    p.bar.iconNeedsDoneFlag = true;
    p.bar.iconRules = {{1, "p1_prog_tool_2.png"}, {2, "p1_prog_tool_3.png"}, {3, "p1_prog_tool_4.png"},
                       {6, "p1_prog_tool_7.png"}, {7, "p1_prog_tool_8.png"}, {8, "p1_prog_tool_9.png"}};

    // Tool 5 lights tool 6 itself, tool 9 ends the treatment; tool 8's bar has already left.
    p.completion.rows = {
        handOver(1),
        handOver(2, {1.0f, {1, 2}, {3, 4}}),
        handOver(3),
        handOver(4, {1.5f, {3, 4}, {5, 6}}),
        handOver(6, {1.5f, {5, 6}, {7, 8}}),
        handOver(7),
        handOver(8, {1.5f, {7, 8}, {9}}),
    };
    p.completion.rows.back().barExits = false;

    p.expression = {"p1_char_eyebrow.png", "p1_char_eyebrow_sad.png", "p1_char_eyelash.png",
                    "p1_char_sad_eyeclose.png"};
    p.discharge.panelDrop = 1024.0f;
    p.discharge.happyImage = "p1_boy_2_char_3.png";
    p.discharge.blinkImage = "p1_boy_2_char_4.png";
    p.discharge.popupStyle = DischargeProfile::PopupStyle::A;
    p.discharge.wellDoneZ = 500;
    return p;
}

}  // namespace

const TreatmentProfile& patient1Profile() {
    static const TreatmentProfile profile = makeProfile();
    return profile;
}
