/*
 * Turns text settings into answers for the engine's calls. Both set overloads end in the same
 * chain of keys, which fills the members that call reads, so a change shows from the next call on.
 * A method that is neither a query nor marked missing counts as found, with no text.
 */
#include "hosts/common/simulated_host.h"

namespace {

const char* yesNo(bool yes) { return yes ? "YES" : "NO"; }

std::optional<bool> parseYesNo(const std::string& value) {
    if (value == "YES") return true;
    if (value == "NO") return false;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> SimulatedHost::set(const std::string& key, const std::string& value) {
    if (key == "interstitial" || key == "icon") {
        const auto loaded = parseYesNo(value);
        if (!loaded) return key + " must be YES or NO, not \"" + value + "\"";
        (key == "interstitial" ? m_interstitialLoaded : m_iconLoaded) = *loaded;
        return std::nullopt;
    }
    if (key == "banner-height") {
        m_bannerHeight = value;
        return std::nullopt;
    }
    if (key == "missing") {
        if (value.empty()) return std::string("missing needs a method name");
        // Names gather here and are not taken out again: a missing method stays missing for the
        // life of the host.
        m_missing.insert(value);
        return std::nullopt;
    }
    return "unknown host setting \"" + key + "\" (interstitial, icon, banner-height, missing)";
}

std::optional<std::string> SimulatedHost::set(const std::string& keyEqualsValue) {
    const auto eq = keyEqualsValue.find('=');
    if (eq == std::string::npos) return "host setting \"" + keyEqualsValue + "\" is not KEY=VALUE";
    // Split at the first '=', so a value may hold one too: "missing=a=b" gives "missing" and
    // "a=b".
    return set(keyEqualsValue.substr(0, eq), keyEqualsValue.substr(eq + 1));
}

engine::HostResult SimulatedHost::call(const engine::HostCall& call) {
    // Checked first, so missing wins over a configured answer.
    if (m_missing.contains(call.method)) return {};
    engine::HostResult result{true, std::nullopt};
    if (call.method == "isLoadinterstitialAd") result.text = yesNo(m_interstitialLoaded);
    else if (call.method == "isIconLoaded") result.text = yesNo(m_iconLoaded);
    else if (call.method == "bannerHeight") result.text = m_bannerHeight;
    return result;
}
