#pragma once
// The two host classes the game calls into: the ad SDK's bridge class and the
// host activity. Every host call names one of them.

/// Banners, interstitials, icon ads and the more-apps page.
inline constexpr const char* kAdBridgeClass = "com/sdk/marblewing/MarbleWingBridge";
/// App-open ad, video sponsor page, rating prompt and exit dialog.
inline constexpr const char* kHostActivityClass = "com/molarmeadow/clinic/ClinicActivity";
