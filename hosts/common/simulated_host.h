#pragma once
// A stand-in for the phone's host activity and ad SDK: it has every method the
// game calls and answers the three queries from settings that a script or a
// command line can change. Nothing is loaded by default and the banner is 0
// pixels high. A method marked missing fails its look-up.
#include <optional>
#include <set>
#include <string>

#include "engine/bridge/host_bridge.h"

class SimulatedHost : public engine::HostBridge {
public:
    /// Applies one setting: interstitial=YES|NO, icon=YES|NO, banner-height=TEXT or
    /// missing=METHOD. Returns an error message for an unknown key or value.
    std::optional<std::string> set(const std::string& key, const std::string& value);
    /// The same for a "KEY=VALUE" text.
    std::optional<std::string> set(const std::string& keyEqualsValue);

    engine::HostResult call(const engine::HostCall& call) override;

private:
    bool m_interstitialLoaded = false;
    bool m_iconLoaded = false;
    std::string m_bannerHeight = "0";
    std::set<std::string> m_missing;
};
