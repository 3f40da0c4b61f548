/*
 * Shows the start-up progress bar and builds the waiting room behind it. The bar measures no
 * loading: a timer adds one percent per tick, and a second timer speeds up the ticks once an
 * interstitial is ready. Both timers start when the title animation ends. At 100 percent finish()
 * stops them, settles whether the rating prompt may appear, then opens the prepared room and
 * switches to it.
 */
#include "game/screens/loding_screen_portrait_quillbay.h"

#include <string>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/input/listeners.h"
#include "engine/stage/engine.h"
#include "game/app/ad_sponsor.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/app/marblewing.h"
#include "game/screens/level_screen.h"

using namespace engine;

namespace {

// At the slow tick the 100 steps take 60 s, at the fast one 5 s.
constexpr float kSlowTick = 0.6f;
constexpr float kFastTick = 0.05f;
constexpr float kAdPoll = 1.0f;
// Shared by the bar's frame and its fill, so the frame slides to exactly where the fill lies.
constexpr Vec2 kBarSpot{387.071167f, 300.138062f};

std::shared_ptr<Sprite> spriteAt(const std::string& image, Vec2 designPoint) {
    auto sprite = Sprite::create(image);
    sprite->setPosition(DesignPoint(designPoint.x, designPoint.y));
    sprite->setScale(DesignScale());
    return sprite;
}

}  // namespace

std::shared_ptr<Scene> LodingScreen_PortraitQuillbay::createScene() {
    auto scene = Scene::create();
    scene->setName("LodingScreen_PortraitQuillbay");
    if (auto layer = createNode<LodingScreen_PortraitQuillbay>()) scene->addChild(std::move(layer));
    return scene;
}

bool LodingScreen_PortraitQuillbay::init() {
    if (!Layer::init()) return false;
    setName("LodingScreen_PortraitQuillbay");
    winSize = director().getWinSize();

    bgSprite = addChild(spriteAt("bg_quillbay.png", {384, 512}), 0, "bgSprite");
    titleSprite = addChild(spriteAt("title_quillbay.png", {396.28714f, 817.511108f}), 0, "titleSprite");

    // The bar frame slides in from off-screen left.
    auto back = spriteAt("progress_bar_back_part_quillbay.png", kBarSpot);
    // Starts 1000 units left of its place: in a window 1024 wide, x is about 387 - 1000 = -613.
    back->setPosition(winSize.width / 1024 * kBarSpot.x - 1000, kBarSpot.y * DesignScaleY());
    barBack = addChild(std::move(back), 0, "barBack");
    barBack->runAction(EaseBackInOut(MoveTo::create(0.5f, DesignPoint(kBarSpot.x, kBarSpot.y))));

    auto fill = ProgressTimer::create(Sprite::create("progress_bar_up_part_quillbay.png"));
    // The midpoint on the left edge and a change rate in x alone make the bar grow from left to
    // right at full height.
    fill->setMidpoint({0.0f, 0.5f});
    fill->setBarChangeRate({1.0f, 0.0f});
    fill->setPercentage(0);
    fill->setPosition(DesignPoint(kBarSpot.x, kBarSpot.y));
    barFill = addChild(std::move(fill), 0, "barFill");

    auto label = Label::createWithTTF("0", "ARCO for OSX.otf", 60, {}, TextAlign::Left, TextVAlign::Top);
    label->setPosition(DesignPoint(388.095184f, 377.667267f));
    label->setScale(0);  // shows up with the first tick
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({0, 0, 255, 255}, 3);
    countLabel = addChild(std::move(label), 0, "countLabel");

    auto spin = Sprite::create("loading_01_quillbay.png");
    spin->setPosition(DesignPoint(392.191162f, 220.306f));
    spin->setScale(DesignScaleX(), DesignScaleY());
    spinner = addChild(std::move(spin), 0, "spinner");
    spinner->runAction(RepeatForever::create(
        Animate::create({"loading_02_quillbay.png", "loading_03_quillbay.png", "loading_04_quillbay.png"}, 0.2f)));

    startTitleFlip();

    listenForKeyReleases(this, [this](KeyCode key) { onKeyReleased(key); });
    // Touches do nothing here.
    listenForTouches(this, [](Touch&) { return true; });

    // The waiting room is built now and opened at the cut, so its pictures are
    // ready by its first frame.
    waitingRoom = LevelScreen::buildScene();
    director().prepareScene(waitingRoom);
    return true;
}

// The sequence takes 2.5 s (1.0 + 3 * 0.5), and only its last step starts the two timers, so the
// count stays at 0 until then.
void LodingScreen_PortraitQuillbay::startTitleFlip() {
    const float sx = DesignScaleX();
    const float sy = DesignScaleY();
    // The title folds to a vertical line and opens again; then the bar starts filling.
    titleSprite->runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0.5f, sx, sy),
                                            ScaleTo::create(0.5f, 0, sy), ScaleTo::create(0.5f, sx, sy),
                                            CallFunc::create([this] {
                                                scheduleFill(kSlowTick);
                                                schedule([this](float dt) { AdLoad(dt); }, "AdLoad", kAdPoll);
                                            })));
}

// The timer goes by the name "progress_done"; a caller changing the speed removes the old timer
// first.
void LodingScreen_PortraitQuillbay::scheduleFill(float tickInterval) {
    schedule([this](float dt) { progress_done(dt); }, "progress_done", tickInterval);
}

void LodingScreen_PortraitQuillbay::progress_done(float) {
    // The count lives in a member and not in the timer, so a change of speed carries on from the
    // percentage reached.
    ++fillCount;
    barFill->setPercentage(static_cast<float>(fillCount));
    countLabel->setScale(DesignScale());
    countLabel->setString(std::to_string(fillCount));
    if (fillCount < 100) return;
    finish();
}

void LodingScreen_PortraitQuillbay::finish() {
    // Both timers stop before anything else, because another tick would run finish() again after
    // waitingRoom has been given away.
    unschedule("AdLoad");
    unschedule("progress_done");
    countLabel->runAction(ScaleTo::create(0.5f, 0));
    countLabel->setVisible(false);

    AdSponsor::AppOpenMethod();

    // The rating prompt may come from the second start of the game on.
    if (store().getBoolForKey(kFirstTimeRateUsKey, false)) RateUsManage = true;
    else store().setBoolForKey(kFirstTimeRateUsKey, true);

    // Opening happens here and not at building, so the analytics event, the seating change and the
    // pan belong to the moment the room appears. The move leaves waitingRoom empty.
    director().replaceScene(LevelScreen::openScene(std::move(waitingRoom)));
}

// Polled once a second. If the ad is ready at the first poll, one slow tick has passed and the
// other 99 take about 5 s, so the bar fills some 6 s after it started. If no ad arrives, the slow
// ticks still finish the bar.
void LodingScreen_PortraitQuillbay::AdLoad(float) {
    if (!Marblewing::isInterstitalADLoaded()) return;
    unschedule("AdLoad");
    unschedule("progress_done");
    scheduleFill(kFastTick);
}

// Any key ends the game here, not just the back key.
void LodingScreen_PortraitQuillbay::onKeyReleased(KeyCode) { director().end(); }
