/*
 * Estimates text size from character and line counts alone, without a font.
 */
#include <algorithm>

#include "engine/assets/font_metrics.h"
#include "engine/util/utf8.h"

namespace engine {

Size estimateTextSize(float pixelSize, const std::string& text) {
    size_t widest = 0, run = 0, lines = 1;
    for (size_t i = 0; i < text.size();) {
        if (utf8::nextCodePoint(text, i) == '\n') {
            ++lines;
            run = 0;
        } else {
            widest = std::max(widest, ++run);
        }
    }
    // "ab\ncde" at 20 pixels has a widest line of 3 and 2 lines, giving 33 by 48.
    return {0.55f * pixelSize * static_cast<float>(widest), 1.2f * pixelSize * static_cast<float>(lines)};
}

}  // namespace engine
