// The host stand-in follows the game's host calls: banners and the icon ad
// appear and go, pages and dialogs queue up, take every touch while they are
// up and close on a tap or the back key; the exit dialog quits only on Yes.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/desktop/host_stand_in.h"
#include "hosts/desktop/overlay_layout.h"

namespace {

using Modal = HostStandIn::Modal;
using engine::TouchPhase;

engine::HostCall call(const std::string& method, std::vector<engine::HostArg> args = {}) {
    return {"com/example/Host", method, "()V", std::move(args)};
}

void tapAt(HostStandIn& host, engine::Vec2 p) {
    host.touch(TouchPhase::Began, p);
    host.touch(TouchPhase::Ended, p);
}

engine::Vec2 centreOf(const engine::Rect& r) { return {r.getMidX(), r.getMidY()}; }

TEST(HostStandInTest, BannersAndIconFollowShowAndHide) {
    HostStandIn host;
    host.set("banner-height", "50");
    EXPECT_FALSE(host.bannerShown());
    host.call(call("bannerAdTop"));
    EXPECT_TRUE(host.bannerShown());
    EXPECT_FLOAT_EQ(host.bannerHeight(), 50);
    host.call(call("hideBanner"));
    EXPECT_FALSE(host.bannerShown());

    host.call(call("showRectangleBanner", {1}));
    EXPECT_TRUE(host.rectangleShown());
    host.call(call("rectangleBannerHide"));
    EXPECT_FALSE(host.rectangleShown());

    host.call(call("showIconAd", {37, 858, 86, 86}));
    ASSERT_TRUE(host.iconAd());
    EXPECT_EQ(*host.iconAd(), (engine::Rect{37, 858, 86, 86}));
    // The game hides the icon by showing an empty one.
    host.call(call("showIconAd", {0, 1024, 0, 0}));
    EXPECT_FALSE(host.iconAd());
}

TEST(HostStandInTest, BannerHeightIsReadAsTheGameReadsIt) {
    HostStandIn host;
    host.set("banner-height", " 72px");
    EXPECT_FLOAT_EQ(host.bannerHeight(), 72);
    host.set("banner-height", "abc");
    EXPECT_FLOAT_EQ(host.bannerHeight(), 0);
    host.set("banner-height", "50");
    host.set("missing", "bannerHeight");
    EXPECT_FLOAT_EQ(host.bannerHeight(), 0);
}

TEST(HostStandInTest, AnswersStayThoseOfTheSimulatedHost) {
    HostStandIn host;
    host.set("interstitial", "YES");
    EXPECT_EQ(host.call(call("isLoadinterstitialAd")).text, "YES");
    host.set("missing", "moreApps");
    EXPECT_FALSE(host.call(call("moreApps")).found);
    EXPECT_FALSE(host.modal());  // a method the host lacks shows nothing
}

TEST(HostStandInTest, PagesQueueAndEachTapClosesTheFrontOne) {
    HostStandIn host;
    host.call(call("AppOpenMethod"));
    host.call(call("Review_Popup"));
    EXPECT_EQ(host.modal(), Modal::AppOpen);
    // While a page is up, touches are the stand-in's.
    EXPECT_TRUE(host.touch(TouchPhase::Began, {10, 10}));
    EXPECT_TRUE(host.touch(TouchPhase::Moved, {20, 20}));
    EXPECT_EQ(host.modal(), Modal::AppOpen);
    EXPECT_TRUE(host.touch(TouchPhase::Ended, {20, 20}));
    EXPECT_EQ(host.modal(), Modal::RatingPrompt);
    EXPECT_TRUE(host.back());
    EXPECT_FALSE(host.modal());
    EXPECT_FALSE(host.back());
    EXPECT_FALSE(host.touch(TouchPhase::Began, {10, 10}));
}

// A release without its press (the finger came down before the page opened) closes nothing.
TEST(HostStandInTest, AReleaseWithoutPressClosesNothing) {
    HostStandIn host;
    host.call(call("interstitialAd"));
    EXPECT_TRUE(host.touch(TouchPhase::Ended, {10, 10}));
    EXPECT_EQ(host.modal(), Modal::Interstitial);
}

TEST(HostStandInTest, ExitDialogQuitsOnYesOnly) {
    HostStandIn host;
    int quits = 0;
    host.onQuit = [&] { ++quits; };
    host.call(call("AlertDialougeBox", {0}));
    ASSERT_EQ(host.modal(), Modal::ExitDialog);
    tapAt(host, {384, 900});  // beside the buttons: nothing
    EXPECT_EQ(host.modal(), Modal::ExitDialog);
    tapAt(host, centreOf(overlay_layout::kNoButton));
    EXPECT_FALSE(host.modal());
    EXPECT_EQ(quits, 0);
    host.call(call("AlertDialougeBox", {0}));
    tapAt(host, centreOf(overlay_layout::kYesButton));
    EXPECT_FALSE(host.modal());
    EXPECT_EQ(quits, 1);
}

// Full-screen pages put the phone's app in the background; dialogs over it do not.
TEST(HostStandInTest, OnlyFullScreenPagesCoverTheGame) {
    HostStandIn host;
    std::vector<bool> covered;
    host.onCovered = [&](bool c) { covered.push_back(c); };
    host.call(call("Review_Popup"));
    EXPECT_TRUE(covered.empty());
    host.back();
    host.call(call("interstitialAd"));
    host.call(call("moreApps"));
    host.back();
    host.back();
    EXPECT_EQ(covered, (std::vector<bool>{true, false}));
}

// A phone without advertising shows none of the ads, pages or the rating prompt; the
// exit dialog the player asked for with the back key is the one thing it still shows.
TEST(HostStandInTest, WithoutAdsOnlyTheExitDialogIsShown) {
    HostStandIn host(HostStandIn::Shows::ExitDialogOnly);
    host.set("banner-height", "50");
    host.call(call("bannerAdTop"));
    host.call(call("showRectangleBanner", {1}));
    host.call(call("showIconAd", {1, 2, 3, 4}));
    for (const char* page : {"interstitialAd", "AppOpenMethod", "moreApps", "showVideoSponsorAdsMethod", "Review_Popup"})
        host.call(call(page));
    EXPECT_FALSE(host.bannerShown());
    EXPECT_FALSE(host.rectangleShown());
    EXPECT_FALSE(host.iconAd());
    EXPECT_FALSE(host.modal());
    EXPECT_FALSE(host.touch(TouchPhase::Began, {384, 512}));

    host.call(call("AlertDialougeBox", {0}));
    EXPECT_EQ(host.modal(), Modal::ExitDialog);
    EXPECT_TRUE(host.back());
    EXPECT_FALSE(host.modal());
}

}  // namespace
