/*
 * Turns each ad command into a call on the bridge class and each query into a text call whose
 * answer is parsed here. Only the icon ad needs geometry: its design-space rectangle is converted
 * to device pixels before the call.
 */
#include "game/app/marblewing.h"

#include "engine/stage/engine.h"
#include "game/app/host_call.h"
#include "game/app/host_classes.h"
#include "game/app/reward_listener.h"

void Marblewing::showBannerAdsTop() { callHostVoid(kAdBridgeClass, "bannerAdTop", "()V"); }

void Marblewing::hideBannerAds() { callHostVoid(kAdBridgeClass, "hideBanner", "()V"); }

int Marblewing::getBannerHeight() {
    const auto text = callHostText(kAdBridgeClass, "bannerHeight", "()Ljava/lang/String;");
    // A missing answer and text without a leading number both end up as 0, while a negative number
    // passes through, so callers must check the range.
    return text ? parseLeadingInt(*text) : 0;
}

void Marblewing::showRectangleBanner(int position) {
    callHostVoid(kAdBridgeClass, "showRectangleBanner", "(I)V", {position});
}

void Marblewing::hideRectangleBanner() { callHostVoid(kAdBridgeClass, "rectangleBannerHide", "()V"); }

void Marblewing::showInterstitialAds() { callHostVoid(kAdBridgeClass, "interstitialAd", "()V"); }

bool Marblewing::isInterstitalADLoaded() {
    return isYes(callHostText(kAdBridgeClass, "isLoadinterstitialAd", "()Ljava/lang/String;"));
}

bool Marblewing::isIconADLoaded() {
    return isYes(callHostText(kAdBridgeClass, "isIconLoaded", "()Ljava/lang/String;"));
}

IconAdRect iconAdScreenRect(float x, float y, float w, float h) {
    // The host places ads in device pixels; the design space is stretched onto them.
    const engine::Size screen = engine::director().getFrameSize();
    // Each axis has its own factor, so a frame of another shape stretches the rectangle just as it
    // stretches the scene.
    const float kx = screen.width / 768.0f;
    const float ky = screen.height / 1024.0f;
    // The design y axis points up, so top is measured down from 1024 to the upper edge. On a 1536
    // x 2048 frame, a 200 x 100 ad centred on (384, 512) gives left 568, top 924, width 400,
    // height 200.
    return {static_cast<int>((x - w / 2.0f) * kx), static_cast<int>((1024.0f - (y + h / 2.0f)) * ky),
            static_cast<int>(w * kx), static_cast<int>(h * ky)};
}

void Marblewing::showIconAd(float x, float y, float w, float h) {
    const IconAdRect r = iconAdScreenRect(x, y, w, h);
    callHostVoid(kAdBridgeClass, "showIconAd", "(IIII)V", {r.left, r.top, r.width, r.height});
}

// Only width and height mark this rectangle as empty: its top comes out as the full frame height,
// not 0.
void Marblewing::hideIconAd() { showIconAd(0.0f, 0.0f, 0.0f, 0.0f); }

void Marblewing::showMoreApps() { callHostVoid(kAdBridgeClass, "moreApps", "()V"); }

// Clears just the registration; the listener object is not deleted.
void Marblewing::removeMarbleWingRewardListener() { marbleWingRewardListener = nullptr; }
