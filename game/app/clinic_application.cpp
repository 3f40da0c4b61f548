#include "game/app/clinic_application.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/nodes/layer.h"
#include "engine/nodes/scene.h"
#include "engine/stage/engine.h"
#include "game/app/game_state.h"
#include "game/app/marblewing.h"
#include "game/app/sound.h"
#include "game/screens/loding_screen_portrait_quillbay.h"

namespace {

// A banner may take at most this share of the screen's height: a taller (or negative)
// answer would squeeze the scene to nothing, flip it, or blow it up past any drawing.
constexpr float kMostBannerShare = 0.25f;

// The scene asks again every second; the same bad answer is reported once.
void warnBannerHeight(int asked, int used) {
    static std::optional<int> lastReported;
    if (lastReported == asked) return;
    lastReported = asked;
    std::fprintf(stderr, "banner: the host's banner height %d is outside 0 to a quarter of the screen; using %d\n",
                 asked, used);
}

FirstSceneFactory& firstSceneFactory() {
    static FirstSceneFactory factory;
    return factory;
}

}  // namespace

void setFirstSceneFactory(FirstSceneFactory factory) { firstSceneFactory() = std::move(factory); }

std::shared_ptr<engine::Scene> createFirstScene() {
    const FirstSceneFactory& factory = firstSceneFactory();
    return factory ? factory() : LodingScreen_PortraitQuillbay::createScene();
}

bool ClinicApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::director();

    // Before the design resolution is set, the window answers the device's frame in pixels.
    ResolutionSize = director.getWinSize();
    Device_Resosultion_Height = ResolutionSize.height;

    if (!director.hasView()) director.setView("MolarMeadowClinic");

    // The music runs silently until the waiting room turns it up.
    engine::audio().playBackgroundMusic(kBackgroundMusic, true);
    engine::audio().setBackgroundMusicVolume(0.0f);

    director.setDisplayStats(false);
    director.setAnimationInterval(1.0f / 60.0f);

    director.setDesignResolutionSize({768.0f, 1024.0f});

    engine::analytics().start();

    director.runWithScene(createFirstScene());
    return true;
}

void ClinicApplication::applicationDidEnterBackground() { engine::director().stopAnimation(); }

void ClinicApplication::applicationWillEnterForeground() { engine::director().startAnimation(); }

void ClinicApplication::GetBannerHeight(engine::Layer* layer) {
    if (layer->getScaleY() != 1.0f) return;
    layer->setAnchorPoint({0.5f, 0.0f});
    const int bannerHeight = Marblewing::getBannerHeight();
    // Without a recorded screen height (no launch yet) the banner's share is unknown:
    // the layer keeps its full height rather than a NaN or infinite scale.
    if (!(Device_Resosultion_Height > 0.0f)) return;
    const float most = std::floor(Device_Resosultion_Height * kMostBannerShare);
    const float height = std::clamp(static_cast<float>(bannerHeight), 0.0f, most);
    if (height != static_cast<float>(bannerHeight)) warnBannerHeight(bannerHeight, static_cast<int>(height));
    layer->setScaleY(1.0f - height / Device_Resosultion_Height);
}
