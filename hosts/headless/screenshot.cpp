/*
 * Draws the director's current scene into a software renderer that lives until the process ends,
 * and saves that picture as a PNG on request.
 */
#include "hosts/headless/screenshot.h"

#include <cmath>
#include <memory>

#include "engine/render/cairo/cairo_renderer.h"
#include "engine/stage/engine.h"

// The static pointer keeps ownership, so callers must not delete the result, and the next call
// paints into the same renderer.
engine::CairoRenderer* paintFrame() {
    // One renderer for the run, so decoded images are kept between pictures.
    static std::unique_ptr<engine::CairoRenderer> renderer;
    const engine::Size frame = engine::director().getFrameSize();
    const int width = static_cast<int>(std::lround(frame.width));
    const int height = static_cast<int>(std::lround(frame.height));
    // Tested after rounding: a frame 0.4 wide becomes 0 and gives null.
    if (width <= 0 || height <= 0) return nullptr;
    if (!renderer) renderer = std::make_unique<engine::CairoRenderer>(width, height);
    else if (renderer->width() != width || renderer->height() != height) renderer->resize(width, height);

    engine::DrawList list;
    engine::director().render(list);
    renderer->render(list);
    return renderer.get();
}

std::optional<std::string> writeScreenshot(const std::string& file) {
    engine::CairoRenderer* renderer = paintFrame();
    if (!renderer) return std::string("the window has no size");
    if (!renderer->writePng(file)) return "cannot write " + file;
    return std::nullopt;
}
