// The settings panel in a treatment scene and the exit popup it opens: input
// locks, folding, home with the game paused, Yes / No / More, sound on and
// off, the back key, the Next button and the praise vocal.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "engine/actions/easing.h"
#include "engine/nodes/layer.h"
#include "engine/util/random.h"
#include "game/app/design_fit.h"
#include "game/patients/patient_scenes.h"
#include "game/screens/exit_popup_ad_view.h"
#include "game/screens/level_screen.h"
#include "game/screens/setting_panel.h"
#include "screens_fixture.h"

namespace {

// Drives the settings panel of patient 1's treatment scene by tapping its buttons where they
// appear on screen, then checks the recorded audio events, host calls and scene requests. The
// fixture opens the scene, finds the panel in its node tree and offers helpers to unfold it or
// bring up the exit popup. Time matters throughout: a tap the panel takes locks it for a while, so
// the clock must advance before the next tap counts, and an open popup stops that clock. The last
// tests cover the praise vocal, first its choice from given draws, then its playback through the
// panel.
constexpr double kFrame = 1.0 / 60.0;

// The helpers build on each other: openTreatment has to come first, because unfold, popup and
// openPopup dereference the panel pointer it sets.
class SettingPanelTest : public ScreensTest {
protected:
    /// Patient 1's scene (whatever stands for it), with the panel's first lock over.
    SettingPanel* openTreatment(double settle = 1.6) {
        // The default settle of 1.6 s is just past the 1.5 s opening lock. Tests of the lock
        // itself, or of the state at opening, pass 0 and move the clock themselves.
        start(createPatientScene(1));
        panel = findPanel(engine::director().getRunningScene());
        // Without a panel there is nothing to wait for, and the null goes back to the caller to
        // assert on.
        if (panel) advance(settle);
        return panel;
    }
    // Searches depth first and returns the first node whose dynamic type is SettingPanel, or null
    // when the subtree has none. It goes by type, so neither the panel's name nor its depth in the
    // scene matters.
    static SettingPanel* findPanel(engine::Node* node) {
        if (auto* p = dynamic_cast<SettingPanel*>(node)) return p;
        for (const auto& child : node->getChildren())
            if (auto* p = findPanel(child.get())) return p;
        return nullptr;
    }
    void tapButton(const engine::Node* button) { tap(onScreen(button)); }
    /// Opens the panel and waits until the 1.2 s lock of that tap is over.
    void unfold() {
        tapButton(panel->settingsButton);
        advance(1.3);
    }
    // Null until the home button has opened a popup. After No the popup is still a child of the
    // panel, so a non-null result does not mean that it is on screen; open_check tells that.
    Exit_PopUp_Ad_View* popup() const {
        return dynamic_cast<Exit_PopUp_Ad_View*>(panel->getChildByName("Exit_PopUp_Ad_View"));
    }
    /// Opens the panel and taps home.
    Exit_PopUp_Ad_View* openPopup() {
        // The wait inside unfold is needed here: the tap on the settings button locks the panel
        // for 1.2 s, and a home tap within that time would be ignored. On return the home tap's
        // own lock is still running.
        unfold();
        tapButton(panel->homeButton);
        return popup();
    }

    /// The volume settings since the recorder was last cleared, in order: "effects 0", "music 0.4", ...
    std::vector<std::string> volumeCalls() const {
        // Effects and music entries share one list in the order they were recorded, so a
        // comparison also pins which of the two was set first.
        std::vector<std::string> calls;
        for (const auto& e : audio->events()) {
            if (e.kind == engine::AudioEvent::Kind::SetEffectsVolume) calls.push_back("effects " + fmt(e.volume));
            if (e.kind == engine::AudioEvent::Kind::SetMusicVolume) calls.push_back("music " + fmt(e.volume));
        }
        return calls;
    }
    static std::string fmt(float v) {
        char text[16];
        // %g drops trailing zeros and rounds to six significant digits, so 1.0f gives "1" and 0.4f
        // gives "0.4" although the float is not exactly 0.4.
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }

