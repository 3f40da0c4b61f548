/*
 * Runs the interlude between treatments from timers that init starts: one polls for the rating
 * prompt, another moves WhichLevel on after 3 s and fades to that patient. The dots and the title
 * animate on their own and do not affect the timing. Touches reach only the two promotion buttons
 * and neither shorten nor stop the wait.
 */
#include "game/screens/loading_screen.h"

#include <string>
#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/input/listeners.h"
#include "engine/stage/engine.h"
#include "game/app/ad_sponsor.h"
#include "game/app/design_fit.h"
#include "game/app/game_analytics.h"
#include "game/app/game_state.h"
#include "game/app/marblewing.h"
#include "game/patients/patient_scenes.h"
#include "game/screens/promo_buttons.h"

using namespace engine;

namespace {

// Takes a position in window units, so callers with design coordinates convert them first.
std::shared_ptr<Sprite> makeSprite(const std::string& image, Vec2 at, float sx, float sy) {
    auto sprite = Sprite::create(image);
    sprite->setPosition(at);
    sprite->setScale(sx, sy);
    return sprite;
}

/// The patient after this one, round the four.
int nextPatient(int current) { return current > 3 ? 1 : current + 1; }

}  // namespace

// If the layer cannot be made, the scene is returned empty.
std::shared_ptr<Scene> LoadingScreen::createScene() {
    auto scene = Scene::create();
    scene->setName("LoadingScreen");
    if (auto layer = createNode<LoadingScreen>()) scene->addChild(std::move(layer));
    return scene;
}

bool LoadingScreen::init() {
    if (!Layer::init()) return false;
    setName("LoadingScreen");

    game_analytics::logEvent("LoadingScreen");
    Marblewing::hideBannerAds();
    Marblewing::showInterstitialAds();

    const Size win = director().getWinSize();
    const float sx = DesignScaleX();
    const float sy = DesignScaleY();
    loadingBackground =
        addChild(makeSprite("LoadingBG.png", {win.width / 2, win.height / 2}, sx, sy), 0, "loadingBackground");
    loadingTitle = addChild(makeSprite("load_title_1.png", DesignPoint(401, 600), sx, sy), 0, "loadingTitle");
    loadingWord = addChild(makeSprite("Loading_word.png", DesignPoint(334, 343), sx, sy), 0, "loadingWord");
    dotPoints = {DesignPoint(435, 332), DesignPoint(458, 332), DesignPoint(481, 332)};
    // All three dots start stacked on the first point and look like one, so the later two need no
    // hiding before their first hop.
    for (size_t i = 0; i < loadingDots.size(); ++i)
        loadingDots[i] = addChild(makeSprite("LoadingDot.png", dotPoints[0], sx, sy), 0,
                                  "loadingDots[" + std::to_string(i) + "]");

    // Needs the dots and dotPoints set up above, because the hops copy both.
    startDotHops();
    startTitleAnimation();

    auto video = Sprite::create("YoutubeButton.png");
    video->setPosition(DesignPoint(640, 124));
    video->setScale(0.5f);
    videoButton = addChild(std::move(video), 12, "videoButton");
    runVideoButtonPulse(videoButton);
    moreAppsButton = addChild(makeSprite("More_Apps_s.png", {100.68f, 900}, sx, sy), 10, "moreAppsButton");

    // First runs after 0.7 s, then every 0.2 s, so the prompt still comes if RateUsManage turns
    // true while the screen is up.
    schedule([this](float dt) { rateusMethod(dt); }, "rateusMethod", 0.2f, Node::kRepeatForever, 0.7f);
    scheduleOnce([this](float dt) { ReplaceScene(dt); }, 3.0f, "ReplaceScene");

    auto frame = Sprite::create("Ad_UI.png");
    frame->setPosition(iconFrameParking());
    frame->setScale(DesignScale());
    iconAdFrame = addChild(std::move(frame), 100, "iconAdFrame");
    runIconFramePulse(iconAdFrame);
    placeIconAd(iconAdFrame);

    listenForTouches(this, [this](Touch& t) { return onTouchesBegan(t); });
    return true;
}

void LoadingScreen::startDotHops() {
    // The first dot never moves; it marks the place the other two return to.
    Sprite* second = loadingDots[1];
    Sprite* third = loadingDots[2];
    const Vec2 rest = dotPoints[0];
    const Vec2 thirdPoint = dotPoints[2];
    // The second dot hops out, the third hops past it, then both drop back onto the first.
    auto hop = Sequence::create(
        DelayTime::create(0.65f), CallFunc::create([second] { second->setVisible(true); }),
        JumpTo::create(0.3f, dotPoints[1], 30, 1), CallFunc::create([third, thirdPoint] {
            // The third dot runs its own action while the sequence goes on waiting. Its 0.3 s hop
            // must stay shorter than the 0.8 s delay, or it would still be moving the dot after
            // the reset.
            third->setVisible(true);
            third->runAction(EaseOut(JumpTo::create(0.3f, thirdPoint, 30, 1), 0.5f));
        }),
        DelayTime::create(0.8f), CallFunc::create([second, third, rest] {
            second->setPosition(rest);
            third->setPosition(rest);
            second->setVisible(false);
            third->setVisible(false);
        }));
    // One round takes 1.75 s (0.65 + 0.3 + 0.8), so 15 rounds last about 26 s, far longer than the
    // 3 s before the scene change.
    second->runAction(Repeat::create(std::move(hop), 15));
}

void LoadingScreen::startTitleAnimation() {
    std::vector<std::string> frames;
    for (int i = 1; i <= 8; ++i) frames.push_back("load_title_" + std::to_string(i) + ".png");
    // The picture loop (8 frames, 2 s) and the size pulse (1.8 s) can share the sprite because one
    // changes only its texture and the other only its scale.
    loadingTitle->runAction(RepeatForever::create(Animate::create(std::move(frames), 0.25f)));
    loadingTitle->runAction(
        RepeatForever::create(Sequence::create(EaseBackOut(ScaleTo::create(0.9f, 1.05f * DesignScale())),
                                               EaseBackOut(ScaleTo::create(0.9f, 0.97f * DesignScale())))));
}

void LoadingScreen::rateusMethod(float) {
    if (!RateUsManage || rateShown) return;
    // The timer keeps ticking after the prompt, so this flag is what keeps it to a single request.
    rateShown = true;
    AdSponsor::RateGame();
}

void LoadingScreen::ReplaceScene(float) {
    // WhichLevel is advanced before the scene is made, so the new scene and the shared state
    // agree: after patient 2 both mean 3, and after 4 both mean 1.
    WhichLevel = nextPatient(WhichLevel);
    director().replaceSceneWithFade(createPatientScene(WhichLevel), 1.0f);
}

bool LoadingScreen::onTouchesBegan(Touch& touch) {
    // Both buttons are direct children of this layer, so its own space is the right one for the
    // test.
    const Vec2 point = convertTouchToNodeSpace(touch);
    // A more-apps tap goes on to the video button below it.
    tapMoreApps(*moreAppsButton, point);
    tapVideo(*videoButton, point);
    return true;
}
