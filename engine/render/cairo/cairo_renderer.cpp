#include "engine/render/cairo/cairo_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

PixelBuffer bufferOf(cairo_surface_t* s) {
    return {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)), cairo_image_surface_get_width(s),
            cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s) / 4, 0};
}

Texture textureOf(cairo_surface_t* s) {
    const PixelBuffer b = bufferOf(s);
    return {b.pixels, b.width, b.height, b.stride, false, std::nullopt, false};
}

}  // namespace

CairoRenderer::CairoRenderer(int width, int height, Size design) : m_design(design) { resize(width, height); }

CairoRenderer::~CairoRenderer() {
    clearCaches();
    if (m_target) cairo_surface_destroy(m_target);
}

void CairoRenderer::resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (m_target && width == m_width && height == m_height) return;
    if (m_target) cairo_surface_destroy(m_target);
    m_width = width;
    m_height = height;
    // The frame's pixels are the renderer's own, so that a large frame lies on huge pages.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    m_targetPixels.assign(static_cast<size_t>(stride / 4) * static_cast<size_t>(height), 0);
    m_target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_targetPixels.data()),
                                                   CAIRO_FORMAT_ARGB32, width, height, stride);
    m_lastValid = false;
}

void CairoRenderer::setThreads(int threads) {
    if (threads != m_bands->threads()) m_bands = std::make_unique<BandPainter>(threads);
}

void CairoRenderer::render(const DrawList& list) { draw(list, false); }

const std::vector<PixelRect>& CairoRenderer::renderChanges(const DrawList& list) {
    draw(list, true);
    return m_changed;
}

void CairoRenderer::draw(const DrawList& list, bool onlyChanges) {
    // The band painter's threads wake while the frame is set up.
    m_bands->wake();
    cairo_surface_flush(m_target);
    const PixelBuffer target = bufferOf(m_target);
    // Design space has y up; pixels have y down.
    const Affine toPixels{static_cast<float>(m_width / m_design.width), 0, 0,
                          static_cast<float>(-m_height / m_design.height), 0, static_cast<float>(m_height)};
    // The last frame's quads stay for comparing (their textures with them).
    std::swap(m_quads, m_lastQuads);
    std::swap(m_textures, m_lastTextures);
    m_textures.refill();
    // The pictures of a scene fading in are decoded meanwhile, not when it first shows.
    for (const DrawCommand& cmd : list.upcoming)
        if (cmd.kind == DrawCommand::Kind::Image && cmd.image && !cmd.image->empty()) m_images.prefetch(*cmd.image);
    // Gathered where no other thread reads, then copied whole to where the painting threads
    // do: written a field at a time, the lines they read in earlier frames each wait on them.
    m_gathered.clear();
    collect(toPixels, list.commands, m_gathered);
    m_quads.assign(m_gathered.begin(), m_gathered.end());
    m_replays.plan(m_quads, target.width, target.height, m_bands->threads());
    // Each rectangle skips the quads outside it before any of their set-up.
    m_quadBoxes.resize(m_quads.size());
    for (size_t i = 0; i < m_quads.size(); ++i) m_quadBoxes[i] = pixelsTouched(m_quads[i], target.width, target.height);
    const float fade = list.fadeToBlack;
    m_changed.clear();
    if (onlyChanges && m_lastValid && fade == m_lastFade)
        changedRects(m_lastQuads, m_quads, target.width, target.height, m_changed);
    else m_changed.push_back({0, 0, target.width, target.height});
    // Under a background copied over the whole frame (or a row of it), clearing to black first is wasted.
    const bool covered = !m_quads.empty() && coversWithOpaqueCopy(m_quads.front(), target.width, target.height);
    // The changed rectangles come in bands of rows; the band painter's threads take the rows of
    // all bands one after another, and paint every rectangle of a band in the rows they took, so
    // no two threads share a row.
    int rows = 0;
    for (size_t i = 0; i < m_changed.size(); ++i)
        if (i == 0 || m_changed[i].y != m_changed[i - 1].y) rows += m_changed[i].height;
    m_bands->run(rows, [&](int thread, int from, int to) {
        int start = 0;  // the first of all the bands' rows that this band's top row is
        for (size_t i = 0; i < m_changed.size() && start <= to; ++i) {
            const PixelRect& r = m_changed[i];
            const int first = std::max(from - start, 0), last = std::min(to - start, r.height - 1);
            if (first <= last) paintRect(thread, target, r, r.y + first, r.y + last, covered, fade);
            if (i + 1 == m_changed.size() || m_changed[i + 1].y != r.y) start += r.height;
        }
    });
    m_lastValid = true;
    m_lastFade = fade;
    cairo_surface_mark_dirty(m_target);
    m_texts.endFrame();
    m_compositions.sweep();
}

