// The wrappers around the host's static methods and the text conversions.
#include <climits>
#include <functional>

#include "game/app/ad_sponsor.h"
#include "game/app/host_call.h"
#include "game/app/marblewing.h"
#include "game/app/reward_listener.h"
#include "tests/game/app_fixture.h"

namespace {

// Pairs show where reading starts and stops. Leading blanks, tabs and newlines are skipped and a
// sign counts only when a digit follows it directly, so "- 4" gives 0. Reading ends at the first
// character that is not a digit: "3.9" gives 3 and "0x1A" gives the 0 before the x. Text without a
// leading number gives 0, and a number too large for an int is held at INT_MAX instead of
// wrapping.
TEST(BannerHeightText, ReadsTheLeadingDecimalNumber) {
    const std::pair<const char*, int> cases[] = {
        {"50", 50},     {"  42", 42},  {"\t\n7", 7},   {"42px", 42},    {"3.9", 3}, {"+8", 8}, {"-5", -5},
        {"", 0},        {"px42", 0},   {"YES", 0},     {"- 4", 0},      {"0x1A", 0},
        {"99999999999", INT_MAX},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(parseLeadingInt(text), value) << '"' << text << '"';
}

// The comparison is exact: other letter case or a blank on either side counts as not loaded. The
// nullopt case is a host method that exists but returns no text, which differs from the missing
// methods in the next test.
TEST_F(AppShellTest, LoadedQueriesAnswerTrueOnlyForExactlyYes) {
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {"YES", true}, {"yes", false}, {"Yes", false}, {"YES ", false}, {" YES", false},
        {"NO", false}, {"", false},    {std::nullopt, false},
    };
    for (const auto& [text, loaded] : cases) {
        // Both answers are redefined on each pass, so the two queries are judged on the same text.
        answer("isLoadinterstitialAd", text);
        answer("isIconLoaded", text);
        EXPECT_EQ(Marblewing::isInterstitalADLoaded(), loaded) << text.value_or("(no text)");
        EXPECT_EQ(Marblewing::isIconADLoaded(), loaded) << text.value_or("(no text)");
    }
}

// The fixture's new host has no answers defined, so each look-up here fails. Queries fall back to
// false or 0 and commands return quietly. The three queries and three commands still show up as
// six recorded calls.
TEST_F(AppShellTest, WithoutTheMethodsCommandsDoNothingAndQueriesFail) {
    EXPECT_FALSE(Marblewing::isInterstitalADLoaded());
    EXPECT_FALSE(Marblewing::isIconADLoaded());
    EXPECT_EQ(Marblewing::getBannerHeight(), 0);
    Marblewing::showBannerAdsTop();
    Marblewing::hideIconAd();
    AdSponsor::RateGame();
    // Every look-up was tried once and failed quietly.
    EXPECT_EQ(host->calls().size(), 6u);
}

// One wrapper with the host call it must produce. The signature is in JNI form: "()V" takes
// nothing and returns nothing, "(I)V" takes one int. Wrappers that return a value or need an
// argument are put in a lambda so that each fits the same call type.
struct CallCase {
    const char* name;
    std::function<void()> call;
    const char* className;
    const char* method;
    const char* signature;
    std::vector<engine::HostArg> args;
};

TEST_F(AppShellTest, EachWrapperCallsItsHostMethod) {
    const CallCase cases[] = {
        {"showBannerAdsTop", Marblewing::showBannerAdsTop, kAdBridgeClass, "bannerAdTop", "()V", {}},
        {"hideBannerAds", Marblewing::hideBannerAds, kAdBridgeClass, "hideBanner", "()V", {}},
        {"getBannerHeight", [] { Marblewing::getBannerHeight(); }, kAdBridgeClass, "bannerHeight",
         "()Ljava/lang/String;", {}},
        {"showRectangleBanner", [] { Marblewing::showRectangleBanner(1); }, kAdBridgeClass, "showRectangleBanner",
         "(I)V", {1}},
        {"hideRectangleBanner", Marblewing::hideRectangleBanner, kAdBridgeClass, "rectangleBannerHide", "()V", {}},
        {"showInterstitialAds", Marblewing::showInterstitialAds, kAdBridgeClass, "interstitialAd", "()V", {}},
        {"isInterstitalADLoaded", [] { Marblewing::isInterstitalADLoaded(); }, kAdBridgeClass,
         "isLoadinterstitialAd", "()Ljava/lang/String;", {}},
        {"isIconADLoaded", [] { Marblewing::isIconADLoaded(); }, kAdBridgeClass, "isIconLoaded",
         "()Ljava/lang/String;", {}},
        {"showMoreApps", Marblewing::showMoreApps, kAdBridgeClass, "moreApps", "()V", {}},
        {"AppOpenMethod", AdSponsor::AppOpenMethod, kHostActivityClass, "AppOpenMethod", "()V", {}},
        {"showVideoSponsorAds", AdSponsor::showVideoSponsorAds, kHostActivityClass, "showVideoSponsorAdsMethod",
         "()V", {}},
        {"RateGame", AdSponsor::RateGame, kHostActivityClass, "Review_Popup", "()V", {}},
        {"showExitDialog", AdSponsor::showExitDialog, kHostActivityClass, "AlertDialougeBox", "(I)V", {0}},
    };
    for (const CallCase& c : cases) {
        // Clearing first makes entry 0 below belong to this wrapper alone.
        host->clearCalls();
        c.call();
        // This has to be an ASSERT: with no recorded call, reading entry 0 below would run past
        // the end.
        ASSERT_EQ(host->calls().size(), 1u) << c.name;
        const engine::HostCall& made = host->calls()[0];
        EXPECT_EQ(made.className, c.className) << c.name;
        EXPECT_EQ(made.method, c.method) << c.name;
        EXPECT_EQ(made.signature, c.signature) << c.name;
        EXPECT_EQ(made.args, c.args) << c.name;
    }
}

// Builds the expected list outside the macro, because the preprocessor would split a braced list
// at its commas.
std::vector<engine::HostArg> ints(int a, int b, int c, int d) { return {a, b, c, d}; }

// The wrapper takes a centre and a size in design units measured from the bottom, while the host
// wants left, top, width and height in device pixels measured from the top. Each axis has its own
// factor, so a square icon of 100 by 100 becomes 140 by 187.
TEST_F(AppShellTest, IconRectangleGoesToDevicePixelsFromTheTopLeft) {
    engine::director().setFrameSize({1080, 1920});  // kx = 1.40625, ky = 1.875
    engine::director().setDesignResolutionSize({768, 1024});

    Marblewing::showIconAd(80, 95, 100, 100);
    // left (80-50)*kx = 42.19, top (1024-145)*ky = 1648.1, width 140.6, height 187.5: all truncated.
    EXPECT_EQ(host->calls().back().args, ints(42, 1648, 140, 187));
    EXPECT_EQ(host->calls().back().method, "showIconAd");
    EXPECT_EQ(host->calls().back().signature, "(IIII)V");

    // Left of the screen edge: truncation goes toward zero, not down.
    Marblewing::showIconAd(10, 1000, 100, 100);
    // Left is (10-50)*1.40625 = -56.25 and top is (1024-1050)*1.875 = -48.75. Rounding down would
    // give -57 and -49.
    EXPECT_EQ(host->calls().back().args, ints(-56, -48, 140, 187));

    // Hiding sends an empty rectangle whose top equals the frame height, 1920, so it lies at the
    // bottom edge with no area.
    Marblewing::hideIconAd();
    EXPECT_EQ(host->calls().back().args, ints(0, 1920, 0, 0));
}

class CountingListener : public MarbleWingRewardListener {
public:
    void onRewardAdLoaded() override { ++loaded; }
    void onRewardAdFailedToLoad() override { ++failed; }
    void onUserEarnedReward() override { ++earned; }
    int loaded = 0, failed = 0, earned = 0;
};

// Calls the exported JNI entry points directly, as the Java side would. Environment and object are
// null, so the callbacks have to manage without either.
void fireAllCallbacks() {
    Java_com_sdk_marblewing_MarbleWingRewardedAdmob_MarbleWingOnRewardADLoaded(nullptr, nullptr);
    Java_com_sdk_marblewing_MarbleWingRewardedAdmob_MarbleWingOnRewardAdFailedToLoad(nullptr, nullptr);
    Java_com_sdk_marblewing_MarbleWingRewardedAdmob_MarbleWingOnUserEarnedReward(nullptr, nullptr);
}

TEST_F(AppShellTest, RewardCallbacksReachOnlyARegisteredListener) {
    fireAllCallbacks();  // nobody registered: nothing happens

    CountingListener listener;
    marbleWingRewardListener = &listener;
    fireAllCallbacks();
    EXPECT_EQ(listener.loaded, 1);
    EXPECT_EQ(listener.failed, 1);
    EXPECT_EQ(listener.earned, 1);

    // The global holds a plain pointer to a local object, so it must be cleared before the
    // listener goes out of scope. The callbacks fired afterwards must leave its count at 1.
    Marblewing::removeMarbleWingRewardListener();
    EXPECT_EQ(marbleWingRewardListener.load(), nullptr);
    fireAllCallbacks();
    EXPECT_EQ(listener.loaded, 1);
    // Registering, firing and removing are handled on the native side; none of them calls the
    // host.
    EXPECT_TRUE(host->calls().empty());
}

}  // namespace
