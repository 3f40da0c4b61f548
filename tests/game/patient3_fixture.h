#pragma once
// Patient 3's treatment scene, with her own nodes and tools in reach; a tool
// can be taken ahead of its turn.
#include "game/patients/patient3/phase3_girlinjury.h"
#include "tests/game/patient_fixture.h"

class Patient3Test : public PatientTest<Phase3_girlinjury> {
protected:
    /// Lights the tool's icon alone and brings it to its slot.
    void makeAvailable(int tool) {
        for (int n = 1; n <= 7; ++n) girl->panelTools[n]->setOpacity(n == tool ? 255 : 150);
        engine::Sprite* icon = girl->panelTools[tool];
        icon->stopAllActions();
        icon->setPosition(girl->toolSlots[tool]);
    }
    /// The finger goes down on the tool's icon (lit for it, ahead of its turn if need be).
    void take(int tool) {
        if (girl->panelTools[tool]->getOpacity() != 255 || girl->panelTools[tool]->getPositionY() < 0)
            makeAvailable(tool);
        takeAt(centreOf(girl->panelTools[tool]), 0);
    }
    /// Far from every target.
    static engine::Vec2 nowhere() { return {740, 1000}; }

    /// The scene, by the patient's name.
    Phase3_girlinjury*& girl = boy;
};
