/*
 * Small value types with public fields, copied freely and mostly usable in constant expressions.
 * Rect is built from Vec2 and Size and derives its edges from origin and extent, so its tests
 * follow whatever those hold. Equality compares field by field and, for floats, exactly, with no
 * tolerance. PixelRect counts whole pixels instead of measuring continuous lengths.
 */
#pragma once
// Plain value types of the 2D world: points, sizes, rectangles and colours.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked, so the caller must pass a nonzero one to get finite results.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // The length of the difference: (1, 2) to (4, 6) gives (-3, -4) and so 5.
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float getMinX() const { return origin.x; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    /// Edges count as inside, so a point on the border hits.
    constexpr bool containsPoint(Vec2 p) const {
        // Both edges are included, unlike in PixelRect: a width of 10 from x 0 contains x 10. A
        // negative width or height contains no point.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    /// Touching edges count as an intersection.
    constexpr bool intersectsRect(const Rect& r) const {
        // True unless one rectangle lies wholly beyond the other on some axis. Spans 0..10 and
        // 10..20 meet at 10 and count; 0..10 and 11..20 do not.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// Whole pixels x..x+width-1 of rows y..y+height-1 (origin top left).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    // One extent of zero or less is enough: 0 by 5 covers no pixels.
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const PixelRect&) const = default;
};

struct Color3B {
    // A default colour is white, and in the types with alpha fully opaque: 255 for bytes, 1 for
    // floats.
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

}  // namespace engine
