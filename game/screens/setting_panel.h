#pragma once
// The settings panel every treatment scene lays over itself: a settings button
// at the top left that unfolds a home button (exit confirmation) and a sound
// button (all audio on or off), the Next button the end of a treatment brings
// on screen, the back key of a treatment scene, and the praise vocal the
// treatment code plays when a step succeeds.
#include <memory>

#include "engine/input/touch.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"

class SettingPanel : public engine::Layer {
public:
    /// A new, initialised panel, or null when the layer cannot be set up. The
    /// treatment scene adds it to its own layer and raises it by 250 units.
    static std::shared_ptr<SettingPanel> create();
    bool init() override;

    /// Hides the settings, home and sound buttons (a tool is in hand); nextButton stays.
    void HideSettingPanel();
    /// Shows the three buttons again.
    void ShowSettingPanel();
    /// Unfolds the home and sound buttons to the right of the settings button.
    void OpenSettingPanel();
    /// Folds them back under the settings button.
    void CloseSettingPanel();
    /// Plays a praise vocal drawn at random, cutting the previous one short.
    void play_vocal();

    bool onTouchesBegan(engine::Touch& touch);
    void onTouchesMoved(engine::Touch& touch);
    void onTouchesEnded(engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);

    /// While it runs any action the panel ignores touches and the back key.
    engine::Sprite* lockSprite = nullptr;
    /// Opacity 255: panel closed; 254: open.
    engine::Sprite* settingsButton = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* soundButton = nullptr;
    /// Parked off-screen to the right until a treatment is finished.
    engine::Sprite* nextButton = nullptr;
    /// The last praise vocal, so the next one can cut it short.
    unsigned vocalId = 0;

private:
    bool inputLocked() const;
    void lockInput(float seconds);
    void pulse(engine::Sprite* button);
    void pressSettings();
    void pressHome();
    void pressSound();
};

/// The praise vocal for a sequence of C library draws; draw() is called once per
/// step, and only as often as the choice needs.
const char* choosePraiseVocal(int (*draw)());
