// Render textures drawn by this backend match the engine's CPU reference
// picture of the same composition: the masking blend factors, the upside-down
// storage of the buffer and the transforms of the nodes drawn into it.
#include <cairo.h>

#include <map>

#include "engine/nodes/sprite.h"
#include "engine/render/cairo/image_cache.h"
#include "engine/render/render_texture.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using engine::BlendFactor;

/// The reference renderer's view of a registered image.
engine::PixelImage referenceImage(const std::string& name) {
    engine::PixelImage out;
    auto bytes = engine::assets().loadBytes(name);
    if (!bytes) return out;
    cairo_surface_t* s = engine::decodePng(*bytes);
    if (!s) return out;
    out = engine::PixelImage(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < out.width; ++x) {
            const uint32_t p = row[x];
            out.at(x, y) = {((p >> 16) & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, (p & 255) / 255.0f, (p >> 24) / 255.0f};
        }
    }
    cairo_surface_destroy(s);
    return out;
}

class RenderTextureTest : public RenderTest {};

TEST_F(RenderTextureTest, BackendDrawsTheReferencePicture) {
    // Mask: opaque except a transparent right third and a half-transparent bottom band.
    registerImage("rt-mask.png", 48, 32, [](int x, int y) {
        return Color4B{255, 255, 255, static_cast<uint8_t>(x >= 32 ? 0 : y >= 24 ? 128 : 255)};
    });
    registerImage("rt-picture.png", 16, 24, [](int x, int y) {
        if (y < 12) return x < 8 ? kRed : kGreen;
        return x < 8 ? kBlue : kWhite;
    });
    auto rt = engine::RenderTexture::create(64, 48);
    rt->begin();
    auto mask = engine::Sprite::create("rt-mask.png");
    mask->setAnchorPoint({0, 0});
    mask->setPosition(8, 8);
    mask->setBlendFunc({BlendFactor::One, BlendFactor::Zero});
    rt->draw(*mask);
    auto picture = engine::Sprite::create("rt-picture.png");
    picture->setPosition(28, 22);
    // Turned and mirrored but not scaled: the reference samples the nearest texel, this
    // backend filters, and the two agree only where samples fall on texel centres.
    picture->setRotation(90);
    picture->setFlippedX(true);
    picture->setBlendFunc({BlendFactor::DstAlpha, BlendFactor::Zero});
    rt->draw(*picture);
    rt->end();

    std::map<std::string, engine::PixelImage> images;
    const engine::PixelImage expected = engine::renderReference(*rt->getComposition(), [&](const std::string& name) {
        auto it = images.find(name);
        if (it == images.end()) it = images.emplace(name, referenceImage(name)).first;
        return &it->second;
    });

    // The composition as stored, pixel for pixel, over black.
    renderer = std::make_unique<engine::CairoRenderer>(64, 48, engine::Size{64, 48});
    engine::DrawCommand shown;
    shown.kind = engine::DrawCommand::Kind::Composed;
    shown.composition = rt->getComposition();
    shown.source = {0, 0, 64, 48};
    shown.size = {64, 48};
    list.clear();
    list.commands.push_back(shown);
    renderer->render(list);

    int checked = 0, coloured = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const engine::Pixel& e = expected.at(x, y);
            auto v = [](float c) { return static_cast<uint8_t>(c * 255.0f + 0.5f); };
            const Color4B want{v(e.r), v(e.g), v(e.b), 255};
            ASSERT_PRED3([](Color4B a, Color4B b, int) { return near(a, b, 2); }, renderer->pixel(x, y), want, 0)
                << "at " << x << ", " << y << ": " << describe(renderer->pixel(x, y)) << " expected " << describe(want);
            ++checked;
            coloured += want.r + want.g + want.b > 0;
        }
    EXPECT_EQ(checked, 64 * 48);
    EXPECT_GT(coloured, 200);  // the check saw the picture, not just an empty buffer
}

}  // namespace
}  // namespace render_test
