#include "game/patients/patient4/patient4_profile.h"

#include <string>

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
    // Tools 5 and 7 borrow patient 1's icons; after any other tool n the badge shows
    // the icon numbered n + 1. After the last tool the badge keeps the spray's icon.
    for (int n = 1; n < p.toolCount; ++n) {
        if (n == 5)
            p.bar.iconRules.push_back({n, "p1_prog_tool_3.png"});
        else if (n == 7)
            p.bar.iconRules.push_back({n, "p1_prog_tool_4.png"});
        else
            p.bar.iconRules.push_back({n, "p4_prog_tool_" + std::to_string(n + 1) + ".png"});
    }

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
