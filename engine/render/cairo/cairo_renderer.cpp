#include "engine/render/cairo/cairo_renderer.h"

#include <cmath>

#include "engine/render/cairo/blend_operator.h"

namespace engine {
namespace {

/// Sets the context's matrix to base after the command's transform; false when
/// that transform collapses the drawing to nothing (cairo refuses such matrices).
bool setCommandMatrix(cairo_t* cr, const cairo_matrix_t& base, const Affine& t) {
    const double det = static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12 || !std::isfinite(t.tx) || !std::isfinite(t.ty)) return false;
    cairo_matrix_t own, full;
    cairo_matrix_init(&own, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_matrix_multiply(&full, &own, &base);
    cairo_set_matrix(cr, &full);
    return true;
}

/// Fills the w x h rectangle of the current user space with the current source.
void paintQuad(cairo_t* cr, double w, double h, double alpha, cairo_operator_t op) {
    cairo_set_operator(cr, op);
    cairo_rectangle(cr, 0, 0, w, h);
    if (alpha >= 1.0 && !isUnboundedOperator(op)) {
        cairo_fill(cr);
        return;
    }
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

}  // namespace

CairoRenderer::CairoRenderer(int width, int height, Size design) : m_design(design) { resize(width, height); }

CairoRenderer::~CairoRenderer() {
    // The caches hold surfaces of their own; the target goes last.
    m_compositions.clear();
    m_images.clear();
    if (m_target) cairo_surface_destroy(m_target);
}

void CairoRenderer::resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (m_target && width == m_width && height == m_height) return;
    if (m_target) cairo_surface_destroy(m_target);
    m_width = width;
    m_height = height;
    m_target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

void CairoRenderer::render(const DrawList& list) {
    cairo_t* cr = cairo_create(m_target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // Design space has y up; the surface has y down.
    cairo_matrix_t base;
    cairo_matrix_init(&base, m_width / static_cast<double>(m_design.width), 0, 0,
                      -m_height / static_cast<double>(m_design.height), 0, m_height);
    drawCommands(cr, base, list.commands);
    if (list.fadeToBlack > 0.0f) {
        cairo_identity_matrix(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_source_rgba(cr, 0, 0, 0, std::min(1.0f, list.fadeToBlack));
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(m_target);
    m_compositions.sweep([this](cairo_surface_t* s) { m_images.forget(s); });
}

void CairoRenderer::drawCommands(cairo_t* cr, const cairo_matrix_t& base, const std::vector<DrawCommand>& commands) {
    for (const DrawCommand& cmd : commands) {
        if (cmd.color.a == 0 || !setCommandMatrix(cr, base, cmd.transform)) continue;
        switch (cmd.kind) {
            case DrawCommand::Kind::Image:
                if (cmd.image && !cmd.image->empty()) drawImage(cr, cmd, m_images.image(*cmd.image));
                break;
            case DrawCommand::Kind::Composed:
                if (cmd.composition) {
                    cairo_surface_t* picture = composed(cmd.composition);
                    setCommandMatrix(cr, base, cmd.transform);  // drawing the picture may have used the context
                    drawImage(cr, cmd, picture);
                }
                break;
            case DrawCommand::Kind::FillRect:
                drawFill(cr, cmd);
                break;
            case DrawCommand::Kind::Text:
                if (cmd.text) m_text.draw(cr, *cmd.text, cmd.color);
                break;
        }
    }
}

void CairoRenderer::drawImage(cairo_t* cr, const DrawCommand& cmd, cairo_surface_t* image) {
    const double w = cmd.size.width, h = cmd.size.height;
    const double sw = cmd.source.size.width, sh = cmd.source.size.height;
    if (!image || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    cairo_surface_t* source = m_images.tinted(image, {cmd.color.r, cmd.color.g, cmd.color.b});
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    // From the drawn rectangle (origin bottom left) to the source rectangle's
    // pixels (origin top left), mirrored for flips.
    const double kx = sw / w, ky = sh / h;
    cairo_matrix_t toImage;
    cairo_matrix_init(&toImage, cmd.flipX ? -kx : kx, 0, 0, cmd.flipY ? ky : -ky,
                      cmd.source.origin.x + (cmd.flipX ? sw : 0.0), cmd.source.origin.y + (cmd.flipY ? 0.0 : sh));
    cairo_pattern_set_matrix(pattern, &toImage);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    // Edge pixels repeat outward, as a GPU clamps at the edge.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    paintQuad(cr, w, h, cmd.color.a / 255.0, cairoOperatorFor(cmd.blend));
    cairo_pattern_destroy(pattern);
}

void CairoRenderer::drawFill(cairo_t* cr, const DrawCommand& cmd) {
    if (cmd.size.width <= 0 || cmd.size.height <= 0) return;
    cairo_set_source_rgba(cr, cmd.color.r / 255.0, cmd.color.g / 255.0, cmd.color.b / 255.0, cmd.color.a / 255.0);
    const cairo_operator_t op = cairoOperatorFor(cmd.blend);
    // The colour already carries the opacity; unbounded operators still need the clip.
    cairo_set_operator(cr, op);
    cairo_rectangle(cr, 0, 0, cmd.size.width, cmd.size.height);
    if (!isUnboundedOperator(op)) {
        cairo_fill(cr);
        return;
    }
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

cairo_surface_t* CairoRenderer::composed(const std::shared_ptr<const Composition>& composition) {
    return m_compositions.surfaceFor(composition, [this](cairo_surface_t* target, const Composition& c) {
        m_images.forget(target);  // tinted copies of the old picture
        cairo_t* cr = cairo_create(target);
        cairo_matrix_t base;
        cairo_matrix_init(&base, 1, 0, 0, -1, 0, c.size.height);
        drawCommands(cr, base, c.commands);
        cairo_destroy(cr);
        cairo_surface_flush(target);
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
    // An RGB view of the same pixels: the alpha channel is not part of the picture.
    cairo_surface_t* opaque = cairo_image_surface_create_for_data(cairo_image_surface_get_data(m_target),
                                                                  CAIRO_FORMAT_RGB24, m_width, m_height, stride());
    const bool ok = cairo_surface_write_to_png(opaque, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(opaque);
    return ok;
}

void CairoRenderer::clearCaches() {
    m_compositions.clear();
    m_images.clear();
}

}  // namespace engine
