/*
 * Keeps the text and its style in one TextRun, sizes the node from it and emits it as a draw
 * command. Changes that can alter the measured size go through remeasure; text colour and
 * alignment do not need to.
 */
#include "engine/nodes/label.h"

#include "engine/stage/engine.h"

namespace engine {

std::shared_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                            Size dimensions, TextAlign align, TextVAlign valign) {
    auto l = std::make_shared<Label>();
    l->setAnchorPoint({0.5f, 0.5f});
    l->m_run.text = text;
    l->m_run.fontFile = fontFile;
    l->m_run.fontSize = size;
    l->m_run.align = align;
    l->m_run.valign = valign;
    l->m_dimensions = dimensions;
    l->remeasure();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == m_run.text) return;
    m_run.text = text;
    remeasure();
}

void Label::setTextColor(Color4B c) {
    // The alpha of the given colour is dropped.
    m_run.color = {c.r, c.g, c.b};
}

void Label::enableOutline(Color4B color, int width) {
    m_run.outlineColor = color;
    m_run.outlineWidth = width;
    remeasure();
}

void Label::setAlignment(TextAlign h, TextVAlign v) {
    m_run.align = h;
    m_run.valign = v;
}

void Label::remeasure() {
    Size s = m_dimensions;
    // The fixed box holds only if both sides are positive; 200 by 0 is measured like 0 by 0.
    if (s.width <= 0 || s.height <= 0) {
        s = Engine::current().measureText(m_run.fontFile, m_run.fontSize, m_run.text);
        // The outline adds its width on both sides, so a width of 2 makes the box 4 wider and 4
        // higher. A fixed box does not grow.
        s.width += 2.0f * static_cast<float>(m_run.outlineWidth);
        s.height += 2.0f * static_cast<float>(m_run.outlineWidth);
    }
    m_run.box = s;
    setContentSize(s);
}

void Label::draw(DrawList& out, const Affine& world, uint8_t opacity) {
    if (opacity == 0 || m_run.text.empty()) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.transform = world;
    cmd.size = getContentSize();
    // The command points at this label's run, so the label must outlive the command's use.
    cmd.text = &m_run;
    const Color3B c = getColor();
    cmd.color = {c.r, c.g, c.b, opacity};
    out.commands.push_back(std::move(cmd));
}

}  // namespace engine
