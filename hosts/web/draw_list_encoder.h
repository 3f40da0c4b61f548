#pragma once
// Flattens a frame's draw list into numbers the page's painter reads straight
// from the module's memory: a header, then one fixed-size record per command,
// a composition's own commands following its record. Names and texts become
// ids into a table that only grows, so the page asks for each text once.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"

namespace web {

/// Field offsets of a record; the page's painter (page/painter.js) uses the same numbers.
namespace field {
enum : int {
    Kind = 0,       // 0 image, 1 text, 2 filled rectangle, 3 composition
    Transform = 1,  // a b c d tx ty: own space (origin bottom left) to the parent's space
    Source = 7,     // x y w h in the picture's pixels, origin top left
    Size = 11,      // w h: drawn size in own space
    Flips = 13,     // 1 flip x, 2 flip y
    Color = 14,     // r g b a: tint and opacity, 0..255
    Blend = 18,     // source and destination factors (engine::BlendFactor)
    Name = 20,      // image name or label text (string id)
    Font = 21,      // font name (string id)
    FontSize = 22,
    TextColor = 23,     // r g b
    Outline = 26,       // r g b a
    OutlineWidth = 30,
    Align = 31,         // horizontal + 3 * vertical (engine::TextAlign, engine::TextVAlign)
    Box = 32,           // w h: the label's box; a composition's buffer size
    Children = 34,      // a composition: how many records follow that belong to it (all levels)
    Count = 36
};
}  // namespace field

/// Header: fade to black (0..1), then the number of top-level commands.
constexpr int kHeaderSize = 2;

class DrawListEncoder {
public:
    /// Replaces the buffer with the list's encoding.
    void encode(const engine::DrawList& list);
    const std::vector<float>& buffer() const { return m_buffer; }
    /// The text of a string id ("" for an unknown id).
    const std::string& text(int id) const;

private:
    void encodeCommands(const std::vector<engine::DrawCommand>& commands);
    float idOf(const std::string& text);
    std::vector<float> m_buffer;
    std::unordered_map<std::string, int> m_ids;
    std::vector<std::string> m_texts{""};  // id 0 is the empty text
};

}  // namespace web
