#pragma once
// Static wrappers for the host activity: app-open ad, video sponsor page,
// rating prompt and the exit dialog. Without the host they do nothing.

class AdSponsor {
public:
    static void AppOpenMethod();
    static void showVideoSponsorAds();
    static void RateGame();
    /// The host's own exit dialog (asked for by the waiting room's back key).
    static void showExitDialog();
};
