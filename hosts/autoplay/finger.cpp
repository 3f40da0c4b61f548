#include "hosts/autoplay/finger.h"

#include <algorithm>

#include "engine/nodes/scene.h"
#include "engine/stage/engine.h"

namespace autoplay {

namespace {
constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;
constexpr int kFingerId = 0;
}  // namespace

bool onScreen(engine::Vec2 at) { return at.x >= 0 && at.x <= kDesignWidth && at.y >= 0 && at.y <= kDesignHeight; }

engine::Vec2 clampToScreen(engine::Vec2 at) {
    // A point that is no number at all has no nearest point: the middle of the screen then.
    if (!(at.x == at.x) || !(at.y == at.y)) return {kDesignWidth / 2, kDesignHeight / 2};
    return {std::clamp(at.x, 0.0f, kDesignWidth), std::clamp(at.y, 0.0f, kDesignHeight)};
}

void Finger::send(engine::Scene* scene, engine::TouchPhase phase) {
    if (!scene) return;
    // The engine takes view locations, whose origin is the top left.
    engine::events().dispatchTouch(scene, phase, kFingerId,
                                   {m_at.x, kDesignHeight - m_at.y}, kDesignHeight);
}

bool Finger::down(engine::Scene* scene, engine::Vec2 at) {
    if (!onScreen(at)) return false;
    m_at = at;
    m_down = true;
    send(scene, engine::TouchPhase::Began);
    return true;
}

void Finger::move(engine::Scene* scene, engine::Vec2 to) {
    m_at = clampToScreen(to);
    send(scene, engine::TouchPhase::Moved);
}

void Finger::up(engine::Scene* scene) {
    m_down = false;
    send(scene, engine::TouchPhase::Ended);
}

}  // namespace autoplay