    /// The host calls so far, without the treatment scene's repeating banner-height query.
    std::vector<std::string> popupCalls() const {
        // The query repeats with game time, so how often it shows up depends on how long a test
        // ran; left in, it would break the exact list comparisons.
        std::vector<std::string> calls;
        for (const auto& c : host->calls())
            if (c.method != "bannerHeight") calls.push_back(c.method);
        return calls;
    }

    // Not owned: it points into the running scene and must not be used once another scene has
    // replaced that one.
    SettingPanel* panel = nullptr;
};

// Settling for 0 s shows the panel as built. Folded means that home has scale 0, while the
// settings button's opacity of 255 is the flag for closed; a tap that opens the panel changes it
// to 254.
TEST_F(SettingPanelTest, SitsInTheTreatmentSceneRaisedBy250WithItsButtonsFolded) {
    ASSERT_NE(openTreatment(0), nullptr);
    EXPECT_FLOAT_EQ(panel->getPositionY(), 250.0f);
    EXPECT_EQ(panel->getLocalZOrder(), 500);
    EXPECT_EQ(panel->settingsButton->getOpacity(), 255);
    EXPECT_EQ(panel->homeButton->getScale(), 0.0f);
    EXPECT_EQ(panel->soundButton->getImageName(), "SettingItem3.png");
    EXPECT_TRUE(panel->nextButton->isFlippedX());
    EXPECT_GT(onScreen(panel->nextButton).x, 768.0f);  // parked off-screen right
}

// The flag is cleared before the scene opens, because the panel has to pick the button's image
// from it while it is being built.
TEST_F(SettingPanelTest, SoundButtonShowsSoundOffWhenItWasOff) {
    isBG_Sound = false;
    openTreatment(0);
    EXPECT_EQ(panel->soundButton->getImageName(), "SettingItem4.png");
}

// One or two taps on the settings button against the clock. Opacity 254 afterwards means the panel
// is open and 255 closed, so an ignored tap and a pair of accepted taps both end at 255; the pop
// count tells them apart.
struct LockCase {
    const char* name;
    double firstTap;   ///< game time of the first tap on the settings button
    double secondTap;  ///< and of the second (< 0: none)
    uint8_t opacity;   ///< the settings button's state flag afterwards
    size_t pops;       ///< "bubble pop.mp3" plays, one per tap the panel took
};

class SettingPanelLocks : public SettingPanelTest, public ::testing::WithParamInterface<LockCase> {};

// 1.5 s after the scene opened and 1.2 s after every button tap, the panel ignores taps.
TEST_P(SettingPanelLocks, TapsWhileTheLockSpriteRunsAreIgnored) {
    const LockCase& c = GetParam();
    openTreatment(0);
    // Times are absolute game time, not waits. A first tap at 1.6 is taken and locks the panel
    // until 2.8, so a second at 2.7 is dropped (254, one pop), while one at 2.9 folds the panel
    // again (255, two pops).
    advanceTo(c.firstTap);
    tapButton(panel->settingsButton);
    if (c.secondTap >= 0) {
        advanceTo(c.secondTap);
        tapButton(panel->settingsButton);
    }
    EXPECT_EQ(panel->settingsButton->getOpacity(), c.opacity);
    EXPECT_EQ(audio->timesPlayed("bubble pop.mp3"), c.pops);
}

INSTANTIATE_TEST_SUITE_P(
    Timings, SettingPanelLocks,
    ::testing::Values(LockCase{"BeforeTheFirstLockEnds", 1.4, -1, 255, 0},
                      LockCase{"AfterTheFirstLockEnds", 1.6, -1, 254, 1},
                      LockCase{"SecondTapInsideTheButtonLock", 1.6, 2.7, 254, 1},
                      LockCase{"SecondTapAfterTheButtonLock", 1.6, 2.9, 255, 2}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(SettingPanelTest, OpenUnfoldsHomeAndSoundToTheRightAndCloseFoldsThemBack) {
    openTreatment();
    // Position and width are read before the tap, as the unfolded places are measured from the
    // settings button at rest: home 1.15 button widths to its right, sound 2.3.
    const engine::Vec2 at = panel->settingsButton->getPosition();
    const float w = panel->settingsButton->getBoundingBox().size.width;
    unfold();
    EXPECT_NEAR(panel->homeButton->getPositionX(), at.x + 1.15f * w, 1e-3);
    EXPECT_NEAR(panel->soundButton->getPositionX(), at.x + 2.3f * w, 1e-3);
    EXPECT_FLOAT_EQ(panel->soundButton->getScale(), DesignScale());

    tapButton(panel->settingsButton);
    // Half a second covers the whole fold; the extra frame lets its last step land before the
    // exact comparisons.
    advance(0.5 + kFrame);
    EXPECT_EQ(panel->settingsButton->getOpacity(), 255);
    EXPECT_EQ(panel->homeButton->getPosition(), DesignPoint(65, 700));
    EXPECT_EQ(panel->soundButton->getScale(), 0.0f);
}

// The unfold eases back out: home and sound go about 10 % past their places
// and come back. Sampled frame by frame against the curve, grown and moved together.
TEST_F(SettingPanelTest, UnfoldOvershootsItsPlacesAndComesBack) {
    openTreatment();
    const engine::Vec2 at = panel->settingsButton->getPosition();
    const float w = panel->settingsButton->getBoundingBox().size.width;
    struct Button {
        const char* name;
        engine::Sprite* sprite;
        float distance;
        int frames;  // of the unfold
    };
    // Home takes 15 frames (0.25 s) and sound 30 frames (0.5 s) for twice the distance, so home is
    // already at rest during the second half of the loop.
    const Button buttons[] = {{"home", panel->homeButton, 1.15f * w, 15}, {"sound", panel->soundButton, 2.3f * w, 30}};
    tapButton(panel->settingsButton);
    float furthest[2] = {0, 0};
    for (int frame = 1; frame <= 30; ++frame) {
        frames(1);
        for (int b = 0; b < 2; ++b) {
            const Button& button = buttons[b];
            // The clamp holds a finished button at t = 1, where the curve gives exactly 1. From
            // frame 16 on, home is therefore expected to stay in place at its design scale.
            const float t = std::min(1.0f, static_cast<float>(frame) / static_cast<float>(button.frames));
            const float eased = engine::easing::apply(engine::easing::Curve::BackOut, t);
            SCOPED_TRACE(std::string(button.name) + " at frame " + std::to_string(frame));
            EXPECT_NEAR(button.sprite->getPositionX(), at.x + eased * button.distance, 1e-2);
            EXPECT_NEAR(button.sprite->getScale(), eased * DesignScale(), 1e-4);
            furthest[b] = std::max(furthest[b], button.sprite->getPositionX() - at.x);
        }
    }
    for (int b = 0; b < 2; ++b) {
        // The peak is taken from whole frames and can fall slightly short of the curve's true
        // maximum, hence the 0.01 tolerance. The end position below has to match far more closely,
        // since the overshoot must be gone by then.
        EXPECT_NEAR(furthest[b] / buttons[b].distance, 1.10, 0.01) << buttons[b].name;
        EXPECT_FLOAT_EQ(buttons[b].sprite->getPositionX(), at.x + buttons[b].distance) << buttons[b].name;
    }
}

TEST_F(SettingPanelTest, HideAndShowLeaveTheNextButtonAlone) {
    openTreatment();
    panel->HideSettingPanel();
    for (auto* b : {panel->settingsButton, panel->homeButton, panel->soundButton}) EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(panel->nextButton->isVisible());
    panel->ShowSettingPanel();
    for (auto* b : {panel->settingsButton, panel->homeButton, panel->soundButton}) EXPECT_TRUE(b->isVisible());
}

TEST_F(SettingPanelTest, HomePausesEverythingAndOpensThePopup) {
    openTreatment();
    // Clearing both recorders drops what opening the scene produced, so the lists below hold just
    // the unfold and the home tap.
    host->clearCalls();
    audio->clearEvents();
    auto* exit = openPopup();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(open_check, 1);
    EXPECT_TRUE(engine::director().isPaused());
    using K = engine::AudioEvent::Kind;
    std::vector<K> kinds;
    for (const auto& e : audio->events())
        if (e.kind != K::PlayEffect) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::PauseAllEffects, K::PauseMusic}));
    EXPECT_EQ(exit->getLocalZOrder(), 100);
    EXPECT_EQ(popupCalls(), (std::vector<std::string>{"showIconAd", "hideBanner", "showRectangleBanner"}));
    const auto rectangle = std::find_if(host->calls().begin(), host->calls().end(),
                                        [](const engine::HostCall& c) { return c.method == "showRectangleBanner"; });
    ASSERT_NE(rectangle, host->calls().end());
    EXPECT_EQ(rectangle->args, std::vector<engine::HostArg>{1});
}

