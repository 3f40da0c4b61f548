#include "hosts/autoplay/finger.h"

#include "engine/nodes/scene.h"
#include "engine/stage/engine.h"

namespace autoplay {

namespace {
constexpr float kDesignHeight = 1024.0f;
constexpr int kFingerId = 0;
}  // namespace

void Finger::send(engine::Scene* scene, engine::TouchPhase phase) {
    if (!scene) return;
    // The engine takes view locations, whose origin is the top left.
    engine::events().dispatchTouch(scene, phase, kFingerId,
                                   {m_at.x, kDesignHeight - m_at.y}, kDesignHeight);
}

void Finger::down(engine::Scene* scene, engine::Vec2 at) {
    m_at = at;
    m_down = true;
    send(scene, engine::TouchPhase::Began);
}

void Finger::move(engine::Scene* scene, engine::Vec2 to) {
    m_at = to;
    send(scene, engine::TouchPhase::Moved);
}

void Finger::up(engine::Scene* scene) {
    m_down = false;
    send(scene, engine::TouchPhase::Ended);
}

}  // namespace autoplay
