/*
 * Records nodes as draw commands and publishes them as a composition, then offers a slow per-pixel
 * drawing of such compositions on the CPU. A pass runs begin, draw, end: draw fills a scratch
 * list, and end moves it behind the commands kept from earlier passes and builds a new result from
 * them all. The CPU half walks commands in list order, maps each target pixel back into the
 * command's own space and blends one sample.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/nodes/node.h"

namespace engine {
namespace {

/// A composition that keeps the names and texts its commands point to.
struct OwnedComposition : Composition {
    // Commands hold raw pointers to these strings, which stay at their address when the vector
    // grows or is copied, as only the shared pointers move.
    std::vector<std::shared_ptr<const std::string>> names;
    std::vector<std::shared_ptr<const TextRun>> texts;
};

}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    return std::make_shared<RenderTexture>(width, height);
}

// Sides below 1 become 1, and an empty composition is set at once so that there is a result before
// the first end().
RenderTexture::RenderTexture(int width, int height) : m_width(std::max(1, width)), m_height(std::max(1, height)) {
    auto empty = std::make_shared<OwnedComposition>();
    empty->size = getSize();
    m_result = std::move(empty);
}

// Empties only the scratch list. Commands kept by earlier passes stay, so begin and end without
// clear() add to the picture.
void RenderTexture::begin() {
    m_drawing = true;
    m_list.clear();
}

void RenderTexture::beginWithClear(Color4B color) {
    clear();
    begin();
    if (color.a == 0) return;  // the buffer is already transparent
    DrawCommand& fill = m_list.commands.emplace_back();
    fill.kind = DrawCommand::Kind::FillRect;
    fill.size = getSize();
    fill.source = {0, 0, fill.size.width, fill.size.height};
    fill.color = color;
    // One and Zero make the fill replace what is below it instead of blending, so a
    // half-transparent colour is stored as it is.
    fill.blend = {BlendFactor::One, BlendFactor::Zero};
}

// Starts from identity and full opacity, so the recording is in the buffer's own coordinates.
void RenderTexture::draw(Node& node) { node.visit(m_list, Affine::identity(), 255); }

void RenderTexture::clear() {
    m_kept.clear();
    m_names.clear();
    m_texts.clear();
    // A fresh object replaces the result, so whoever still holds the old composition keeps it
    // unchanged.
    auto empty = std::make_shared<OwnedComposition>();
    empty->size = getSize();
    m_result = std::move(empty);
}

void RenderTexture::end() {
    m_drawing = false;
    // Sorts this pass alone: a command with a low z still lands after everything kept from earlier
    // passes.
    m_list.sortByGlobalZ();
    // Copies of the names and texts, so the composition outlives the nodes drawn.
    std::map<std::string, std::shared_ptr<const std::string>> names;
    // Seeded with the names already kept, so a picture drawn in several passes shares one string.
    for (const auto& n : m_names) names.emplace(*n, n);
    for (DrawCommand& cmd : m_list.commands) {
        if (cmd.image) {
            // A new name goes in with a null pointer, which is filled just below before it is
            // used.
            auto [it, added] = names.try_emplace(*cmd.image);
            if (added) {
                it->second = std::make_shared<const std::string>(*cmd.image);
                m_names.push_back(it->second);
            }
            cmd.image = it->second.get();
        }
        if (cmd.text) {
            auto run = std::make_shared<const TextRun>(*cmd.text);
            cmd.text = run.get();
            m_texts.push_back(std::move(run));
        }
        m_kept.push_back(std::move(cmd));
    }
    m_list.clear();

    auto result = std::make_shared<OwnedComposition>();
    result->size = getSize();
    result->names = m_names;
    result->texts = m_texts;
    // Copied, not moved: m_kept stays unflipped for the next end(), which would otherwise turn
    // older commands over again.
    result->commands = m_kept;
    // Stored upside down, as a GPU render target is: y becomes height - y.
    const Affine flip{1, 0, 0, -1, 0, static_cast<float>(m_height)};
    // The flip is applied after the command's own transform. In a buffer 100 high, a point at y 30
    // ends up at 70.
    for (DrawCommand& cmd : result->commands) cmd.transform = flip * cmd.transform;
    m_result = std::move(result);
}

// --- CPU reference ----------------------------------------------------------------

namespace {

struct Factor {
    float r, g, b, a;
};

Factor factorOf(BlendFactor f, const Pixel& s, const Pixel& d) {
    switch (f) {
        case BlendFactor::Zero: return {0, 0, 0, 0};
        case BlendFactor::One: return {1, 1, 1, 1};
        case BlendFactor::SrcColor: return {s.r, s.g, s.b, s.a};
        case BlendFactor::OneMinusSrcColor: return {1 - s.r, 1 - s.g, 1 - s.b, 1 - s.a};
        case BlendFactor::SrcAlpha: return {s.a, s.a, s.a, s.a};
        case BlendFactor::OneMinusSrcAlpha: return {1 - s.a, 1 - s.a, 1 - s.a, 1 - s.a};
        case BlendFactor::DstAlpha: return {d.a, d.a, d.a, d.a};
        case BlendFactor::OneMinusDstAlpha: return {1 - d.a, 1 - d.a, 1 - d.a, 1 - d.a};
        case BlendFactor::DstColor: return {d.r, d.g, d.b, d.a};
        case BlendFactor::OneMinusDstColor: return {1 - d.r, 1 - d.g, 1 - d.b, 1 - d.a};
    }
    // Reached only by a value outside the enum, which then counts as One.
    return {1, 1, 1, 1};
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// Both factors come from the colours before blending. With normal blending, (0.5, 0, 0, 0.5) over
// opaque blue (0, 0, 1, 1) gives (0.5, 0, 0.5, 1). Sums above 1 are clamped.
Pixel blendPixel(const Pixel& src, const Pixel& dst, BlendFunc blend) {
    const Factor fs = factorOf(blend.src, src, dst);
    const Factor fd = factorOf(blend.dst, src, dst);
    return {clamp01(src.r * fs.r + dst.r * fd.r), clamp01(src.g * fs.g + dst.g * fd.g),
            clamp01(src.b * fs.b + dst.b * fd.b), clamp01(src.a * fs.a + dst.a * fd.a)};
}

// Does not sort, so commands must already be in drawing order. Text is skipped, as are commands
// without a positive size.
void drawReference(PixelImage& target, const std::vector<DrawCommand>& commands, const ImageLookup& images) {
    for (const DrawCommand& cmd : commands) {
        const float w = cmd.size.width, h = cmd.size.height;
        if (w <= 0 || h <= 0 || cmd.kind == DrawCommand::Kind::Text) continue;
        PixelImage nested;
        const PixelImage* picture = nullptr;
        if (cmd.kind == DrawCommand::Kind::Image) {
            picture = cmd.image && images ? images(*cmd.image) : nullptr;
            if (!picture) continue;
        } else if (cmd.kind == DrawCommand::Kind::Composed) {
            if (!cmd.composition) continue;
            // Recurses for compositions within compositions. The picture lives in nested, declared
            // outside this branch so the pointer holds through the pixel loops.
            nested = renderReference(*cmd.composition, images);
            picture = &nested;
        }
        const Affine toOwn = cmd.transform.inverse();
        const float tr = cmd.color.r / 255.0f, tg = cmd.color.g / 255.0f, tb = cmd.color.b / 255.0f;
        const float alpha = cmd.color.a / 255.0f;
        for (int row = 0; row < target.height; ++row) {
            for (int x = 0; x < target.width; ++x) {
                // Pixel centre in buffer space (y up).
                const Vec2 q = toOwn.apply({x + 0.5f, static_cast<float>(target.height - row) - 0.5f});
                // The far edges are excluded, so a pixel centre on the border shared by two
                // adjoining rectangles is painted once.
                if (!(q.x >= 0 && q.y >= 0 && q.x < w && q.y < h)) continue;  // NaN is outside too
                Pixel src;
                if (!picture) {
                    // A solid colour, not premultiplied (as a GPU gets a layer's vertex colour).
                    src = {tr, tg, tb, alpha};
                } else {
                    const float u = cmd.flipX ? w - q.x : q.x;
                    // Own space has y up but the source counts from the top. With h 10 and q.y
                    // 2.5, v is 7.5; a source 20 high starting at 4 is then read at 4 + 15 = 19.
                    const float v = cmd.flipY ? q.y : h - q.y;  // from the top of the source
                    const float sx = cmd.source.origin.x + u / w * cmd.source.size.width;
                    const float sy = cmd.source.origin.y + v / h * cmd.source.size.height;
                    if (picture->width <= 0 || picture->height <= 0) continue;
                    // Clamped as floats: a far-off position must not overflow an int.
                    const int ix = static_cast<int>(std::floor(std::clamp(sx, 0.0f, picture->width - 1.0f)));
                    const int iy = static_cast<int>(std::floor(std::clamp(sy, 0.0f, picture->height - 1.0f)));
                    const Pixel& p = picture->at(ix, iy);
                    // Opacity scales the colour as well as alpha, which keeps a premultiplied
                    // texel premultiplied: red 0.5 and alpha 0.5 at half opacity become 0.25 each.
                    src = {p.r * tr * alpha, p.g * tg * alpha, p.b * tb * alpha, p.a * alpha};
                }
                Pixel& dst = target.at(x, row);
                dst = blendPixel(src, dst, cmd.blend);
            }
        }
    }
}

PixelImage renderReference(const Composition& composition, const ImageLookup& images) {
    // Sizes are checked as floats first (NaN and huge sizes give the smallest picture).
    auto side = [](float v) { return v > 1 && v <= 16384 ? static_cast<int>(std::ceil(v)) : 1; };
    PixelImage out(side(composition.size.width), side(composition.size.height));
    drawReference(out, composition.commands, images);
    return out;
}

}  // namespace engine