void CairoRenderer::paintRect(int thread, const PixelBuffer& target, const PixelRect& rect, int first, int last,
                              bool covered, float fade) {
    const int left = rect.x, right = rect.x + rect.width - 1;
    // Under the topmost kept copy that lays opaque pixels over all of this part, what is drawn
    // before it (the black too) is hidden: painting starts from it.
    size_t bottom = 0;
    for (size_t i = m_quads.size(); i-- > 0 && !covered;) {
        const PixelRect& box = m_quadBoxes[i];
        if (box.x > left || box.x + box.width <= right || box.y > first || box.y + box.height <= last) continue;
        bool hides = true;
        for (int y = first; y <= last && hides; ++y) hides = m_replays.copiesOpaqueRow(i, y, left, right);
        if (hides) {
            bottom = i;
            covered = true;
        }
    }
    for (int y = first; y <= last && !covered; ++y)
        if (!m_replays.copiesOpaqueRow(0, y, left, right))
            fillPixels(target.pixels + static_cast<ptrdiff_t>(y) * target.stride + left, rect.width, 0xFF000000u);
    for (size_t i = bottom; i < m_quads.size(); ++i) {
        const PixelRect& box = m_quadBoxes[i];
        if (box.y <= last && box.y + box.height > first && box.x <= right && box.x + box.width > left)
            m_replays.paint(thread, i, target, first, last, left, right);
    }
    fadeToBlack(target, fade, first, last, left, right);
}

const Texture* FrameTextures::keep(const Texture& t) {
    if (m_used == m_store.size()) m_store.push_back(t);
    else m_store[m_used] = t;
    return &m_store[m_used++];
}

void CairoRenderer::collect(const Affine& toPixels, const std::vector<DrawCommand>& commands, std::vector<Quad>& out) {
    for (const DrawCommand& cmd : commands) {
        if (cmd.color.a == 0) continue;
        switch (cmd.kind) {
            case DrawCommand::Kind::Image:
                if (!cmd.image || cmd.image->empty()) break;
                if (const CachedImage* image = m_images.image(*cmd.image)) addPicture(toPixels, cmd, &image->texture, out);
                break;
            case DrawCommand::Kind::Composed:
                if (!cmd.composition) break;
                if (const CompositionCache::Picture picture = composed(cmd.composition); picture.surface) {
                    const size_t before = out.size();
                    // The same surface is painted again when the composition changes, and its
                    // quads then draw other pixels: they differ in content. While it does not,
                    // its pixels stay as they are, so a quad drawn unchanged can be kept.
                    Texture t = textureOf(picture.surface);
                    t.stable = true;
                    addPicture(toPixels, cmd, m_textures.keep(t), out);
                    if (out.size() > before) out.back().content = picture.fingerprint;
                }
                break;
            case DrawCommand::Kind::FillRect: {
                Quad& q = out.emplace_back();
                q.toPixels = toPixels * cmd.transform;
                q.width = cmd.size.width;
                q.height = cmd.size.height;
                q.color = cmd.color;
                q.blend = cmd.blend;
                break;
            }
            case DrawCommand::Kind::Text:
                if (cmd.text) addText(toPixels, cmd, out);
                break;
        }
    }
}

