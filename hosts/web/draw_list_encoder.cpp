/*
 * Turns a draw list into one flat float array, depth first, so that the page can walk it without
 * knowing any C++ type. Each frame rebuilds the array, but the string table lives as long as the
 * encoder, which keeps ids stable between frames. Callers encode first and then read the buffer;
 * its address may change with the next encode.
 */
#include "hosts/web/draw_list_encoder.h"

namespace web {

void DrawListEncoder::encode(const engine::DrawList& list) {
    m_buffer.clear();
    m_buffer.push_back(list.fadeToBlack);
    // Counts top-level commands only; nested ones are found through the Children field of their
    // composition.
    m_buffer.push_back(static_cast<float>(list.commands.size()));
    encodeCommands(list.commands);
}

// Zero, negative and too large ids all fall back to entry 0. The reference lasts only until a
// later encode adds a text, which may move the table.
const std::string& DrawListEncoder::text(int id) const {
    return id > 0 && id < static_cast<int>(m_texts.size()) ? m_texts[static_cast<size_t>(id)] : m_texts[0];
}

float DrawListEncoder::idOf(const std::string& text) {
    if (text.empty()) return 0;
    // The candidate id is the table's size before the push, so the first new text gets 1 and the
    // next 2. A known text keeps its old id and the table does not grow.
    auto [it, added] = m_ids.try_emplace(text, static_cast<int>(m_texts.size()));
    if (added) m_texts.push_back(text);
    return static_cast<float>(it->second);
}

void DrawListEncoder::encodeCommands(const std::vector<engine::DrawCommand>& commands) {
    using engine::DrawCommand;
    for (const DrawCommand& cmd : commands) {
        const size_t at = m_buffer.size();
        // The record starts zeroed, so fields that a command does not fill read as 0; a missing
        // name thus becomes id 0.
        m_buffer.resize(at + field::Count, 0.0f);
        float* r = &m_buffer[at];
        const auto kind = [&] {
            switch (cmd.kind) {
                case DrawCommand::Kind::Image: return 0;
                case DrawCommand::Kind::Text: return 1;
                case DrawCommand::Kind::FillRect: return 2;
                case DrawCommand::Kind::Composed: return 3;
            }
            // Reached only by a value outside the enumerators; it is encoded as a filled
            // rectangle.
            return 2;
        }();
        r[field::Kind] = static_cast<float>(kind);
        const engine::Affine& t = cmd.transform;
        const float affine[6] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
        for (int i = 0; i < 6; ++i) r[field::Transform + i] = affine[i];
        r[field::Source + 0] = cmd.source.origin.x;
        r[field::Source + 1] = cmd.source.origin.y;
        r[field::Source + 2] = cmd.source.size.width;
        r[field::Source + 3] = cmd.source.size.height;
        r[field::Size + 0] = cmd.size.width;
        r[field::Size + 1] = cmd.size.height;
        r[field::Flips] = static_cast<float>((cmd.flipX ? 1 : 0) | (cmd.flipY ? 2 : 0));
        r[field::Color + 0] = cmd.color.r;
        r[field::Color + 1] = cmd.color.g;
        r[field::Color + 2] = cmd.color.b;
        r[field::Color + 3] = cmd.color.a;
        r[field::Blend + 0] = static_cast<float>(static_cast<int>(cmd.blend.src));
        r[field::Blend + 1] = static_cast<float>(static_cast<int>(cmd.blend.dst));
        if (cmd.image) r[field::Name] = idOf(*cmd.image);
        // Runs after the image's name is set, so a command carrying both ends up with the text's
        // id in Name.
        if (cmd.text) {
            const engine::TextRun& run = *cmd.text;
            r[field::Name] = idOf(run.text);
            r[field::Font] = idOf(run.fontFile);
            r[field::FontSize] = run.fontSize;
            r[field::TextColor + 0] = run.color.r;
            r[field::TextColor + 1] = run.color.g;
            r[field::TextColor + 2] = run.color.b;
            r[field::Outline + 0] = run.outlineColor.r;
            r[field::Outline + 1] = run.outlineColor.g;
            r[field::Outline + 2] = run.outlineColor.b;
            r[field::Outline + 3] = run.outlineColor.a;
            r[field::OutlineWidth] = static_cast<float>(run.outlineWidth);
            // Two values share one float: horizontal 1 and vertical 2 give 7, which splits again
            // as 7 % 3 and 7 / 3.
            r[field::Align] = static_cast<float>(static_cast<int>(run.align) + 3 * static_cast<int>(run.valign));
            r[field::Box + 0] = run.box.width;
            r[field::Box + 1] = run.box.height;
        }
        if (cmd.kind == DrawCommand::Kind::Composed && cmd.composition) {
            r[field::Box + 0] = cmd.composition->size.width;
            r[field::Box + 1] = cmd.composition->size.height;
            encodeCommands(cmd.composition->commands);  // may reallocate: index, do not keep pointers
            // Known only once the nested commands are written. With the record at 2 and two plain
            // children, the buffer ends at 110, so (110 - 2) / 36 - 1 = 2. Deeper levels are
            // included, which lets a reader skip the whole composition.
            m_buffer[at + field::Children] = static_cast<float>((m_buffer.size() - at) / field::Count - 1);
        }
    }
}

}  // namespace web
