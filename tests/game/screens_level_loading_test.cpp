// The level loading screen: the cyclic advance to the next patient, the one
// rating prompt, and its two buttons.
#include "game/app/marblewing.h"
#include "game/screens/loading_screen.h"
#include "screens_fixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class LevelLoadingTest : public ScreensTest {
protected:
    LoadingScreen* open() {
        start(LoadingScreen::createScene());
        return screen<LoadingScreen>();
    }
};

struct CycleCase {
    int from;
    int to;
    const char* scene;
};

class LevelLoadingCycle : public LevelLoadingTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(LevelLoadingCycle, AfterThreeSecondsFadesIntoTheNextPatient) {
    WhichLevel = GetParam().from;
    which_character = 2;
    open();
    advanceTo(3.0 - 2 * kFrame);
    EXPECT_TRUE(stage.requests.empty());
    advanceTo(3.0 + kFrame);
    ASSERT_EQ(stage.requests.size(), 1u);
    EXPECT_EQ(WhichLevel, GetParam().to);
    EXPECT_EQ(stage.requests[0].name, GetParam().scene);
    EXPECT_TRUE(stage.requests[0].fade);
    EXPECT_FLOAT_EQ(stage.requests[0].duration, 1.0f);
    EXPECT_EQ(which_character, 2);  // the waiting room's choice is kept
}

INSTANTIATE_TEST_SUITE_P(Patients, LevelLoadingCycle,
                         ::testing::Values(CycleCase{1, 2, "Phase_2_boy"}, CycleCase{2, 3, "Phase3_girlinjury"},
                                           CycleCase{3, 4, "Phase_4_girl_2"}, CycleCase{4, 1, "phase_1_boy_1"}));

class LevelLoadingRating : public LevelLoadingTest, public ::testing::WithParamInterface<bool> {};

// Never in the first run of the game; later, once per screen, 0.7 s after it opened.
TEST_P(LevelLoadingRating, AsksForTheRatingPromptAtMostOnce) {
    const bool startedBefore = GetParam();
    RateUsManage = startedBefore;
    size_t prompts = 0;
    double promptTime = -1;
    host->define(kHostActivityClass, "Review_Popup", "()V", [&](const engine::HostCall&) {
        if (prompts++ == 0) promptTime = engine::director().time();
        return std::nullopt;
    });
    WhichLevel = 1;
    open();
    advanceTo(3.9);  // through the scene change and into the fade, while the screen still runs
    EXPECT_EQ(prompts, startedBefore ? 1u : 0u);
    if (startedBefore) {
        EXPECT_NEAR(promptTime, 0.7, kFrame + 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, LevelLoadingRating, ::testing::Bool());

TEST_F(LevelLoadingTest, OpensWithAnInterstitialAndTheBannerHidden) {
    open();
    EXPECT_EQ(analytics->events(), std::vector<std::string>{"LoadingScreen"});
    EXPECT_EQ(host->count("hideBanner"), 1u);
    EXPECT_EQ(host->count("interstitialAd"), 1u);
}

TEST_F(LevelLoadingTest, VideoTapOpensTheSponsorPageWithoutHoldingUpTheSceneChange) {
    WhichLevel = 2;
    auto* loading = open();
    advance(1.0);
    tap(onScreen(loading->videoButton));
    EXPECT_EQ(analytics->events().back(), "LevelScreenYoutubeClick");
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"chat.mp3"});
    EXPECT_EQ(host->count("showVideoSponsorAdsMethod"), 1u);
    advanceTo(3.0 + kFrame);
    ASSERT_EQ(stage.requests.size(), 1u);
    EXPECT_NEAR(stage.requests[0].time, 3.0, kFrame + 1e-6);
}

// A tap on both buttons opens the more-apps page and then the sponsor page.
TEST_F(LevelLoadingTest, MoreAppsTapGoesOnToTheVideoButtonBelowIt) {
    auto* loading = open();
    loading->moreAppsButton->setPosition(loading->videoButton->getPosition());
    tap(onScreen(loading->videoButton));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Button_tap.mp3", "chat.mp3"}));
    EXPECT_EQ(host->count("moreApps"), 1u);
    EXPECT_EQ(host->count("showVideoSponsorAdsMethod"), 1u);
}

}  // namespace
