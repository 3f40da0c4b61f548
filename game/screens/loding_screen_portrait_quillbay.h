#pragma once
// The branded loading screen, the first scene of every start: the publisher's
// background and title (which flips once), then a loading bar with a
// percentage. The bar fills slowly until the host has an interstitial ready,
// then quickly; when full, the host shows its app-open ad, the game notes that
// it has been started before, and the waiting room takes over (built when the
// screen starts, opened then). Any key quits.
#include <memory>

#include "engine/input/touch.h"
#include "engine/math/geometry.h"
#include "engine/nodes/label.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"

/// Stored once the game has run: from then on the rating prompt may be offered.
inline constexpr const char* kFirstTimeRateUsKey = "FirstTimeRateUs";

class LodingScreen_PortraitQuillbay : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    bool init() override;

    /// One fill tick: one more percent.
    void progress_done(float dt);
    /// One poll for a ready interstitial; a ready one speeds the fill up for good.
    void AdLoad(float dt);
    void onKeyReleased(engine::KeyCode key);

    engine::Size winSize;
    engine::Sprite* bgSprite = nullptr;
    engine::Sprite* titleSprite = nullptr;
    engine::Sprite* barBack = nullptr;
    engine::ProgressTimer* barFill = nullptr;
    engine::Label* countLabel = nullptr;
    engine::Sprite* spinner = nullptr;
    /// Ticks so far; always the percentage shown.
    int fillCount = 0;
    /// The waiting room, built ahead and prepared with the director until the cut.
    std::shared_ptr<engine::Scene> waitingRoom;

private:
    void startTitleFlip();
    void scheduleFill(float tickInterval);
    void finish();
};
