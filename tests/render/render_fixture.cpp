/*
 * Builds PNG pictures in memory for the asset catalogue and drives the engine from an empty scene
 * to painted pixels. Each test starts on a reset engine with a new scene and renderer. A frame
 * passes from the director's main loop into the draw list and from there to the renderer, whose
 * buffer the pixel reads then sample, so a read shows the last painted frame and not later changes
 * to the scene.
 */
#include "render_fixture.h"

#include <cairo.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace render_test {
namespace {

// Cairo may hand over the PNG in several pieces, so each is added to the end of the vector behind
// `closure`.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void registerImage(const std::string& name, int w, int h, const std::function<Color4B(int, int)>& colour) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        // The stride counts bytes and may exceed w * 4, so the row is found before the cast to
        // 32-bit pixels.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const Color4B c = colour(x, y);
            // ARGB32 holds premultiplied colour. Adding 127 rounds to nearest: 200 at alpha 127 is
            // 99.6 and becomes 100, where plain division would give 99.
            auto pre = [&](uint8_t v) { return static_cast<uint32_t>((v * c.a + 127) / 255); };
            row[x] = (uint32_t{c.a} << 24) | (pre(c.r) << 16) | (pre(c.g) << 8) | pre(c.b);
        }
    }
    // Cairo has to be told of pixels written behind its back before it reads the surface again.
    cairo_surface_mark_dirty(s);
    std::vector<uint8_t> png;
    cairo_surface_write_to_png_stream(s, appendBytes, &png);
    cairo_surface_destroy(s);
    engine::assets().registerMemoryFile(name, std::move(png));
}

void registerSolidImage(const std::string& name, int w, int h, Color4B colour) {
    registerImage(name, w, h, [colour](int, int) { return colour; });
}

// The quad keeps only a pointer to the texture, which must therefore outlive it.
engine::Quad quadAbout(const engine::Texture& texture, engine::Rect source, engine::Vec2 centre, float degrees,
                       float scaleX, float scaleY, Color4B color, engine::BlendFunc blend) {
    using engine::Affine;
    engine::Quad q;
    q.width = source.size.width;
    q.height = source.size.height;
    q.texture = &texture;
    q.textureRect = source;
    q.toTexture = Affine::translation(source.origin.x, source.origin.y);
    // Applied from right to left: the middle moves to the origin, so scaling and turning leave it
    // in place, and then goes to `centre`. For a 40 x 20 source at scale 2 without a turn, corner
    // (0, 0) lands 40 left of and 20 above the centre.
    q.toPixels = Affine::translation(centre.x, centre.y) * Affine::rotationClockwise(degrees) *
                 Affine::scaling(scaleX, scaleY) * Affine::translation(-q.width / 2, -q.height / 2);
    q.color = color;
    q.blend = blend;
    return q;
}

// Alpha is left out of the comparison.
bool near(Color4B a, Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string describe(Color4B c) {
    std::ostringstream s;
    s << "pixel (" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
    return s.str();
}

void RenderTest::SetUp() {
    engine::Engine::reset();
    auto s = engine::Scene::create();
    // The plain pointer is taken before the move hands the scene to the director.
    scene = s.get();
    engine::director().runWithScene(std::move(s));
    renderer = std::make_unique<engine::CairoRenderer>(768, 1024);
}

void RenderTest::TearDown() {
    renderer.reset();
    engine::Engine::reset();
}

void RenderTest::drawFrame() {
    engine::director().mainLoop();
    engine::director().render(list);
    renderer->render(list);
}

Color4B RenderTest::at(float x, float y) const {
    const engine::Size design = renderer->designSize();
    const float px = x * static_cast<float>(renderer->width()) / design.width;
    // Design y runs up and buffer rows run down. On a 384 x 512 buffer with a 768 x 1024 design,
    // (110, 130) reads pixel (55, 447). A y of 0 would give the row just past the last.
    const float py = (design.height - y) * static_cast<float>(renderer->height()) / design.height;
    return renderer->pixel(static_cast<int>(px), static_cast<int>(py));
}

}  // namespace render_test
