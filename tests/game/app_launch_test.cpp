// Launch, background and foreground of the application object.
#include "engine/nodes/scene.h"
#include "tests/game/app_fixture.h"

namespace {

using Kind = engine::AudioEvent::Kind;

// The frame size must be set before launch, because launch copies it into the globals. Afterwards
// the window size reads 768 by 1024, while the globals still hold the device's 1080 by 1920.
TEST_F(AppShellTest, LaunchRecordsTheDeviceFrameThenFixesTheDesignSpace) {
    engine::director().setFrameSize({1080, 1920});
    // The application object is a temporary that is gone after this statement, so the checks below
    // read only shared state.
    EXPECT_TRUE(ClinicApplication().applicationDidFinishLaunching());

    EXPECT_EQ(ResolutionSize, (engine::Size{1080, 1920}));
    EXPECT_EQ(Device_Resosultion_Height, 1920.0f);
    EXPECT_TRUE(engine::director().hasView());
    EXPECT_FLOAT_EQ(engine::director().getAnimationInterval(), 1.0f / 60.0f);
    EXPECT_EQ(engine::director().getWinSize(), (engine::Size{768, 1024}));
    EXPECT_TRUE(analytics->started());
}

// Exactly two events are allowed, in this order: the looping music starts, then its volume goes to
// 0. An event for effects would break the count.
TEST_F(AppShellTest, LaunchStartsTheMusicSilentlyAndLeavesEffectsAlone) {
    ClinicApplication().applicationDidFinishLaunching();
    const auto& events = audio->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::PlayMusic);
    EXPECT_EQ(events[0].file, "Surgery_Level_Screen.mp3");
    EXPECT_TRUE(events[0].loop);
    EXPECT_EQ(events[1].kind, Kind::SetMusicVolume);
    EXPECT_EQ(events[1].volume, 0.0f);
}

TEST_F(AppShellTest, FirstSceneIsTheBrandedLoadingScreenWhateverTheStateHolds) {
    which_character = 2;
    WhichLevel = 3;
    isPlayAreaPopupOpen = true;
    ClinicApplication().applicationDidFinishLaunching();
    // One pass of the main loop comes before the running scene is queried.
    engine::director().mainLoop();
    ASSERT_NE(engine::director().getRunningScene(), nullptr);
    EXPECT_EQ(engine::director().getRunningScene()->getName(), "LodingScreen_PortraitQuillbay");
}

TEST_F(AppShellTest, BackgroundStopsFramesAndForegroundRestartsThemWithoutTouchingSound) {
    ClinicApplication app;
    app.applicationDidFinishLaunching();
    engine::director().mainLoop();
    // Drops the events of the launch, so the empty list below speaks for the background and
    // foreground steps alone.
    audio->clearEvents();

    app.applicationDidEnterBackground();
    // Ten loop passes must leave this count unchanged; after the return, one pass adds exactly one
    // frame.
    const uint64_t frames = engine::director().frames();
    for (int i = 0; i < 10; ++i) engine::director().mainLoop();
    EXPECT_EQ(engine::director().frames(), frames);

    app.applicationWillEnterForeground();
    engine::director().mainLoop();
    EXPECT_EQ(engine::director().frames(), frames + 1);
    EXPECT_TRUE(audio->events().empty());
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
}

}  // namespace
