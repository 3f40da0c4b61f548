#pragma once
// One finger on the screen: down, moves and up as plain touch events through
// the engine's input path, the way the window delivers a real finger.
#include "engine/input/event_dispatcher.h"
#include "engine/math/geometry.h"

namespace autoplay {

/// The screen in drawing coordinates: a finger touches nothing outside it.
bool onScreen(engine::Vec2 at);
/// The nearest point on the screen.
engine::Vec2 clampToScreen(engine::Vec2 at);

class Finger {
public:
    /// Points are drawing coordinates: design units from the bottom left.
    /// A point off the screen cannot be pressed: nothing happens and down answers false.
    bool down(engine::Scene* scene, engine::Vec2 at);
    /// A move off the screen stops at its edge, as a finger does.
    void move(engine::Scene* scene, engine::Vec2 to);
    void up(engine::Scene* scene);
    bool isDown() const { return m_down; }
    engine::Vec2 position() const { return m_at; }
    /// Forgets a touch whose scene has gone.
    void reset() { m_down = false; }

private:
    void send(engine::Scene* scene, engine::TouchPhase phase);
    engine::Vec2 m_at;
    bool m_down = false;
};

}  // namespace autoplay
