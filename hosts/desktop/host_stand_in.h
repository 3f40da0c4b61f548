#pragma once
// The phone host's advertisements and dialogs, acted out in the desktop window.
// It answers like the headless runner's simulated host and also remembers what
// the host would now show: the top banner, the rectangle banner, the icon ad,
// and full-screen pages and dialogs, one at a time, until they are dismissed.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/input/event_dispatcher.h"
#include "engine/math/geometry.h"
#include "hosts/common/simulated_host.h"

class HostStandIn : public SimulatedHost {
public:
    enum class Modal { Interstitial, AppOpen, MoreApps, VideoSponsor, RatingPrompt, ExitDialog };

    /// What is acted out (the answers are the same either way): everything a phone host
    /// with advertising shows, or only what a phone without it shows of the game's calls,
    /// the exit dialog.
    enum class Shows { Everything, ExitDialogOnly };
    explicit HostStandIn(Shows shows = Shows::Everything);

    engine::HostResult call(const engine::HostCall& call) override;

    bool bannerShown() const { return showsAds() && m_banner; }
    /// The top banner's height in design units (the host's answer, in pixels of a 1024 high screen).
    float bannerHeight();
    bool rectangleShown() const { return showsAds() && m_rectangle; }
    /// The icon ad in screen pixels (origin top left), when one is shown.
    std::optional<engine::Rect> iconAd() const;
    /// The page or dialog in front, if any.
    std::optional<Modal> modal() const;

    /// A touch in design units (origin bottom left). True when the stand-in took it:
    /// while a page or dialog is up nothing reaches the game.
    bool touch(engine::TouchPhase phase, engine::Vec2 point);
    /// The back key; true when it closed a page or dialog.
    bool back();

    /// Called when the player answers Yes in the exit dialog.
    std::function<void()> onQuit;
    /// Called when a full-screen page covers the game and when the last one goes
    /// (the phone's app leaves the foreground meanwhile).
    std::function<void(bool covered)> onCovered;

private:
    bool showsAds() const { return m_shows == Shows::Everything; }
    void open(Modal m);
    void closeFront();
    Shows m_shows;
    bool m_banner = false;
    bool m_rectangle = false;
    engine::Rect m_icon;
    std::deque<Modal> m_modals;
    bool m_pressedInside = false;
};

/// Whether a page covers the game, as opposed to a dialog over it.
bool isFullScreenPage(HostStandIn::Modal m);
