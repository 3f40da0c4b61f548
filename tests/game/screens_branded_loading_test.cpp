// The branded loading screen: the fill timeline with and without a ready
// interstitial, the persisted first-start key and the back key.
#include <filesystem>

#include "engine/storage/key_value_store.h"
#include "game/app/game_state.h"
#include "game/app/marblewing.h"
#include "game/screens/loding_screen_portrait_quillbay.h"
#include "screens_fixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
/// The title flip: the bar starts filling when it is over.
constexpr double kFlipEnd = 2.5;

class BrandedLoadingTest : public ScreensTest {
protected:
    LodingScreen_PortraitQuillbay* open() {
        start(LodingScreen_PortraitQuillbay::createScene());
        return screen<LodingScreen_PortraitQuillbay>();
    }
    /// Runs until the waiting room is asked for (or the time limit), checking at
    /// every frame that bar, label and tick count agree.
    void runToWaitingRoom(LodingScreen_PortraitQuillbay* loading, double limit) {
        while (stage.requests.empty() && engine::director().time() < limit) {
            frames(1);
            if (!stage.requests.empty()) break;
            ASSERT_EQ(loading->barFill->getPercentage(), static_cast<float>(loading->fillCount));
            if (loading->fillCount > 0) {
                ASSERT_EQ(loading->countLabel->getString(), std::to_string(loading->fillCount));
            }
        }
    }
    size_t polls() const { return host->count("isLoadinterstitialAd"); }
};

struct FillCase {
    const char* name;
    int readyAtPoll;  ///< 0: the host never has an interstitial
    double expectedEnd;
    size_t expectedPolls;
};

class BrandedFillTimeline : public BrandedLoadingTest, public ::testing::WithParamInterface<FillCase> {};

// Slow ticks every 0.6 s and polls every 1.0 s after the flip; a ready interstitial
// turns the rest of the ticks into 0.05 s ones and stops the polling for good.
TEST_P(BrandedFillTimeline, BarFillsByTicksAndHandsOverToTheWaitingRoom) {
    const FillCase& c = GetParam();
    int pollsSoFar = 0;
    host->define(kAdBridgeClass, "isLoadinterstitialAd", "()Ljava/lang/String;", [&](const engine::HostCall&) {
        ++pollsSoFar;
        return std::optional<std::string>(c.readyAtPoll != 0 && pollsSoFar >= c.readyAtPoll ? "YES" : "NO");
    });
    auto* loading = open();
    ASSERT_NE(loading, nullptr);

    advanceTo(kFlipEnd - 0.05);
    EXPECT_EQ(loading->fillCount, 0);
    EXPECT_EQ(loading->countLabel->getScale(), 0.0f);  // no number before the first tick

    runToWaitingRoom(loading, 70);
    ASSERT_EQ(stage.requests.size(), 1u);
    EXPECT_EQ(stage.requests[0].name, "LevelScreen");
    EXPECT_FALSE(stage.requests[0].fade);
    EXPECT_NEAR(stage.requests[0].time, c.expectedEnd, kFrame + 1e-6);
    EXPECT_EQ(loading->fillCount, 100);
    EXPECT_EQ(polls(), c.expectedPolls);
    EXPECT_EQ(host->count("AppOpenMethod"), 1u);
    EXPECT_FALSE(loading->countLabel->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Timelines, BrandedFillTimeline,
    ::testing::Values(
        // Ready at the first poll (1.0 s after the flip): one slow tick came first.
        FillCase{"ReadyAtFirstPoll", 1, kFlipEnd + 1.0 + 99 * 0.05, 1},
        // Ready at the second poll: three slow ticks (0.6, 1.2, 1.8 s) came first.
        FillCase{"ReadyAtSecondPoll", 2, kFlipEnd + 2.0 + 97 * 0.05, 2},
        // Never ready: 100 slow ticks. The last one comes in the frame of the 60th
        // poll, ahead of it (it was scheduled first), and ends the polling.
        FillCase{"NeverReady", 0, kFlipEnd + 60.0, 59}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(BrandedLoadingTest, SlowFillRunsOnWhenTheHostLacksTheQuery) {
    auto* loading = open();
    advanceTo(kFlipEnd + 6.0 + 1e-3);
    EXPECT_EQ(loading->fillCount, 10);
    EXPECT_TRUE(stage.requests.empty());
}

struct StartCase {
    const char* name;
    bool startedBefore;
};

class BrandedFirstStart : public BrandedLoadingTest, public ::testing::WithParamInterface<StartCase> {};

// The key survives in the store's file between two runs of the game.
TEST_P(BrandedFirstStart, KeyIsStoredOnceAndAllowsTheRatingPromptFromTheSecondStartOn) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("mmc-screens-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                      std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    if (GetParam().startedBefore) engine::KeyValueStore(dir).setBoolForKey(kFirstTimeRateUsKey, true);
    auto store = std::make_shared<engine::KeyValueStore>(dir);
    engine::Engine::current().setStore(store);
    answer("isLoadinterstitialAd", "YES");

    auto* loading = open();
    runToWaitingRoom(loading, 20);
    ASSERT_EQ(stage.requests.size(), 1u);

    EXPECT_EQ(RateUsManage, GetParam().startedBefore);
    EXPECT_TRUE(engine::KeyValueStore(dir).getBoolForKey(kFirstTimeRateUsKey, false));
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Starts, BrandedFirstStart,
                         ::testing::Values(StartCase{"FirstStart", false}, StartCase{"LaterStart", true}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

class BrandedBackKey : public BrandedLoadingTest, public ::testing::WithParamInterface<double> {};

TEST_P(BrandedBackKey, QuitsDuringTheFlipAndTheFill) {
    answer("isLoadinterstitialAd", "NO");
    open();
    advanceTo(GetParam());
    releaseKey(engine::KeyCode::Back);
    EXPECT_TRUE(engine::director().hasEnded());
}

INSTANTIATE_TEST_SUITE_P(Moments, BrandedBackKey, ::testing::Values(0.5, kFlipEnd + 0.1, kFlipEnd + 10.0));

// The room is built as the screen starts, so its pictures can be made ready, but
// it says nothing and changes nothing before the cut, where that very scene runs.
TEST_F(BrandedLoadingTest, WaitingRoomBuiltAheadReplacesItWithoutATransition) {
    answer("isLoadinterstitialAd", "YES");
    random_num = 3;
    auto* loading = open();
    engine::Scene* room = engine::director().getPreparedScene();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getName(), "LevelScreen");
    advanceTo(kFlipEnd);
    EXPECT_TRUE(analytics->events().empty());
    EXPECT_EQ(host->count("hideBanner"), 0u);
    EXPECT_EQ(random_num, 3);
    runToWaitingRoom(loading, 20);
    ASSERT_EQ(stage.requests.size(), 1u);
    EXPECT_EQ(analytics->events(), std::vector<std::string>{"LevelScreen"});
    EXPECT_EQ(host->count("hideBanner"), 1u);
    frames(1);
    EXPECT_EQ(engine::director().getRunningScene(), room);
    EXPECT_EQ(engine::director().getPreparedScene(), nullptr);
    EXPECT_EQ(random_num, 4) << "one seating on";
    EXPECT_FALSE(engine::director().isInTransition());
}

}  // namespace