TEST_F(SettingPanelTest, HomeLocksTheTreatmentSceneFor1point3Seconds) {
    openTreatment();
    unfold();
    engine::Node* scene = panel->getParent();
    // The scene may already run actions of its own, so the lock is checked as one more than the
    // count just before the tap, not as a fixed number.
    const size_t before = scene->getNumberOfRunningActions();
    tapButton(panel->homeButton);
    EXPECT_EQ(scene->getNumberOfRunningActions(), before + 1);
}

TEST_F(SettingPanelTest, PopupSwallowsTouchesAndTheBackKeyDoesNothingWhilePaused) {
    openTreatment();
    auto* exit = openPopup();
    ASSERT_NE(exit, nullptr);
    advance(5.0);  // paused: the panel's lock cannot run out
    // Unfolding and tapping home have already popped, so the count is taken here and compared
    // afterwards. Neither the tap on the settings button below the popup nor the back key may add
    // to it.
    const size_t pops = audio->timesPlayed("bubble pop.mp3");
    tapButton(panel->settingsButton);
    releaseKey(engine::KeyCode::Back);
    EXPECT_EQ(audio->timesPlayed("bubble pop.mp3"), pops);
    EXPECT_TRUE(stage.requests.empty());
}

TEST_F(SettingPanelTest, NoResumesTheTreatmentAndParksThePopup) {
    openTreatment();
    auto* exit = openPopup();
    ASSERT_NE(exit, nullptr);
    // The calls made when the popup opened are dropped, so the list below holds only what No does:
    // the top banner comes back, the rectangle is hidden and the icon ad is shown again.
    host->clearCalls();
    tapButton(exit->noButton);
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(engine::director().isPaused());
    EXPECT_EQ(audio->events(engine::AudioEvent::Kind::ResumeAllEffects).size(), 1u);
    EXPECT_EQ(audio->events(engine::AudioEvent::Kind::ResumeMusic).size(), 1u);
    EXPECT_EQ(popupCalls(), (std::vector<std::string>{"bannerAdTop", "rectangleBannerHide", "showIconAd"}));
    // The popup is put away by moving its parts far off screen instead of removing it, so each
    // part is checked; one left behind could still be seen or tapped.
    for (const engine::Node* n : {static_cast<const engine::Node*>(exit->dimButton),
                                  static_cast<const engine::Node*>(exit->yesButton),
                                  static_cast<const engine::Node*>(exit->noButton),
                                  static_cast<const engine::Node*>(exit->moreButton),
                                  static_cast<const engine::Node*>(exit->warningSprite)})
        EXPECT_EQ(n->getPosition(), engine::Vec2(10000, 10000)) << n->getName();
    EXPECT_EQ(popup(), exit);  // still in the panel

    // The home tap's lock runs out once the game runs again, and the panel works.
    advance(1.3);
    // openPopup left the panel unfolded (254), so an accepted tap folds it and brings the flag
    // back to 255. Were the lock still running, the flag would stay at 254.
    tapButton(panel->settingsButton);
    EXPECT_EQ(panel->settingsButton->getOpacity(), 255);
}

