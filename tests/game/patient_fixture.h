#pragma once
// A patient's treatment scene on the framework's fixture, with the patient's
// own class, nodes and tools in reach (`boy`).
#include "tests/game/treatment_fixture.h"

template <class Scene>
class PatientTest : public TreatmentTest {
protected:
    Scene* open() {
        openScene(Scene::createScene());
        boy = dynamic_cast<Scene*>(scene);
        return boy;
    }
    Scene* openAfterIntro() {
        open();
        advance(kIntroOver);
        return boy;
    }

    Scene* boy = nullptr;
};
