#pragma once
// A treatment scene running in a fresh engine, whichever patient it is, and
// the moves of a player's finger on it: pick a tool up from the panel, drag,
// lift. The framework's tests use only what every treatment scene has
// (TreatmentScene); a patient's own tests derive a fixture that also knows
// the patient's class (PatientTest in patient_fixture.h).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/game/screens_fixture.h"

#include "engine/nodes/sprite.h"
#include "game/patients/patient_scenes.h"
#include "game/treatment/treatment_scene.h"

class TreatmentTest : public ScreensTest {
protected:
    /// The intro has zoomed in, the panel is up and its input lock is over.
    static constexpr double kIntroOver = 6.5;
    /// The patient the framework's tests run on; any built patient will do.
    static constexpr int kPatient = 1;

    /// Runs the scene (a built patient's, or a test scene) and keeps its layer in `scene`.
    TreatmentScene* openScene(std::shared_ptr<engine::Scene> made) {
        start(std::move(made));
        scene = screen<TreatmentScene>();
        return scene;
    }
    TreatmentScene* open(int patient = kPatient) { return openScene(createPatientScene(patient)); }
    TreatmentScene* openAfterIntro(int patient = kPatient) {
        open(patient);
        advance(kIntroOver);
        return scene;
    }

    /// The middle of a node's bounding box in drawing coordinates.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }
    void down(engine::Vec2 at) { touch(engine::TouchPhase::Began, at); }
    void moveTo(engine::Vec2 at) { touch(engine::TouchPhase::Moved, at); }
    void up(engine::Vec2 at) { touch(engine::TouchPhase::Ended, at); }
    /// A finger down on the tool's panel icon.
    void touchIcon(int tool) { down(centreOf(scene->panelTools[tool])); }
    /// Takes the tool, drags it a little and lets it go; the flight home ends too.
    void useAndPutBack(int tool) {
        const engine::Vec2 at = centreOf(scene->panelTools[tool]);
        down(at);
        moveTo(at + engine::Vec2(0, 40));
        up(at + engine::Vec2(0, 40));
        advance(1.0);
    }
    /// The tool's job is done and its completion step has run (as the tool logic would end it).
    void finishThroughCompletion(int tool) {
        scene->currentTool = tool;
        scene->toolDone[tool] = 1;
        scene->DustComplete(nullptr, tool);
    }
    /// Lights the tool's icon alone and brings it to its slot (to try a tool ahead of its turn).
    void makeAvailable(int tool) {
        for (int n = 1; n < static_cast<int>(scene->panelTools.size()); ++n)
            scene->panelTools[n]->setOpacity(n == tool ? 255 : 150);
        engine::Sprite* icon = scene->panelTools[tool];
        icon->stopAllActions();
        if (icon->getPositionY() < 0) icon->setPositionY(icon->getPositionY() + 1024);
    }
    /// Lights the tool alone unless it is lit already.
    void lightIfWaiting(int tool) {
        if (scene->panelTools[tool]->getOpacity() != 255) makeAvailable(tool);
    }
    /// The finger goes down at `at` to take a tool; `settle` s pass (the pick-up's pop
    /// by default), and a first move measures where the tip sits from the finger.
    void takeAt(engine::Vec2 at, double settle = 0.25) {
        m_hand = at;
        down(m_hand);
        advance(settle);
        moveTo(m_hand);
        m_tipFromFinger = scene->touchProbe->getPosition() - m_hand;
    }
    /// One move event that puts the tool's working tip at the point (scene layer space).
    void tipAt(engine::Vec2 point) {
        m_hand = point - m_tipFromFinger;
        moveTo(m_hand);
    }
    void liftHand() { up(m_hand); }
    /// Just inside the box whose corner is the middle of the target's bounding box.
    static engine::Vec2 intoBoxOf(const engine::Node* target) {
        const engine::Rect box = target->getBoundingBox();
        return {box.getMidX() + 3, box.getMidY() + 3};
    }

    /// Every named node under the running scene, by name.
    static std::map<std::string, engine::Node*> namedNodes() {
        std::map<std::string, engine::Node*> out;
        collect(engine::director().getRunningScene(), out);
        return out;
    }
    static void collect(engine::Node* node, std::map<std::string, engine::Node*>& out) {
        if (!node->getName().empty()) out.emplace(node->getName(), node);
        for (const auto& child : node->getChildren()) collect(child.get(), out);
    }
    /// Where a named node of the layout sits: under which parent, at which z and point.
    struct Place {
        const char* name;
        const char* parent;
        int z;
        engine::Vec2 at;
    };
    /// Each node is there once, where its row puts it.
    static void expectPlaces(const std::vector<Place>& places) {
        auto nodes = namedNodes();
        for (const Place& p : places) {
            SCOPED_TRACE(p.name);
            ASSERT_EQ(nodes.count(p.name), 1u);
            const engine::Node* node = nodes[p.name];
            EXPECT_EQ(node->getParent()->getName(), p.parent);
            EXPECT_EQ(node->getLocalZOrder(), p.z);
            EXPECT_EQ(node->getPosition(), p.at);
        }
    }
    int timesPlayed(const std::string& file) const { return static_cast<int>(audio->timesPlayed(file)); }

    TreatmentScene* scene = nullptr;
    engine::Vec2 m_hand;
    engine::Vec2 m_tipFromFinger;
};

/// What the framework's tests expect of a patient where its profile does not say it.
struct PatientFacts {
    /// The tools during which the eyes do not follow the finger (the patient watches them).
    std::set<int> gazeTools;
    /// When the intro's second icon lands in its slot: the intro's wait, 2 s of zoom,
    /// 0.8 s of panel rise, 0.5 s, two slide steps and the slide's entry time.
    double iconTwoLands = 0;
};

/// The framework's tests that hold for every patient run on each built one
/// (the list is in treatment_every_patient.cpp).
class EveryPatient : public TreatmentTest, public ::testing::WithParamInterface<int> {
protected:
    static const PatientFacts& facts() {
        static const std::map<int, PatientFacts> table = {
            {1, {{4, 6}, 6.4}},      // the tweezers, the needle
            {2, {{3, 4, 8}, 6.4}},   // the needle, the tweezers, the grinder
            {3, {{6}, 5.9}},         // the needle; her intro waits 2.1 s
            {4, {{7, 8, 10}, 5.8}},  // the plucker, the tweezers, the grinder
        };
        return table.at(GetParam());
    }
};