TEST_F(SettingPanelTest, YesLeavesForANewWaitingRoomWithoutATransition) {
    openTreatment();
    auto* exit = openPopup();
    ASSERT_NE(exit, nullptr);
    host->clearCalls();
    audio->clearEvents();
    tapButton(exit->yesButton);
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(engine::director().isPaused());
    using K = engine::AudioEvent::Kind;
    std::vector<K> kinds;
    for (const auto& e : audio->events()) kinds.push_back(e.kind);
    // Effects are stopped before the resume, and nothing else is recorded: an extra event, such as
    // a tap sound from the Yes button, would fail this comparison.
    EXPECT_EQ(kinds, (std::vector<K>{K::StopAllEffects, K::ResumeAllEffects, K::ResumeMusic}));
    const std::vector<std::string> calls = popupCalls();
    // Then the new waiting room's own calls.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
              (std::vector<std::string>{"interstitialAd", "rectangleBannerHide"}));
    ASSERT_EQ(stage.requests.size(), 1u);
    EXPECT_EQ(stage.requests[0].name, "LevelScreen");
    EXPECT_FALSE(stage.requests[0].fade);
    // The request replaces the scene at the next frame, so the running scene can be checked only
    // after one more frame. From then on the panel and the popup belong to the scene that was
    // left.
    frames(1);
    EXPECT_EQ(engine::director().getRunningScene()->getName(), "LevelScreen");
}