void CairoRenderer::addPicture(const Affine& toPixels, const DrawCommand& cmd, const Texture* texture,
                               std::vector<Quad>& out) {
    const float w = cmd.size.width, h = cmd.size.height;
    const float sw = cmd.source.size.width, sh = cmd.source.size.height;
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    Quad& q = out.emplace_back();
    q.toPixels = toPixels * cmd.transform;
    q.width = w;
    q.height = h;
    q.texture = texture;
    // From the drawn rectangle (origin bottom left) to the source rectangle's
    // pixels (origin top left), mirrored for flips.
    const float kx = sw / w, ky = sh / h;
    q.toTexture = {cmd.flipX ? -kx : kx, 0, 0, cmd.flipY ? ky : -ky, cmd.source.origin.x + (cmd.flipX ? sw : 0.0f),
                   cmd.source.origin.y + (cmd.flipY ? 0.0f : sh)};
    q.textureRect = cmd.source;
    q.color = cmd.color;
    q.blend = cmd.blend;
}

void CairoRenderer::addText(const Affine& toPixels, const DrawCommand& cmd, std::vector<Quad>& out) {
    const TextRun& run = *cmd.text;
    const Affine full = toPixels * cmd.transform;
    // Rasterised at the size it is shown at, so it stays sharp in a large window.
    const TextPicture p = m_texts.picture(run, std::hypot(full.a, full.b), std::hypot(full.c, full.d));
    if (!p.surface) return;
    Quad& q = out.emplace_back();
    Texture picture = textureOf(p.surface);
    if (p.visible) picture.visible = *p.visible;
    picture.runs = p.runs;
    q.texture = m_textures.keep(picture);
    q.textureRect = {0, 0, static_cast<float>(q.texture->width), static_cast<float>(q.texture->height)};
    const bool upright = full.b == 0 && full.c == 0 && full.a > 0 && full.d < 0;
    if (upright && std::fabs(full.a - p.scaleX) < 0.01f && std::fabs(-full.d - p.scaleY) < 0.01f) {
        // Neither turned nor mirrored, shown at the picture's scale: placed on whole
        // pixels and copied, so the glyphs stay as sharp as they were rasterised.
        const Vec2 topLeft = full.apply({-p.pad, run.box.height + p.pad});
        q.toPixels = Affine::translation(std::round(topLeft.x), std::round(topLeft.y));
        q.width = q.textureRect.size.width;
        q.height = q.textureRect.size.height;
        q.toTexture = Affine::identity();
    } else {
        q.toPixels = full * Affine::translation(-p.pad, -p.pad);
        q.width = run.box.width + 2 * p.pad;
        q.height = run.box.height + 2 * p.pad;
        q.toTexture = {p.scaleX, 0, 0, -p.scaleY, 0, q.height * p.scaleY};
    }
    q.color = cmd.color;  // tint and opacity apply to glyphs and outline together
}

CompositionCache::Picture CairoRenderer::composed(const std::shared_ptr<const Composition>& composition) {
    return m_compositions.pictureFor(composition, [this](cairo_surface_t* surface, const Composition& c) {
        // The buffer's own pixels, origin bottom left; drawn here, before the frame's bands.
        std::vector<Quad> quads;
        collect(Affine{1, 0, 0, -1, 0, c.size.height}, c.commands, quads);
        const PixelBuffer buffer = bufferOf(surface);
        for (const Quad& q : quads) paintQuad(buffer, q);
        cairo_surface_mark_dirty(surface);
    });
}

Color4B CairoRenderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    const auto p = *reinterpret_cast<const uint32_t*>(pixels() + static_cast<ptrdiff_t>(y) * stride() + x * 4);
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
            static_cast<uint8_t>(p >> 24)};
}

const unsigned char* CairoRenderer::pixels() const { return cairo_image_surface_get_data(m_target); }

int CairoRenderer::stride() const { return cairo_image_surface_get_stride(m_target); }

bool CairoRenderer::writePng(const std::filesystem::path& file) const {
    // An RGB view of the same pixels: the picture has no alpha channel.
    cairo_surface_t* opaque = cairo_image_surface_create_for_data(cairo_image_surface_get_data(m_target),
                                                                  CAIRO_FORMAT_RGB24, m_width, m_height, stride());
    const bool ok = cairo_surface_write_to_png(opaque, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(opaque);
    return ok;
}

void CairoRenderer::clearCaches() {
    m_replays.clear();
    m_lastValid = false;
    m_compositions.clear();
    m_texts.clear();
    m_images.clear();
}

}  // namespace engine
