/*
 * Builds the popup that asks whether to leave a treatment, and answers its buttons. Opening it
 * swaps the banner for a rectangle ad; Yes goes to the level screen, while No resumes the game and
 * moves the popup's nodes away. Both resume the director and the audio, and open_check is 1 from
 * init until one of them is pressed.
 */
#include "game/screens/exit_popup_ad_view.h"

#include "engine/stage/engine.h"
#include "game/app/game_state.h"
#include "game/app/marblewing.h"
#include "game/screens/level_screen.h"

using namespace engine;

namespace {

// A dismissed popup stays in the panel, out of sight and out of reach.
constexpr Vec2 kDismissedPoint{10000, 10000};

std::shared_ptr<Button> makeButton(const char* image) { return Button::create(image, image); }

}  // namespace

std::shared_ptr<Exit_PopUp_Ad_View> Exit_PopUp_Ad_View::create() { return createNode<Exit_PopUp_Ad_View>(); }

bool Exit_PopUp_Ad_View::init() {
    if (!Layer::init()) return false;
    setName("Exit_PopUp_Ad_View");

    popupSize = director().getWinSize();
    // Factors against a 768 x 1024 layout: a window 1536 wide gives sx = 2.
    const float sx = popupSize.width / 768.0f;
    const float sy = popupSize.height / 1024.0f;

    open_check = 1;

    // No_touchEvent brings a banner back and hides the rectangle; the icon ad stays hidden there
    // too.
    Marblewing::hideIconAd();
    Marblewing::hideBannerAds();
    Marblewing::showRectangleBanner(1);
    Marblewing::removeMarbleWingRewardListener();

    auto dim = makeButton("exit_popup_tranperent_bg.png");
    dim->setPosition(popupSize.width / 2, popupSize.height / 2);
    dim->setScaleY(sy * 1.5f);
    dim->addTouchEventListener([this](Button* b, Button::TouchEventType t) { Dim_touchEvent(b, t); });
    dimButton = addChild(std::move(dim), 0, "dimButton");

    auto warning = Sprite::create("all-changes-will-be-lost..png");
    // The 210 is taken off after scaling, so it does not grow with the window: at height 2048, y
    // is about 646 - 210 = 436.
    warning->setPosition(382.999146f * sx, 323.000122f * sy - 210);
    warning->setScale(sx, sy);
    warningSprite = addChild(std::move(warning), 0, "warningSprite");

    const float buttonRowY = 170.000183f * sy - 230;
    auto yes = makeButton("yes.png");
    yes->setPosition(131.999313f * sx, buttonRowY);
    yes->addTouchEventListener([this](Button* b, Button::TouchEventType t) { Yes_touchEvent(b, t); });
    yesButton = addChild(std::move(yes), 0, "yesButton");

    auto no = makeButton("no.png");
    no->setPosition(635.999023f * sx, buttonRowY);
    no->addTouchEventListener([this](Button* b, Button::TouchEventType t) { No_touchEvent(b, t); });
    noButton = addChild(std::move(no), 0, "noButton");

    auto more = makeButton("exit_moregames.png");
    more->setPosition(386.999176f * sx, buttonRowY);
    more->addTouchEventListener([this](Button* b, Button::TouchEventType t) { More_touchEvent(b, t); });
    moreButton = addChild(std::move(more), 0, "moreButton");
    return true;
}

void Exit_PopUp_Ad_View::Yes_touchEvent(Button*, Button::TouchEventType type) {
    // Acts on the press itself; the other events of the same touch are ignored, so one tap leaves
    // only once.
    if (type != Button::TouchEventType::Began) return;
    open_check = 0;
    // Stopped before the resume below, so that effects of the abandoned treatment do not carry on
    // into the level screen. The director is likewise resumed before the scene is replaced.
    audio().stopAllEffects();
    director().resume();
    Marblewing::showInterstitialAds();
    Marblewing::hideRectangleBanner();
    audio().resumeAllEffects();
    audio().resumeBackgroundMusic();
    director().replaceScene(LevelScreen::createScene());
}

void Exit_PopUp_Ad_View::No_touchEvent(Button*, Button::TouchEventType type) {
    if (type != Button::TouchEventType::Began) return;
    open_check = 0;
    audio().resumeAllEffects();
    audio().resumeBackgroundMusic();
    director().resume();
    Marblewing::showBannerAdsTop();
    Marblewing::hideRectangleBanner();
    Marblewing::hideIconAd();
    // The casts give the braced list a single element type, which Button* and Sprite* side by side
    // would not. A new child of the popup must be added here, or it stays on screen after No.
    for (Node* node : {static_cast<Node*>(dimButton), static_cast<Node*>(yesButton), static_cast<Node*>(noButton),
                       static_cast<Node*>(moreButton), static_cast<Node*>(warningSprite)})
        node->setPosition(kDismissedPoint);
}

// Leaves open_check and the popup as they are, so the player still has to choose Yes or No.
void Exit_PopUp_Ad_View::More_touchEvent(Button*, Button::TouchEventType type) {
    if (type != Button::TouchEventType::Began) return;
    Marblewing::showMoreApps();
}

// Empty on purpose: a tap on the backdrop neither closes the popup nor resumes the game.
void Exit_PopUp_Ad_View::Dim_touchEvent(Button*, Button::TouchEventType) {}
