#include "engine/util/decimal_text.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace engine {

std::optional<double> parseDecimalPortable(std::string_view text) {
    // What from_chars takes: an optional '-', digits with at most one point, an optional exponent;
    // or "inf", "infinity", "nan" in any case. Checked here so the stream reads nothing else.
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const std::string_view body = text.substr(i);
    std::string lower(body);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "inf" || lower == "infinity") return (i ? -1.0 : 1.0) * std::numeric_limits<double>::infinity();
    if (lower == "nan") return std::numeric_limits<double>::quiet_NaN();
    bool digits = false, point = false;
    size_t j = i;
    for (; j < text.size(); ++j) {
        const char c = text[j];
        if (c >= '0' && c <= '9') digits = true;
        else if (c == '.' && !point) point = true;
        else break;
    }
    if (!digits) return std::nullopt;
    if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
        size_t k = j + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        const size_t expDigits = k;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
        if (k > expDigits) j = k;
    }
    if (j != text.size()) return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail()) {
        // Out of range: the stream stops at the largest value or zero, as from_chars does not.
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseDecimal(std::string_view text) {
#if defined(__cpp_lib_to_chars)
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
#else
    return parseDecimalPortable(text);
#endif
}

}  // namespace engine
