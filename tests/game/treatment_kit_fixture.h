#pragma once
// The tool kit at work on a bare treatment scene: the test declares tool 1
// (grip and tip at the finger, so the probe is where the finger is) with the
// behaviour under test and targets of its own, takes it and moves its tip.
#include <vector>

#include "game/patients/patient1/patient1_profile.h"
#include "tests/game/bare_treatment_scene.h"
#include "tests/game/treatment_fixture.h"

class KitTest : public TreatmentTest {
protected:
    using Declare = BareTreatmentScene::Declare;

    /// A bare scene with patient 1's profile, its intro over; `declare` adds targets and tool rows.
    BareTreatmentScene* openKit(Declare declare) {
        openScene(BareTreatmentScene::createScene(patient1Profile(), std::move(declare)));
        advance(kIntroOver);
        return bare();
    }
    BareTreatmentScene* bare() const { return static_cast<BareTreatmentScene*>(scene); }

    /// A target sprite on the character layer at a design point.
    static engine::Sprite* target(BareTreatmentScene& s, engine::Vec2 at, const char* name = "target") {
        return addSprite(s.characterLayer, "p1_laser_dirt_1.png", 0, name, DesignPoint(at.x, at.y), 1.0f);
    }
    /// The finger goes down on tool 1's icon.
    void takeTool() {
        touchIcon(1);
        m_finger = centreOf(scene->panelTools[1]);
    }
    /// One move that puts the probe (the finger, with a zero grip) just inside the target's box.
    void tipInto(const engine::Node* target) {
        const engine::Rect box = target->getBoundingBox();
        tipTo(target->getParent()->convertToWorldSpace({box.getMidX() + 3, box.getMidY() + 3}));
    }
    void tipTo(engine::Vec2 onScreen) {
        m_finger = onScreen;
        moveTo(m_finger);
    }
    void lift() { up(m_finger); }

    /// Grip and tip both at the finger.
    static constexpr ToolGrip kAtFinger{};

    engine::Vec2 m_finger;
};
