/*
 * Plain geometry between window pixels and the design area. letterbox yields the picture rectangle
 * that toViewLocation then needs to turn a pointer position into design units, so both must be
 * given the same design size. initialWindowSize stands apart and serves before a window exists.
 */
#include "hosts/desktop/view_mapping.h"

#include <algorithm>
#include <cmath>

PixelRect letterbox(int drawableWidth, int drawableHeight, engine::Size design) {
    if (drawableWidth <= 0 || drawableHeight <= 0) return {};
    // The tighter side decides: 1920 x 1080 gives a scale of about 1.055, a picture of 810 x 1080
    // and a left bar of 555.
    const double scale = std::min(drawableWidth / static_cast<double>(design.width),
                                  drawableHeight / static_cast<double>(design.height));
    const int w = std::max(1, static_cast<int>(std::lround(design.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(design.height * scale)));
    return {(drawableWidth - w) / 2, (drawableHeight - h) / 2, std::min(w, drawableWidth), std::min(h, drawableHeight)};
}

std::optional<engine::Vec2> toViewLocation(engine::Vec2 p, const PixelRect& picture, engine::Size design,
                                           bool clampToPicture) {
    // letterbox returns an empty rectangle for a drawable without area; dividing by it must be
    // avoided.
    if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
    float u = (p.x - static_cast<float>(picture.x)) / static_cast<float>(picture.width);
    float v = (p.y - static_cast<float>(picture.y)) / static_cast<float>(picture.height);
    const bool inside = u >= 0 && u <= 1 && v >= 0 && v <= 1;
    if (!inside && !clampToPicture) return std::nullopt;
    u = std::clamp(u, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    return engine::Vec2{u * design.width, v * design.height};
}

WindowSize initialWindowSize(int usableWidth, int usableHeight, engine::Size design) {
    // Room for the title bar and frame, which the usable area does not subtract.
    constexpr int kDecoration = 48;
    // A usable area of 1366 x 768 leaves 720 for the height, so the window becomes 540 x 720. A
    // tiny area still gets a quarter of the design size.
    const double fit = std::min((usableWidth - 16) / static_cast<double>(design.width),
                                (usableHeight - kDecoration) / static_cast<double>(design.height));
    const double scale = std::clamp(fit, 0.25, 1.0);
    return {static_cast<int>(std::lround(design.width * scale)), static_cast<int>(std::lround(design.height * scale))};
}
