#include "game/patients/patient4/patient4_profile.h"

#include "game/treatment/profile_presets.h"

namespace {

TreatmentProfile makeProfile() {
    TreatmentProfile p;
    useLightFrame(p);
    p.sceneName = "Phase_4_girl_2";
    p.patient = 4;
    p.screenName = "Phase4Girl2View";
    p.toolCount = 11;
    p.skeleton.hintArrowsZ = 49;

    p.bar.firstIcon = "p4_prog_tool_1.png";
    // The spray (11) ends the treatment with the bar leaving and no icon to follow.
    p.bar.iconRules = {{1, "p4_prog_tool_2.png"},  {2, "p4_prog_tool_3.png"}, {3, "p4_prog_tool_4.png"},
                       {4, "p4_prog_tool_5.png"},  {5, "p1_prog_tool_3.png"}, {6, "p4_prog_tool_7.png"},
                       {7, "p1_prog_tool_4.png"},  {8, "p4_prog_tool_9.png"}, {9, "p4_prog_tool_10.png"},
                       {10, "p4_prog_tool_11.png"}};

    // No done flags; the tools come in pairs and every even tool swaps the panel.
    p.completion.needsDoneFlag = false;
    for (int n = 1; n <= 10; ++n) {
        if (n % 2 == 1)
            p.completion.rows.push_back(handOver(n));
        else
            p.completion.rows.push_back(
                handOver(n, {1.0f, {n - 1, n}, n == 10 ? std::vector<int>{11} : std::vector<int>{n + 1, n + 2}}));
    }

    p.expression = {"p4_char_eyebrow.png", "p4_char_eyebrow_sad.png", "p3_char_eyelash.png",
                    "p3_char_eyelash_sad.png"};
    p.discharge.happyImage = "p4_girl1char3.png";
    p.discharge.blinkImage = "p4_girl1char4.png";
    return p;
}

}  // namespace

const TreatmentProfile& patient4Profile() {
    static const TreatmentProfile profile = makeProfile();
    return profile;
}
