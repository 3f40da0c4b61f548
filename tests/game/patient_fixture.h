#pragma once
// A patient's own tests: the treatment scene of class Scene, kept as that
// class in `boy`, with the framework fixture's finger moves and helpers.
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
