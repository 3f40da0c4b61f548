#include "hosts/monkey/soft_lock_watch.h"

#include <cstdio>

namespace monkey {

namespace {

bool busy(const engine::Node* n) { return n && n->getNumberOfRunningActions() > 0; }

// The scenes lock their input by running a delay on one node: the treatments on
// `background`, the waiting room on its room while it pans.
bool inputLocked(const autoplay::SceneReader& scene) {
    if (scene.find(autoplay::indexed("panelTools", 1))) return busy(scene.find("background"));
    return busy(scene.find("roomBackground")) || busy(scene.find("roomLayer"));
}

// A tool can be taken when its icon is lit (opacity 255) and shown, or when it was left out
// of the panel where a finger let go of it (a touch takes it again).
bool toolOffered(const autoplay::SceneReader& scene) {
    for (int n = 1;; ++n) {
        const engine::Node* icon = scene.find(autoplay::indexed("panelTools", n));
        if (!icon) return false;
        if (icon->getOpacity() == 255 && icon->isVisible() && !autoplay::isParked(*icon)) return true;
        if (icon->getOpacity() == 255 && autoplay::toolLeftOut(scene, n)) return true;
    }
}

std::string since(double from, double now) {
    char text[96];
    std::snprintf(text, sizeof text, "since %.2f s of game time (now %.2f s)", from, now);
    return text;
}

}  // namespace

std::optional<std::string> SoftLockWatch::check(const autoplay::SceneReader& scene, double now) {
    if (scene.scene() != m_scene) {
        m_scene = scene.scene();
        m_ended = false;
        m_lockedSince = m_toollessSince = -1;
    }
    if (!scene.scene()) return std::nullopt;
    const bool inExitPopup = scene.find("Exit_PopUp_Ad_View") != nullptr;

    if (inputLocked(scene) && !inExitPopup) {
        if (m_lockedSince < 0) m_lockedSince = now;
        if (now - m_lockedSince > kPatience)
            return "input locked in " + scene.sceneName() + " " + since(m_lockedSince, now);
    } else {
        m_lockedSince = -1;
    }

    const bool treatment = scene.find(autoplay::indexed("panelTools", 1)) != nullptr;
    if (treatment && !m_ended && !inExitPopup && !toolOffered(scene)) {
        if (m_toollessSince < 0) m_toollessSince = now;
        if (now - m_toollessSince > kPatience)
            return "no tool can be taken in " + scene.sceneName() + " " + since(m_toollessSince, now);
    } else {
        m_toollessSince = -1;
    }
    return std::nullopt;
}

}  // namespace monkey
