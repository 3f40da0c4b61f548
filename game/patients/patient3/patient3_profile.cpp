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

    p.intro.wait = 2.1f;
    // The badge pulses only after the tools that use the bar (not 3, 5 and 7).
    p.pulse.onlyAfterBarTools = true;

    // Tools 1, 2 and 6 finish through DustComplete; tools 3 and 5 when their popup is
    // solved and tool 4 at the end of its suction hand over the panel with their rows
    // too. Tool 7 ends the treatment instead.
    auto withIcon = [](CompletionRow row, float delay, const char* icon) {
        row.iconDelay = delay;
        row.delayedIcon = icon;
        return row;
    };
    p.completion.rows = {
        // 0.8 s after the brush the badge shows the round brush.
        withIcon(handOver(1), 0.8f, "p1_prog_tool_2.png"),
        handOver(2, {1.0f, {1, 2}, {3, 4}}),
        withIcon(handOver(3), 0.0f, "p3_prog_tool_4.png"),
        handOver(4, {0.0f, {3, 4}, {5, 6}}),
        withIcon(handOver(5), 0.0f, "p1_prog_tool_6.png"),
        handOver(6, {1.0f, {5, 6}, {7}}),
    };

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
