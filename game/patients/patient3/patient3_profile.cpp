#include "game/patients/patient3/patient3_profile.h"

#include "game/treatment/profile_presets.h"

namespace {

TreatmentProfile makeProfile() {
    TreatmentProfile p;
    useLightFrame(p);
    p.sceneName = "Phase3_girlinjury";
    p.patient = 3;
    p.screenName = "Phase3GirlInjuryView";
    p.toolCount = 7;
    p.eyeNudgeMoved = 0.02f;

    // The badge's icons are set by the tool logic; leaving only empties the bar.
    p.bar.firstIcon = "p1_prog_tool_1.png";

    // Tools 3, 4, 5 and 7 finish through their popups and the suction's own sequence.
    p.completion.rows = {
        handOver(1),
        handOver(2, {1.0f, {1, 2}, {3, 4}}),
        handOver(6, {1.0f, {5, 6}, {7}}),
    };
    // 0.8 s after tool 1's completion the badge shows the round brush.
    p.completion.rows.front().iconDelay = 0.8f;
    p.completion.rows.front().delayedIcon = "p1_prog_tool_2.png";

    p.expression = {"p3_char_eyebrow.png", "p3_char_eyebrow_sad.png", "p3_char_eyelash.png",
                    "p3_char_eyelash_sad.png"};
    p.discharge.happyImage = "p3_girl2char3.png";
    p.discharge.blinkImage = "p3_girl2char4.png";
    return p;
}

}  // namespace

const TreatmentProfile& patient3Profile() {
    static const TreatmentProfile profile = makeProfile();
    return profile;
}
