/*
 * Builds the panel's buttons and routes touches and the Back key through one input lock. A touch
 * that gets past the lock is tested against Next, then against the three panel buttons, and a
 * press renews the lock so that its animation can finish before another is accepted. The settings
 * button's opacity doubles as the record of whether the panel is open. play_vocal stands apart
 * from this path and works whether or not input is locked.
 */
#include "game/screens/setting_panel.h"

#include <array>
#include <string>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/input/listeners.h"
#include "engine/stage/engine.h"
#include "engine/util/random.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/app/sound.h"
#include "game/screens/exit_popup_ad_view.h"
#include "game/screens/level_screen.h"
#include "game/screens/loading_screen.h"

using namespace engine;

namespace {

// Two opacities too close to tell apart by eye, so the value can serve as the open flag;
// pressSettings compares against this one.
constexpr uint8_t kClosedOpacity = 255;
constexpr uint8_t kOpenOpacity = 254;
constexpr int kPopupZ = 100;
// In design units. The folded buttons start here and CloseSettingPanel sends them back here, so
// both must use the same spot.
const Vec2 kButtonSpot{65, 700};

const char* soundImage(bool soundOn) { return soundOn ? "SettingItem3.png" : "SettingItem4.png"; }

std::string settingItemImage(int number) { return "SettingItem" + std::to_string(number) + ".png"; }

}  // namespace

std::shared_ptr<SettingPanel> SettingPanel::create() { return createNode<SettingPanel>(); }

bool SettingPanel::init() {
    if (!Layer::init()) return false;
    setName("SettingPanel");

    // A sprite without an image that exists to carry a delay action; inputLocked asks whether that
    // action is still running.
    auto lock = Sprite::create();
    lock->setPosition(DesignPoint(512, 384));
    lock->setScale(DesignScale());
    lockSprite = addChild(std::move(lock), 0, "lockSprite");
    // Input waits until the scene has settled.
    lockInput(1.5f);

    // The three buttons start folded at one spot, z-order equal to their number.
    const std::array<const char*, 3> names{"settingsButton", "homeButton", "soundButton"};
    std::array<Sprite*, 3> buttons{};
    for (int number = 1; number <= 3; ++number) {
        auto button = Sprite::create(settingItemImage(number));
        button->setPosition(DesignPoint(kButtonSpot.x, kButtonSpot.y));
        button->setScale(0.0f);
        buttons[number - 1] = addChild(std::move(button), number, names[number - 1]);
    }
    settingsButton = buttons[0];
    homeButton = buttons[1];
    soundButton = buttons[2];
    // Raised from its loop value of 1 so that it covers the home button (2) and the sound button
    // (3) folded beneath it.
    settingsButton->setLocalZOrder(5);
    settingsButton->setScale(DesignScale());
    // The loop gave this button the sound-on image; the sound setting may already be off when a
    // new panel is built.
    soundButton->setTexture(soundImage(isBG_Sound));

    auto next = Sprite::create("SettingItem2.png");
    next->setFlippedX(true);
    // The 2000 is added after scaling, so it is the same distance on any screen. The discharge
    // later places the button at design point (690, 700).
    next->setPosition(690 * DesignScaleX() + 2000, 700 * DesignScaleY());
    next->setScale(DesignScale());
    nextButton = addChild(std::move(next), 0, "nextButton");

    listenForTouches(this, [this](Touch& t) { return onTouchesBegan(t); }, [this](Touch& t) { onTouchesMoved(t); },
                     [this](Touch& t) { onTouchesEnded(t); });

    listenForKeyReleases(this, [this](KeyCode key) { onKeyReleased(key); });
    return true;
}

void SettingPanel::HideSettingPanel() {
    settingsButton->setVisible(false);
    homeButton->setVisible(false);
    soundButton->setVisible(false);
}

void SettingPanel::ShowSettingPanel() {
    settingsButton->setVisible(true);
    homeButton->setVisible(true);
    soundButton->setVisible(true);
}

void SettingPanel::OpenSettingPanel() {
    // The spacing follows the button's width as drawn. With a width of 100 and the settings button
    // at x 65, home goes to 180 and sound to 295. The targets are absolute, so opening an already
    // open panel does not push the buttons further out.
    const float w = settingsButton->getBoundingBox().size.width;
    const Vec2 at = settingsButton->getPosition();
    homeButton->runAction(EaseBackOut(
        Spawn::create(ScaleTo::create(0.25f, DesignScale()), MoveTo::create(0.25f, {at.x + 1.15f * w, at.y}))));
    soundButton->runAction(EaseBackOut(
        Spawn::create(ScaleTo::create(0.5f, DesignScale()), MoveTo::create(0.5f, {at.x + 2.3f * w, at.y}))));
}

void SettingPanel::CloseSettingPanel() {
    const Vec2 home = DesignPoint(kButtonSpot.x, kButtonSpot.y);
    // The scale drops to zero after the move, not during it, so the button is seen sliding home
    // before it vanishes.
    homeButton->runAction(Sequence::create(EaseBackIn(MoveTo::create(0.25f, home)), ScaleTo::create(0.0f, 0.0f),
                                           DelayTime::create(1.0f)));
    soundButton->runAction(Sequence::create(EaseBackIn(MoveTo::create(0.5f, home)), ScaleTo::create(0.0f, 0.0f),
                                            DelayTime::create(1.0f)));
}

