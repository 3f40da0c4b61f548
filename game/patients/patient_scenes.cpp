#include "game/patients/patient_scenes.h"

#include "game/patients/patient1/phase_1_boy_1.h"
#include "game/patients/patient_stand_in.h"

std::shared_ptr<engine::Scene> createPatientScene(int which) {
    // Patients whose treatment is not built yet open a stand-in with their name and panel.
    switch (which) {
        case 1: return phase_1_boy_1::createScene();
        case 2: return PatientStandIn::createScene({"Phase_2_boy", "Phase2BoyView", 500, false});
        case 3: return PatientStandIn::createScene({"Phase3_girlinjury", "Phase3GirlInjuryView", 40, true});
        case 4: return PatientStandIn::createScene({"Phase_4_girl_2", "Phase4Girl2View", 40, true});
        default: return nullptr;
    }
}