TEST_F(SettingPanelTest, MoreThenNoRequestsTheMoreAppsPageAndTheTreatmentGoesOn) {
    openTreatment();
    auto* exit = openPopup();
    ASSERT_NE(exit, nullptr);
    tapButton(exit->moreButton);
    EXPECT_EQ(host->count("moreApps"), 1u);
    // More leaves the popup up and the game paused; it takes the No tap to get the treatment going
    // again.
    EXPECT_EQ(open_check, 1);
    EXPECT_TRUE(engine::director().isPaused());
    tapButton(exit->noButton);
    EXPECT_FALSE(engine::director().isPaused());
}

TEST_F(SettingPanelTest, HomeWhileAPopupIsOpenOnlyPulsesAndLocks) {
    openTreatment();
    unfold();
    // The flag is set by hand, so no popup exists and the game still runs. Home has to go by
    // open_check, not by looking for a popup among the panel's children.
    open_check = 1;
    tapButton(panel->homeButton);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(engine::director().isPaused());
    EXPECT_TRUE(audio->events(engine::AudioEvent::Kind::PauseMusic).empty());
    EXPECT_EQ(audio->timesPlayed("bubble pop.mp3"), 2u);
    // Unfolding ended before the home tap, so the single action left on the button is its pulse,
    // and the one on the lock sprite is the new lock.
    EXPECT_EQ(panel->homeButton->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(panel->lockSprite->getNumberOfRunningActions(), 1u);
}

// Sound off in the treatment, then back to the waiting room: its pan leaves the music silent.
TEST_F(SettingPanelTest, SoundOffSurvivesTheReturnToTheWaitingRoom) {
    openTreatment();
    unfold();
    audio->clearEvents();
    tapButton(panel->soundButton);
    EXPECT_FALSE(isBG_Sound);
    EXPECT_EQ(volumeCalls(), (std::vector<std::string>{"effects 0", "music 0"}));
    EXPECT_EQ(panel->soundButton->getImageName(), "SettingItem4.png");
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);

    // The sound tap locked the panel, and the back key obeys the same lock, so it would do nothing
    // without this wait.
    advance(1.3);
    releaseKey(engine::KeyCode::Back);
    ASSERT_EQ(stage.requests.back().name, "LevelScreen");
    advance(1.0 + 1.0 + 2.0 + 0.2);  // fade, the return delay, the pan
    EXPECT_EQ(engine::director().getRunningScene()->getName(), "LevelScreen");
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
    // Effects still start, silently.
    EXPECT_GT(audio->effect(audio->lastEffectId())->id, 0u);
}