// With evenly spread draws the odds are 1/2 for amzing.mp3 (1/3 from the first step, 1/6 from the
// second), 1/10 for GOOD_JOB.mp3, 1/15 for owsome.mp3 and 1/6 for each of the last two. One call
// uses between one and five draws.
const char* choosePraiseVocal(int (*draw)()) {
    // Each step is a fresh draw, taken only when the steps before it did not choose.
    struct Step {
        int divisor;
        const char* file;
    };
    static constexpr std::array<Step, 4> steps{{
        {3, "amzing.mp3"},
        {4, "amzing.mp3"},
        {5, "GOOD_JOB.mp3"},
        {6, "owsome.mp3"},
    }};
    // Draws of 7, 9 and 10 leave 1 on division by 3, 1 on division by 4 and 0 on division by 5, so
    // the third step returns GOOD_JOB.mp3.
    for (const Step& step : steps)
        if (draw() % step.divisor == 0) return step.file;
    return draw() % 2 != 0 ? "Well_Done.mp3" : "perfect.mp3";
}

void SettingPanel::play_vocal() {
    // Id 0 (no vocal yet) names no effect, so the first stop is harmless.
    audio().stopEffect(vocalId);
    vocalId = playSoundEffect(choosePraiseVocal(&engine::random::cRand));
}

// Two separate reasons to refuse input: the timed lock, and the shared popup flag, which has no
// time limit and holds until other code clears it.
bool SettingPanel::inputLocked() const { return lockSprite->getNumberOfRunningActions() > 0 || isPlayAreaPopupOpen; }

void SettingPanel::lockInput(float seconds) {
    // A new lock replaces the running one instead of adding to it, so the time counts from the
    // latest call.
    lockSprite->stopAllActions();
    lockSprite->runAction(DelayTime::create(seconds));
}

void SettingPanel::pulse(Sprite* button) {
    // Stops a slide or an earlier pulse on this button. The scales are absolute, so the pulse ends
    // at the normal size even if it began in the middle of another.
    button->stopAllActions();
    button->runAction(
        Sequence::create(ScaleTo::create(0.2f, 0.9f * DesignScale()), ScaleTo::create(0.2f, DesignScale())));
}

bool SettingPanel::onTouchesBegan(Touch& touch) {
    // Claimed without swallowing: the treatment scene still gets the touch.
    if (inputLocked()) return true;
    // The buttons are children of this layer, so the touch has to be in the layer's own space;
    // this also allows for a panel that has been moved within its scene.
    const Vec2 point = convertTouchToNodeSpace(touch);

    if (nextButton->getBoundingBox().containsPoint(point)) {
        lockInput(1.0f);
        director().replaceSceneWithFade(LoadingScreen::createScene(), 0.0f);
    }

    Sprite* pressed = nullptr;
    // The first hit wins. While the panel is folded the three buttons share one spot, so settings
    // must come first to receive the tap.
    for (Sprite* button : {settingsButton, homeButton, soundButton}) {
        if (button->getBoundingBox().containsPoint(point)) {
            pressed = button;
            break;
        }
    }
    if (!pressed) return true;

    playSoundEffect("bubble pop.mp3");
    pulse(pressed);
    // Longer than the 0.4 s pulse and the 0.5 s the sound button needs to slide, so the panel
    // cannot be told to fold while it is still unfolding.
    lockInput(1.2f);
    if (pressed == settingsButton) pressSettings();
    else if (pressed == homeButton) pressHome();
    else pressSound();
    return true;
}

void SettingPanel::onTouchesMoved(Touch& touch) { (void)convertTouchToNodeSpace(touch); }

void SettingPanel::onTouchesEnded(Touch& touch) { (void)convertTouchToNodeSpace(touch); }

void SettingPanel::pressSettings() {
    if (settingsButton->getOpacity() == kClosedOpacity) {
        settingsButton->setOpacity(kOpenOpacity);
        OpenSettingPanel();
    } else {
        settingsButton->setOpacity(kClosedOpacity);
        CloseSettingPanel();
    }
}

void SettingPanel::pressHome() {
    // Keeps the treatment scene's own input locked while the popup comes up.
    if (Node* scene = getParent()) scene->runAction(DelayTime::create(1.3f));
    // Leaves before anything is paused, so with open_check set the sound and the director keep
    // running.
    if (open_check != 0) return;
    audio().pauseAllEffects();
    audio().pauseBackgroundMusic();
    director().pause();
    // At z-order 100 the popup lies above the panel's buttons, the highest of which is at 5.
    if (auto popup = Exit_PopUp_Ad_View::create()) addChild(std::move(popup), kPopupZ);
}

void SettingPanel::pressSound() {
    isBG_Sound = !isBG_Sound;
    // The panel sets the effects before the music (the waiting room the other way round).
    audio().setEffectsVolume(isBG_Sound ? kEffectsVolumeOn : 0.0f);
    audio().setBackgroundMusicVolume(isBG_Sound ? kMusicVolumeOn : 0.0f);
    soundButton->setTexture(soundImage(isBG_Sound));
}

void SettingPanel::onKeyReleased(KeyCode key) {
    if (key != KeyCode::Back || inputLocked()) return;
    audio().stopAllEffects();
    // Outlasts the one-second fade, so a second Back press cannot ask for another scene change
    // meanwhile.
    lockInput(2.0f);
    director().replaceSceneWithFade(LevelScreen::createScene(), 1.0f);
}
