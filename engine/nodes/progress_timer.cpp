/*
 * Draws part of a sprite's image as a bar. The sprite serves only as a source of image, texture
 * rectangle, colour and blend mode; it is not added as a child here, and its own transform and
 * opacity do not affect the bar. Drawing works out the shown rectangle from the percentage and
 * emits at most one image command.
 */
#include "engine/nodes/progress_timer.h"

#include <algorithm>

namespace engine {

std::shared_ptr<ProgressTimer> ProgressTimer::create(std::shared_ptr<Sprite> sprite) {
    auto p = std::make_shared<ProgressTimer>();
    p->setAnchorPoint({0.5f, 0.5f});
    if (sprite) p->setContentSize(sprite->getContentSize());
    p->m_sprite = std::move(sprite);
    return p;
}

void ProgressTimer::setPercentage(float p) { m_percentage = std::clamp(p, 0.0f, 100.0f); }

Rect ProgressTimer::visibleRect() const {
    const Size s = getContentSize();
    const float f = m_percentage / 100.0f;
    // Along an axis that changes, the shown fraction grows around the midpoint;
    // along one that does not, everything is shown.
    auto span = [f](float length, float mid, float rate, float& start, float& extent) {
        // With length 200, rate 1 and 25 percent, shown is 50; midpoint 0 starts it at 0, midpoint
        // 0.5 at 75. Rate 0 shows all 200.
        const float shown = length * (1.0f - rate + rate * f);
        start = (length - shown) * std::clamp(mid, 0.0f, 1.0f);
        extent = shown;
    };
    float x, w, y, h;
    span(s.width, m_midpoint.x, std::clamp(m_barChangeRate.x, 0.0f, 1.0f), x, w);
    span(s.height, m_midpoint.y, std::clamp(m_barChangeRate.y, 0.0f, 1.0f), y, h);
    return {x, y, w, h};
}

void ProgressTimer::draw(DrawList& out, const Affine& world, uint8_t opacity) {
    if (!m_sprite || opacity == 0 || m_sprite->getImageName().empty()) return;
    const Rect shown = visibleRect();
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    const Rect tex = m_sprite->getTextureRect();
    // For height 100 with content rows 0 to 30 shown, the source starts 70 rows below the texture
    // rectangle's top.
    const Size s = getContentSize();
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Image;
    cmd.transform = world * Affine::translation(shown.origin.x, shown.origin.y);
    cmd.image = &m_sprite->getImageName();
    // Image rows count from the top, content rows from the bottom.
    cmd.source = {tex.origin.x + shown.origin.x, tex.origin.y + (s.height - shown.getMaxY()), shown.size.width,
                  shown.size.height};
    cmd.size = shown.size;
    const Color3B c = m_sprite->getColor();
    cmd.color = {c.r, c.g, c.b, opacity};
    cmd.blend = m_sprite->getBlendFunc();
    out.commands.push_back(std::move(cmd));
}

}  // namespace engine