TEST_F(SettingPanelTest, SoundOnAgainRestoresBothLevels) {
    openTreatment();
    unfold();
    tapButton(panel->soundButton);
    // The second tap needs the first one's lock to end. The events are cleared after that, so the
    // list below shows the restoring calls alone: effects back to 1, then music to 0.4, not to
    // full volume.
    advance(1.3);
    audio->clearEvents();
    tapButton(panel->soundButton);
    EXPECT_TRUE(isBG_Sound);
    EXPECT_EQ(volumeCalls(), (std::vector<std::string>{"effects 1", "music 0.4"}));
    EXPECT_EQ(panel->soundButton->getImageName(), "SettingItem3.png");
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
}

// The time is game time since launch. 1.0 lies inside the 1.5 s opening lock and 2.0 past it, so
// the two cases at 2.0 differ in nothing but the treatment popup flag.
struct BackCase {
    const char* name;
    double at;
    bool treatmentPopupOpen;
    bool leaves;
};

class SettingPanelBackKey : public SettingPanelTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(SettingPanelBackKey, FadesToTheWaitingRoomUnlessLockedOrAPopupIsUp) {
    const BackCase& c = GetParam();
    openTreatment(0);
    advanceTo(c.at);
    isPlayAreaPopupOpen = c.treatmentPopupOpen;
    releaseKey(engine::KeyCode::Back);
    releaseKey(engine::KeyCode::Menu);
    if (!c.leaves) {
        EXPECT_TRUE(stage.requests.empty());
        // A refused back key has to leave the sound alone too: effects are stopped only when the
        // scene is really left.
        EXPECT_TRUE(audio->events(engine::AudioEvent::Kind::StopAllEffects).empty());
        return;
    }
    ASSERT_EQ(stage.requests.size(), 1u);
    EXPECT_EQ(stage.requests[0].name, "LevelScreen");
    EXPECT_TRUE(stage.requests[0].fade);
    EXPECT_FLOAT_EQ(stage.requests[0].duration, 1.0f);
    EXPECT_EQ(audio->events(engine::AudioEvent::Kind::StopAllEffects).size(), 1u);
    // The 2 s lock keeps a second back key from starting another change.
    releaseKey(engine::KeyCode::Back);
    EXPECT_EQ(stage.requests.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingPanelBackKey,
                         ::testing::Values(BackCase{"DuringTheFirstLock", 1.0, false, false},
                                           BackCase{"WhileATreatmentPopupIsOpen", 2.0, true, false},
                                           BackCase{"Free", 2.0, false, true}),
                         [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

TEST_F(SettingPanelTest, TreatmentPopupBlocksTheButtonsToo) {
    openTreatment();
    isPlayAreaPopupOpen = true;
    tapButton(panel->settingsButton);
    EXPECT_EQ(panel->settingsButton->getOpacity(), 255);
    EXPECT_EQ(audio->timesPlayed("bubble pop.mp3"), 0u);
}

TEST_F(SettingPanelTest, NextButtonOpensTheLevelLoadingScreenAtOnce) {
    openTreatment();
    // The button is parked off screen to the right, so the test moves it into view to make it
    // tappable.
    panel->nextButton->setPosition(DesignPoint(690, 700));
    tapButton(panel->nextButton);
    ASSERT_EQ(stage.requests.size(), 1u);
    EXPECT_EQ(stage.requests[0].name, "LoadingScreen");
    EXPECT_EQ(stage.requests[0].duration, 0.0f);  // a fade of no length: a plain replacement
    // Checked before the next frame, while the treatment scene that owns the panel is still the
    // running one.
    EXPECT_EQ(panel->lockSprite->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(engine::director().getRunningScene()->getName(), "LoadingScreen");
    EXPECT_FALSE(engine::director().isInTransition());
}

// --- praise vocal ------------------------------------------------------------

struct VocalCase {
    std::vector<int> draws;
    const char* file;
};

class PraiseVocalDraws : public ::testing::TestWithParam<VocalCase> {};

// Each step takes one fresh draw, and only when the steps before it chose nothing.
TEST_P(PraiseVocalDraws, ChoosesFromSuccessiveDraws) {
    // Static, so the lambda can use them without capturing anything. They outlive a test case and
    // are therefore set again at the start of each.
    static std::vector<int> queue;
    static size_t used;
    queue = GetParam().draws;
    used = 0;
    const char* file = choosePraiseVocal([] { return used < queue.size() ? queue[used++] : -1; });
    EXPECT_STREQ(file, GetParam().file);
    // A step that chose too early would leave draws unused. With {1, 2, 10}, 1 and 2 choose
    // nothing and 10 gives GOOD_JOB.mp3, so all three must be taken.
    EXPECT_EQ(used, queue.size());
}

INSTANTIATE_TEST_SUITE_P(Sequences, PraiseVocalDraws,
                         ::testing::Values(VocalCase{{9}, "amzing.mp3"},                    //
                                           VocalCase{{1, 8}, "amzing.mp3"},                 //
                                           VocalCase{{1, 2, 10}, "GOOD_JOB.mp3"},           //
                                           VocalCase{{1, 2, 1, 12}, "owsome.mp3"},          //
                                           VocalCase{{1, 2, 1, 1, 7}, "Well_Done.mp3"},     //
                                           VocalCase{{1, 2, 1, 1, 4}, "perfect.mp3"},       //
                                           VocalCase{{4, 6, 6, 9, 0}, "perfect.mp3"}));

TEST_F(SettingPanelTest, VocalOddsFromAFixedSeed) {
    openTreatment();
    // A fixed seed makes the draws, and so the counts, the same on each run.
    engine::random::seedC(20261222);
    constexpr int kRounds = 60000;
    for (int i = 0; i < kRounds; ++i) panel->play_vocal();
    // The five odds add up to 1, so every call plays one of these files. At 60000 rounds
    // amzing.mp3 is expected 30000 times, and the tolerance of 0.01 allows 600 either way.
    const std::map<std::string, double> odds{{"amzing.mp3", 1.0 / 2},  {"GOOD_JOB.mp3", 1.0 / 10},
                                             {"owsome.mp3", 1.0 / 15}, {"Well_Done.mp3", 1.0 / 6},
                                             {"perfect.mp3", 1.0 / 6}};
    for (const auto& [file, p] : odds)
        EXPECT_NEAR(static_cast<double>(audio->timesPlayed(file)) / kRounds, p, 0.01) << file;
}

TEST_F(SettingPanelTest, VocalCutsThePreviousOneShort) {
    openTreatment();
    audio->clearEvents();
    panel->play_vocal();
    // The first vocal too begins by stopping the one before (id 0: none yet).
    ASSERT_FALSE(audio->events().empty());
    EXPECT_EQ(audio->events().front().kind, engine::AudioEvent::Kind::StopEffect);
    EXPECT_EQ(audio->events().front().id, 0u);
    // The id is kept because the next call overwrites vocalId, and the test still has to ask
    // whether the first vocal was cut off.
    const unsigned first = panel->vocalId;
    EXPECT_TRUE(audio->isEffectPlaying(first));
    panel->play_vocal();
    EXPECT_FALSE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(panel->vocalId));
    EXPECT_NE(panel->vocalId, first);
}

}  // namespace
