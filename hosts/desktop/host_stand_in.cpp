/*
 * Acts out the host's ads, pages and dialogs on top of the simulated answers. A call goes to
 * SimulatedHost first and, if found, may change a banner or icon or queue a page. Only the front
 * of m_modals is up: touch and back act on it, and closing it brings up the next. onCovered tells
 * the listener when a full-screen page starts or stops hiding the game.
 */
#include "hosts/desktop/host_stand_in.h"

#include <cstdlib>
#include <variant>

#include "hosts/desktop/overlay_layout.h"

namespace {

// An absent argument or one of another type counts as 0, and floats lose their fraction. An icon
// call without sizes thus ends as no icon in iconAd.
int intArg(const engine::HostCall& call, size_t i) {
    if (i >= call.args.size()) return 0;
    if (const int* v = std::get_if<int>(&call.args[i])) return *v;
    if (const float* f = std::get_if<float>(&call.args[i])) return static_cast<int>(*f);
    return 0;
}

}  // namespace

bool isFullScreenPage(HostStandIn::Modal m) {
    return m != HostStandIn::Modal::RatingPrompt && m != HostStandIn::Modal::ExitDialog;
}

HostStandIn::HostStandIn(Shows shows) : m_shows(shows) {}

engine::HostResult HostStandIn::call(const engine::HostCall& call) {
    const engine::HostResult result = SimulatedHost::call(call);
    if (!result.found) return result;  // a missing method shows nothing either
    const std::string& m = call.method;
    if (m == "bannerAdTop") m_banner = true;
    else if (m == "hideBanner") m_banner = false;
    else if (m == "showRectangleBanner") m_rectangle = true;
    else if (m == "rectangleBannerHide") m_rectangle = false;
    else if (m == "showIconAd")
        m_icon = {static_cast<float>(intArg(call, 0)), static_cast<float>(intArg(call, 1)),
                  static_cast<float>(intArg(call, 2)), static_cast<float>(intArg(call, 3))};
    else if (m == "interstitialAd") open(Modal::Interstitial);
    else if (m == "AppOpenMethod") open(Modal::AppOpen);
    else if (m == "moreApps") open(Modal::MoreApps);
    else if (m == "showVideoSponsorAdsMethod") open(Modal::VideoSponsor);
    else if (m == "Review_Popup") open(Modal::RatingPrompt);
    else if (m == "AlertDialougeBox") open(Modal::ExitDialog);
    return result;
}

float HostStandIn::bannerHeight() {
    // Asked as the game asks, so a missing method or a text that is not a number gives 0.
    const engine::HostResult r = SimulatedHost::call({"", "bannerHeight", "()Ljava/lang/String;", {}});
    if (!r.found || !r.text) return 0;
    // strtol reads the leading digits: "50px" gives 50, "abc" 0, and "-5" is raised to 0.
    return static_cast<float>(std::max(0L, std::strtol(r.text->c_str(), nullptr, 10)));
}

std::optional<engine::Rect> HostStandIn::iconAd() const {
    if (!showsAds() || m_icon.size.width <= 0 || m_icon.size.height <= 0) return std::nullopt;
    return m_icon;
}

std::optional<HostStandIn::Modal> HostStandIn::modal() const {
    if (m_modals.empty()) return std::nullopt;
    return m_modals.front();
}

void HostStandIn::open(Modal m) {
    // Without ads the other pages are dropped, not queued for later.
    if (!showsAds() && m != Modal::ExitDialog) return;
    // A page queued behind a rating prompt does not cover the game yet; closeFront reports it when
    // it reaches the front.
    const bool wasCovered = !m_modals.empty() && isFullScreenPage(m_modals.front());
    m_modals.push_back(m);
    if (!wasCovered && isFullScreenPage(m_modals.front()) && onCovered) onCovered(true);
}

void HostStandIn::closeFront() {
    if (m_modals.empty()) return;
    const bool wasCovered = isFullScreenPage(m_modals.front());
    m_modals.pop_front();
    m_pressedInside = false;
    const bool covered = !m_modals.empty() && isFullScreenPage(m_modals.front());
    // One page following another changes nothing for the listener, so no call is made between
    // them.
    if (wasCovered != covered && onCovered) onCovered(covered);
}

// While anything is up each touch is taken, moves included, so none reaches the game underneath.
bool HostStandIn::touch(engine::TouchPhase phase, engine::Vec2 point) {
    const auto front = modal();
    if (!front) return false;
    if (phase == engine::TouchPhase::Began) {
        m_pressedInside = true;
        return true;
    }
    // closeFront clears the press, so with two fingers down the second release does not close the
    // next page as well.
    if (phase != engine::TouchPhase::Ended || !m_pressedInside) return true;
    m_pressedInside = false;
    // A tap anywhere closes the others; the exit dialog stays until a button is hit.
    if (*front != Modal::ExitDialog) {
        closeFront();
    } else if (overlay_layout::kYesButton.containsPoint(point)) {
        closeFront();
        if (onQuit) onQuit();
    } else if (overlay_layout::kNoButton.containsPoint(point)) {
        closeFront();
    }
    return true;
}

bool HostStandIn::back() {
    if (!modal()) return false;
    // On the exit dialog this amounts to No: it closes without calling onQuit.
    closeFront();
    return true;
}
