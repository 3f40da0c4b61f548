#pragma once
// Reading decimal numbers written in the C locale, the whole text and nothing
// else. std::from_chars does it where the C++ library has its floating-point
// form; older libraries (some WebAssembly toolchains) have only the integer
// one, and there the portable reading stands in.
#include <optional>
#include <string_view>

namespace engine {

/// A number such as "12", "-0.5" or "1e-3": no spaces, no leading '+', no hex.
std::optional<double> parseDecimal(std::string_view text);
/// The same, without std::from_chars (what parseDecimal uses where that is missing).
std::optional<double> parseDecimalPortable(std::string_view text);

}  // namespace engine
