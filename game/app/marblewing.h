#pragma once
// Static wrappers for the ad SDK's bridge class on the host: banners,
// rectangle banner, interstitials, icon ads and the more-apps page. No state.
// Without the host (or a method) the commands do nothing, the queries answer
// false and the banner height is 0.

class Marblewing {
public:
    static void showBannerAdsTop();
    static void hideBannerAds();
    /// The top banner's height in device pixels.
    static int getBannerHeight();
    static void showRectangleBanner(int position);
    static void hideRectangleBanner();
    static void showInterstitialAds();
    static bool isInterstitalADLoaded();
    static bool isIconADLoaded();
    /// Shows the icon ad in a w x h rectangle centred on design point (x, y).
    static void showIconAd(float x, float y, float w, float h);
    /// The host hides the icon ad when asked to show it in an empty rectangle.
    static void hideIconAd();
    static void showMoreApps();
    static void removeMarbleWingRewardListener();
};

/// The icon ad's rectangle in the screen's pixel frame (origin top left).
struct IconAdRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const IconAdRect&) const = default;
};

/// A w x h rectangle centred on design point (x, y), in device pixels with the
/// origin at the top left, each value truncated toward zero.
IconAdRect iconAdScreenRect(float x, float y, float w, float h);
