#pragma once
// A host for tests and the headless runner: it records every call and has
// exactly the methods it is given. A method is addressed by class, name and
// signature; calls to any other method fail the look-up, as on a host
// without it.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/bridge/host_bridge.h"

namespace engine {

class ScriptedHost : public HostBridge {
public:
    /// What a method does when called: its text result (nothing for void methods).
    using Method = std::function<std::optional<std::string>(const HostCall&)>;

    /// Gives the host a method.
    void define(const std::string& className, const std::string& method, const std::string& signature, Method fn) {
        m_methods[{className, method, signature}] = std::move(fn);
    }
    /// Gives the host a method that always answers the same text (or nothing, for void methods).
    void defineAnswer(const std::string& className, const std::string& method, const std::string& signature,
                      std::optional<std::string> answer = std::nullopt) {
        define(className, method, signature, [answer](const HostCall&) { return answer; });
    }
    void remove(const std::string& className, const std::string& method, const std::string& signature) {
        m_methods.erase({className, method, signature});
    }

    HostResult call(const HostCall& c) override {
        m_calls.push_back(c);
        const auto it = m_methods.find({c.className, c.method, c.signature});
        if (it == m_methods.end()) return {};
        return {true, it->second ? it->second(c) : std::nullopt};
    }

    /// Every call made, found or not, in order.
    const std::vector<HostCall>& calls() const { return m_calls; }
    /// How many calls named this method (any class and signature).
    size_t count(const std::string& method) const {
        size_t n = 0;
        for (const auto& c : m_calls) n += c.method == method;
        return n;
    }
    void clearCalls() { m_calls.clear(); }

private:
    std::map<std::tuple<std::string, std::string, std::string>, Method> m_methods;
    std::vector<HostCall> m_calls;
};

}  // namespace engine
