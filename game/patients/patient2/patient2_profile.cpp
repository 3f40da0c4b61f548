#include "game/patients/patient2/patient2_profile.h"

namespace {

TreatmentProfile makeProfile() {
    TreatmentProfile p;
    p.sceneName = "Phase_2_boy";
    p.patient = 2;
    p.screenName = "Phase2BoyView";
    p.toolCount = 10;
    p.releaseLock = 0.6f;
    // The tweezers' own guard (a held tooth blocks every pick-up) replaces the flight test.
    p.pickUpWaitsForFlight = false;
    p.skeleton.hintArrowCount = 8;

    p.bar.firstIcon = "p2_prog_tool_1.png";
    p.bar.iconRules = {{1, "p2_prog_tool_2.png"}, {2, "p1_prog_tool_6.png"}, {3, "p2_prog_tool_4.png"},
                       {4, "p2_prog_tool_5.png"}, {6, "p1_prog_tool_7.png"}, {7, "p2_prog_tool_8.png"},
                       {8, "p2_prog_tool_9.png"}, {9, "p2_prog_tool_10.png"}};

    // No done flags: the tool logic calls the completion only for a finished job.
    // The three replacement teeth (5, 6, 7) finish together as tool 7.
    p.completion.needsDoneFlag = false;
    p.completion.rows = {
        handOver(1),
        handOver(2, {1.0f, {1, 2}, {3, 4}}),
        handOver(3),
        handOver(4, {1.0f, {3, 4}, {5, 6, 7}, true}),
        handOver(7, {1.0f, {6, 7}, {8, 9}}),
        handOver(8),
        handOver(9, {1.0f, {8, 9}, {10}, true}),
    };

    // The eyebrows start as "p2_char_eyebrow.png" and take the shared image at the first release.
    p.expression = {"p1_char_eyebrow.png", "p1_char_eyebrow_sad.png", "p1_char_eyelash.png", "p2_char_Sad_EB.png"};
    p.discharge.panelDrop = 500.0f;
    p.discharge.happyImage = "p1_boy_1_char_3.png";
    p.discharge.blinkImage = "p1_boy_1_char_4.png";
    p.discharge.popupStyle = DischargeProfile::PopupStyle::A;
    p.discharge.wellDoneZ = 500;
    return p;
}

}  // namespace

const TreatmentProfile& patient2Profile() {
    static const TreatmentProfile profile = makeProfile();
    return profile;
}
