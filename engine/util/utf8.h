#pragma once
// Reading UTF-8 text one code point at a time, for measuring and drawing labels.
#include <string>

namespace engine::utf8 {

/// The code point starting at s[i], advancing i past it. Stray bytes read as
/// themselves, so measuring and drawing a bad text agree on its glyphs.
inline char32_t nextCodePoint(const std::string& s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = c & (0x3F >> extra);
    while (extra-- > 0 && i < s.size()) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

}  // namespace engine::utf8
