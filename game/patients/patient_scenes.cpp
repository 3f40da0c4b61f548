/*
 * Picks a scene's factory by patient number, so callers need no scene class. A new patient needs
 * its header and its own case here; without the case its number gives null.
 */
#include "game/patients/patient_scenes.h"

#include "game/patients/patient1/phase_1_boy_1.h"
#include "game/patients/patient2/phase_2_boy.h"
#include "game/patients/patient3/phase3_girlinjury.h"
#include "game/patients/patient4/phase_4_girl_2.h"

std::shared_ptr<engine::Scene> createPatientScene(int which) {
    // A patient not built yet would open PatientStandIn::createScene(its profile).
    switch (which) {
        case 1: return phase_1_boy_1::createScene();
        case 2: return Phase_2_boy::createScene();
        case 3: return Phase3_girlinjury::createScene();
        case 4: return Phase_4_girl_2::createScene();
        default: return nullptr;
    }
}
