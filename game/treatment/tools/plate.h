#pragma once
// The plate that pieces are carried to: it slides in with an arrow over it
// when a piece is picked up, takes the piece with a little jump, and slides
// out again. Where it shows, where it waits, which arrow points at it and
// how it slides are the plate's data.
#include <functional>

#include "engine/math/geometry.h"

namespace engine {
class Sprite;
}
class TreatmentScene;

/// One slide of the plate away to its waiting place.
struct PlateSlide {
    float moveTime = 0.3f;
    float soundTime = 0.5f;  // the slide sound's cue
    float easeOutRate = 0;   // 0: no easing
    /// A pause after the slide, still counted as the plate being busy.
    float linger = 0;
    /// The plate's earlier actions stop first.
    bool stopsFirst = false;
    /// What the plate shows is cleared at once, not when it has arrived.
    bool clearsLoadFirst = false;
    /// A wait before the slide, and a back easing in place of easeOutRate.
    float wait = 0;
    bool backEased = false;

    /// Until the plate has arrived (the sound's cue may outlast the move).
    float arrival() const { return moveTime > soundTime ? moveTime : soundTime; }
};

struct Plate {
    engine::Sprite* sprite = nullptr;
    engine::Vec2 shownAt;  // design point on screen
    engine::Vec2 awayAt;   // where it waits, plain units
    int arrow = 0;         // the hint arrow over it while it waits for a piece
    float arrowRise = 50;  // design units above shownAt
    engine::Size box{50, 50};
    /// Its slides' sound; none when null.
    const char* slideSound = "Tool Entry & Exit 1.mp3";
    float slideInTime = 0.4f;
    float slideInSoundTime = 0.5f;
    /// The slide in eases back out at its end.
    bool slideInBackEased = false;
    /// Its arrow shows as soon as it starts to come, not once it is there.
    bool arrowAtOnce = false;
    const char* dropSound = "tweezers_put_on_tray.mp3";
    /// How a piece lands: the height of its jump (plain units) and a turn while it jumps.
    float dropJumpHeight = 120;
    float dropSpin = 0;  // degrees
    /// The burst comes at the drop, 20 units below the plate's arrow, instead of
    /// on the plate once the piece has landed.
    bool burstAtDrop = false;
    /// After a drop, and when the tool is let go while it carries a piece.
    PlateSlide leaves{0.3f, 0.5f, 0, 0.3f, false};
    PlateSlide sentAway{0.4f, 0.3f, 0.5f, 0, true};
};

/// The plate slides in (its earlier slides stop); once there its arrow shows.
void slidePlateIn(TreatmentScene& scene, const Plate& plate);
/// The plate slides away; `then` runs when it has arrived.
void slidePlateOut(const Plate& plate, const PlateSlide& slide, std::function<void()> then = {});
/// The probe is over the plate.
bool probeOverPlate(const TreatmentScene& scene, const Plate& plate);
/// `load`, a child of the plate, shows and lands on it with a jump and the drop
/// sound; then a burst on the plate and `landed`; 0.4 s later `then`. The
/// plate's arrow hides at once. The load runs actions until `then` has run,
/// kDropTime seconds after the call.
inline constexpr float kDropLanding = 0.3f;
inline constexpr float kDropPause = 0.4f;
inline constexpr float kDropTime = kDropLanding + kDropPause;
void dropOntoPlate(TreatmentScene& scene, const Plate& plate, engine::Sprite* load, std::function<void()> landed,
                   std::function<void()> then);
