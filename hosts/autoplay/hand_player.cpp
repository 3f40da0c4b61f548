/*
 * Turns a HandPlan into finger touches, one step per call of frame. While idle it waits for the
 * plan's busy nodes to settle, then presses the first available target, or the grab node in its
 * place. The state decides what follows: a tap is lifted on the next frame, while a drag or scrub
 * keeps moving until its goal or the frame limit ends it, and a pause comes before the next press.
 * Finger positions stay in work layer space and become world points only when a touch is sent.
 */
#include "hosts/autoplay/hand_player.h"

#include <algorithm>

namespace autoplay {

namespace {

// The finger's stride on its way, as with a tool.
constexpr float kStride = 12.0f;
// A drag that has not arrived after this many frames is let go and tried again.
constexpr int kGiveUpFrames = 600;
// Pauses after a tap and after a round.
constexpr int kAfterTap = 20;
constexpr int kAfterRound = 10;

bool allHold(const engine::Node& node, const std::vector<Condition>& conditions) {
    return std::all_of(conditions.begin(), conditions.end(), [&](const Condition& c) { return holds(node, c); });
}

bool isBusy(const SceneReader& scene, const HandPlan& plan) {
    return std::any_of(plan.busy.begin(), plan.busy.end(), [&](const std::string& name) {
        const engine::Node* n = scene.find(name);
        return n && n->getNumberOfRunningActions() > 0;
    });
}

}  // namespace

// A popup plan goes by its node being in the scene, whatever tool is lit; the other kind needs
// litTool 0 and a named node that meets its condition.
bool HandPlayer::active(const HandPlan& plan, const SceneReader& scene, int litTool) {
    if (!plan.whileShown.empty()) return scene.find(plan.whileShown) != nullptr;
    if (litTool != 0 || plan.whenNoToolLit.node.empty()) return false;
    const engine::Node* n = scene.find(plan.whenNoToolLit.node);
    return n && holds(*n, plan.whenNoToolLit);
}

float HandPlayer::planMark(const SceneReader& scene, const HandPlan& plan) {
    float sum = 0.0f;
    for (const engine::Node* t : scene.findAll(plan.targets, plan.count, plan.first))
        for (const Condition& c : plan.available) sum += watchedValue(*t, c.check);
    return sum;
}

void HandPlayer::reset(const SceneReader& scene, Finger& finger) {
    if (finger.isDown()) finger.up(scene.scene());
    m_state = State::Idle;
    m_pressed = nullptr;
    m_wait = 0;
}

void HandPlayer::press(const SceneReader& scene, Finger& finger, engine::Vec2 layerPoint) {
    m_finger = layerPoint;
    m_tipKnown = false;
    m_frames = 0;
    finger.down(scene.scene(), scene.toWorld(layerPoint));
}

// From 30 units away the finger goes 12, 12 and then the last 6, landing exactly on the point. A
// distance of 0 takes that last branch too, so nothing is divided by zero.
void HandPlayer::moveToward(const SceneReader& scene, Finger& finger, engine::Vec2 want) {
    const engine::Vec2 d = want - m_finger;
    const float distance = d.length();
    m_finger = distance > kStride ? m_finger + d * (kStride / distance) : want;
    finger.move(scene.scene(), scene.toWorld(m_finger));
}

void HandPlayer::lift(const SceneReader& scene, Finger& finger, int waitFrames) {
    if (finger.isDown()) finger.up(scene.scene());
    m_state = State::Idle;
    m_pressed = nullptr;
    m_wait = waitFrames;
}

void HandPlayer::frame(const SceneReader& scene, Finger& finger, const HandPlan& plan) {
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    // A round under way comes before the busy check, so a finger already down is still moved or
    // lifted while busy nodes run.
    switch (m_state) {
        case State::Tapped: lift(scene, finger, kAfterTap); return;
        case State::Moving:
            if (plan.kind == HandPlan::Kind::DragOnto)
                drag(scene, finger, plan);
            else
                scrub(scene, finger, plan);
            return;
        case State::Idle: break;
    }
    if (isBusy(scene, plan)) {
        m_doing = plan.label + ": waiting";
        return;
    }
    const auto targets = scene.findAll(plan.targets, plan.count, plan.first);
    for (size_t i = 0; i < targets.size(); ++i) {
        engine::Node* t = targets[i];
        if (!allHold(*t, plan.available)) continue;
        m_index = plan.first + static_cast<int>(i);
        m_pressed = t;
        m_doing = plan.label + " " + t->getName();
        switch (plan.kind) {
            case HandPlan::Kind::Tap:
                press(scene, finger, scene.placeOf(*t, Aim::Drawn));
                m_state = State::Tapped;
                return;
            case HandPlan::Kind::DragOnto:
                press(scene, finger, scene.placeOf(*t, Aim::Drawn));
                m_state = State::Moving;
                return;
            case HandPlan::Kind::TakeAndScrub:
                // Without a grab node nothing is pressed and the state stays Idle, so the next
                // frame looks again.
                if (const engine::Node* grab = scene.find(plan.grab)) {
                    press(scene, finger, scene.placeOf(*grab, Aim::Drawn));
                    m_state = State::Moving;
                }
                return;
        }
    }
    m_doing = plan.label + ": nothing to do";
}

void HandPlayer::drag(const SceneReader& scene, Finger& finger, const HandPlan& plan) {
    engine::Node* dragged = plan.dragged.empty() ? m_pressed : scene.find(indexed(plan.dragged, m_index));
    engine::Node* onto = scene.find(plan.ontoIsArray ? indexed(plan.onto, m_index) : plan.onto);
    // It has met its place once the game takes it over (it snaps, lands, flies back).
    if (!dragged || !onto || dragged->getNumberOfRunningActions() > 0 || ++m_frames > kGiveUpFrames) {
        lift(scene, finger, kAfterRound);
        return;
    }
    // The piece, not the finger, must reach the place. With the finger at (100, 100), the piece at
    // (110, 130) and the place at (300, 300), the finger heads for (290, 270).
    const engine::Vec2 offset = scene.placeOf(*dragged, Aim::Drawn) - m_finger;
    moveToward(scene, finger, scene.placeOf(*onto, Aim::Drawn) - offset);
}

void HandPlayer::scrub(const SceneReader& scene, Finger& finger, const HandPlan& plan) {
    // Chosen afresh each frame, so once a target is done the finger goes on to the next without
    // lifting.
    const engine::Node* target = nullptr;
    for (const engine::Node* t : scene.findAll(plan.targets, plan.count, plan.first))
        if (allHold(*t, plan.available)) {
            target = t;
            break;
        }
    if (!target || ++m_frames > kGiveUpFrames) {
        lift(scene, finger, kAfterRound);
        return;
    }
    m_doing = plan.label + " " + target->getName();
    const engine::Vec2 aim = scene.placeOf(*target, Aim::Drawn) + plan.nudge;
    // The first move after a press stays where it is, just to have the probe placed; the offset
    // read below then steers the tip, not the finger, from the next frame on.
    moveToward(scene, finger, m_tipKnown ? aim - m_tipOffset : m_finger);
    // The game puts its probe at the working tip on every move.
    if (const engine::Node* probe = scene.find("touchProbe"); probe && !isParked(*probe)) {
        m_tipOffset = scene.placeOf(*probe, Aim::Drawn) - m_finger;
        m_tipKnown = true;
    }
}

}  // namespace autoplay
