#pragma once
// ProgressTimer of bar type: shows part of a sprite's image, growing from the
// midpoint along the bar change rate as the percentage goes from 0 to 100.
#include <memory>

#include "engine/nodes/sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    static std::shared_ptr<ProgressTimer> create(std::shared_ptr<Sprite> sprite);
    const char* typeName() const override { return "ProgressTimer"; }

    /// Kept within 0..100.
    void setPercentage(float p);
    float getPercentage() const { return m_percentage; }
    /// Where the bar grows from, in 0..1 of the image (0, 0.5: from the left edge).
    void setMidpoint(Vec2 m) { m_midpoint = m; }
    Vec2 getMidpoint() const { return m_midpoint; }
    /// Which axes grow with the percentage: (1, 0) horizontally only.
    void setBarChangeRate(Vec2 r) { m_barChangeRate = r; }
    Vec2 getBarChangeRate() const { return m_barChangeRate; }
    Sprite* getSprite() const { return m_sprite.get(); }
    /// The shown part of the image in content coordinates (origin bottom left).
    Rect visibleRect() const;

protected:
    void draw(DrawList& out, const Affine& world, uint8_t opacity) override;

private:
    std::shared_ptr<Sprite> m_sprite;
    float m_percentage = 0.0f;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.0f, 1.0f};
};

}  // namespace engine
