#pragma once
// The level loading screen: the short interlude between one treatment and the
// next. It asks for an interstitial (and, from the second start of the game on,
// once for the store's rating prompt), then after 3 s moves WhichLevel on to
// the next patient (1 -> 2 -> 3 -> 4 -> 1) and fades into that patient's scene.
#include <array>
#include <memory>

#include "engine/input/touch.h"
#include "engine/math/geometry.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"

class LoadingScreen : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    bool init() override;

    /// Asks for the rating prompt, at most once per screen and only when RateUsManage.
    void rateusMethod(float dt);
    /// Moves WhichLevel on and fades into that patient's treatment scene.
    void ReplaceScene(float dt);
    bool onTouchesBegan(engine::Touch& touch);

    engine::Sprite* loadingBackground = nullptr;
    engine::Sprite* loadingTitle = nullptr;
    engine::Sprite* loadingWord = nullptr;
    /// Where the three dots hop: at rest all three lie on the first point.
    std::array<engine::Vec2, 3> dotPoints{};
    std::array<engine::Sprite*, 3> loadingDots{};
    engine::Sprite* videoButton = nullptr;
    engine::Sprite* moreAppsButton = nullptr;
    engine::Sprite* iconAdFrame = nullptr;
    bool rateShown = false;

private:
    void startDotHops();
    void startTitleAnimation();
};
