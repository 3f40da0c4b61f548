#pragma once
// The bridge to the host's static methods. A call names a class, a method and
// a signature; the host either has that method (and answers) or the look-up
// fails. The default host has no methods at all.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using HostArg = std::variant<int, float, std::string>;

struct HostCall {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<HostArg> args;
};

/// Outcome of a call: found or not, and the text it returned (for methods returning a string).
struct HostResult {
    bool found = false;
    std::optional<std::string> text;
};

class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual HostResult call(const HostCall& call) = 0;
};

/// A host without any of the methods: every look-up fails.
class AbsentHost : public HostBridge {
public:
    HostResult call(const HostCall&) override { return {}; }
};

}  // namespace engine
