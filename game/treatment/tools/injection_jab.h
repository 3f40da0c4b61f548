#pragma once
// The syringe's jab: it hops onto the spot, and while its plunger goes down
// (a frame animation) the injection sound plays; callbacks mark the moment the
// needle goes in and the end.
#include <functional>

#include "engine/math/geometry.h"
#include "engine/nodes/sprite.h"

struct InjectionJab {
    engine::Vec2 at;            // where the syringe lands
    float hopHeight = 35.0f;    // of its 0.2 s hop there
    const char* framesStem = "p1_move_tool_6_";
    int frames = 5;
    float frameDelay = 0.4f;
    const char* sound = "Injection_use.mp3";
    float soundTime = 1.0f;
};

/// Stops what the syringe runs and jabs: hop (0.2 s), wait 0.2 s, plunger with the
/// sound, `injecting` as the plunger starts, `done` when it is down.
void runInjectionJab(engine::Sprite* syringe, const InjectionJab& jab, std::function<void()> injecting,
                     std::function<void()> done);
