/*
 * Wraps a cairo image surface and its context, and supplies the frames, colours, paths, fills and
 * text that pictures are drawn with. A drawing first sets a frame, which replaces the context's
 * matrix, then appends a path in that frame, and then fills or strokes it. The path lives in the
 * context between those calls: the path helpers only add to it, while the fill and stroke helpers
 * consume it unless told to preserve it. Both frames turn y upwards, so angles and offsets here
 * are meant for y pointing up.
 */
#include "tools/assetgen/canvas.h"

#include "tools/assetgen/png_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace assetgen {

// The context is made from the surface, so m_surface must stay declared before m_cr. Cairo reports
// failure through a status, not a null pointer, hence the check in the body.
Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_cr(cairo_create(m_surface)) {
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot create a surface");
}

Canvas::~Canvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

void Canvas::writePng(const std::filesystem::path& path) const {
    // Cairo may hold back drawing; without the flush the pixel data read directly below could be
    // out of date.
    cairo_surface_flush(m_surface);
    writeArgbPng(path, cairo_image_surface_get_data(m_surface), m_width, m_height, cairo_image_surface_get_stride(m_surface));
}

void useLocalFrame(cairo_t* cr, double width, double height) {
    cairo_identity_matrix(cr);
    cairo_translate(cr, width / 2, height / 2);
    cairo_scale(cr, 1, -1);
}

LocalFrame enterLocalFrame(const Canvas& c) {
    const LocalFrame frame{c.cr(), static_cast<double>(c.width()), static_cast<double>(c.height())};
    useLocalFrame(frame.cr, frame.w, frame.h);
    return frame;
}

// The last transform set is the first applied to a point: subtract "at", divide by the scale and
// flip y, then move to the anchor. For a 200 x 100 picture with the defaults, design point (384,
// 512) lands on pixel (100, 50). A scale of 2 makes one design unit half a pixel; zero would
// divide by zero. The anchor's y counts from the bottom, hence 1 - ay.
void useDesignFrame(cairo_t* cr, const Entry& e) {
    const auto [x, y] = e.pair("at", {384, 512});
    const auto [ax, ay] = e.pair("anchor", {0.5, 0.5});
    const double s = e.num("scale", 1.0);
    cairo_identity_matrix(cr);
    cairo_translate(cr, ax * e.width, (1 - ay) * e.height);
    cairo_scale(cr, 1 / s, -1 / s);
    cairo_translate(cr, -x, -y);
}

void setColour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
void setColour(cairo_t* cr, const Rgba& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

// Alpha is interpolated too, and t is not clamped, so values outside 0..1 extrapolate.
Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Up to 1 the factor multiplies the channels; above 1 its excess is the share of white mixed in,
// full white from 2 on. With 1.45 a channel of 0.4 becomes 0.4 + 0.6 * 0.45 = 0.67. Alpha is kept.
Rgba shade(const Rgba& c, double f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    const double t = std::min(1.0, f - 1);
    return mix(c, Rgba{1, 1, 1, c.a}, t);
}

Rgba withAlpha(const Rgba& c, double a) { return {c.r, c.g, c.b, a}; }

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would make the matrix singular and put the context into a lasting error state,
    // so an empty ellipse adds nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore but the stretched matrix does not, so a later stroke has an
    // even width all round.
    cairo_restore(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is limited to half the shorter side: 100 x 20 with r = 30 gets r = 10. Cairo
    // joins the four corner arcs with straight sides.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void roundedBoxPath(cairo_t* cr, double cx, double cy, double w, double h, double r) {
    roundedRectPath(cr, cx - w / 2, cy - h / 2, w, h, r);
}

// Places the lobes at equal angles, each with a radius factor within 1 ± roughness. The radii are
// drawn before the phase; changing that order would change the shape every seed gives.
void blobPath(cairo_t* cr, double cx, double cy, double rx, double ry, double roughness, uint32_t seed, int lobes) {
    Random rng(seed);
    std::vector<double> radius(static_cast<size_t>(lobes));
    for (auto& r : radius) r = 1 + roughness * (rng.unit() * 2 - 1);
    const double phase = rng.unit() * 2 * M_PI;
    auto point = [&](int i) {
        const int n = lobes;
        const double a = phase + 2 * M_PI * i / n;
        // The curve asks for points -1 to lobes + 1; the double modulo wraps them round, so with 9
        // lobes -1 becomes 8.
        const double r = radius[static_cast<size_t>(((i % n) + n) % n)];
        return std::pair{cx + std::cos(a) * rx * r, cy + std::sin(a) * ry * r};
    };
    // Closed Catmull-Rom curve through the lobe points.
    cairo_new_sub_path(cr);
    auto [x0, y0] = point(0);
    cairo_move_to(cr, x0, y0);
    for (int i = 0; i < lobes; ++i) {
        // Each piece runs from b to c2. Its control points lie a sixth of the chord between the
        // neighbours away, so adjoining pieces share a tangent and the outline has no corners.
        auto [ax, ay] = point(i - 1);
        auto [bx, by] = point(i);
        auto [c2x, c2y] = point(i + 1);
        auto [dx, dy] = point(i + 2);
        cairo_curve_to(cr, bx + (c2x - ax) / 6, by + (c2y - ay) / 6, c2x - (dx - bx) / 6, c2y - (dy - by) / 6, c2x, c2y);
    }
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up in a y-up frame and alternates outer and inner corners: 5 points give
        // 10 corners, 36 degrees apart.
        const double a = rotation + M_PI / 2 + M_PI * i / points;
        const double r = (i % 2 == 0) ? outer : inner;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Two half circles, turned to the segment's direction, joined by cairo's straight lines. When both
// ends coincide, atan2 gives 0 and the result is a full circle.
void capsulePath(cairo_t* cr, double ax, double ay, double bx, double by, double width) {
    const double a = std::atan2(by - ay, bx - ax);
    const double r = width / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, bx, by, r, a - M_PI / 2, a + M_PI / 2);
    cairo_arc(cr, ax, ay, r, a + M_PI / 2, a + 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fillAndStroke(cairo_t* cr, const Rgba& fill, const Rgba& stroke, double lineWidth) {
    setColour(cr, fill);
    // The fill must preserve the path for the stroke; with no visible stroke a plain fill consumes
    // it at once.
    if (lineWidth > 0 && stroke.a > 0) {
        cairo_fill_preserve(cr);
        setColour(cr, stroke);
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void stroke(cairo_t* cr, const Rgba& c, double width) {
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void fillOutlined(cairo_t* cr, const Rgba& fill, const Rgba& outline, double width) {
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    stroke(cr, outline, width);
}

void fillWithPattern(cairo_t* cr, cairo_pattern_t* p, bool preserve) {
    cairo_set_source(cr, p);
    if (preserve) cairo_fill_preserve(cr);
    else cairo_fill(cr);
    // The context holds its own reference to its source, so the caller's can be dropped here. The
    // caller must not use p afterwards.
    cairo_pattern_destroy(p);
}

// Beyond y0 and y1 cairo extends the end colours, so the path may reach past the gradient.
void fillVertical(cairo_t* cr, double y0, const Rgba& bottom, double y1, const Rgba& top, bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_pattern_add_color_stop_rgba(p, 1, top.r, top.g, top.b, top.a);
    fillWithPattern(cr, p, preserve);
}

void fillShiny(cairo_t* cr, double cx, double cy, double r, const Rgba& base, bool preserve) {
    // In a y-up frame the highlight sits up and to the left: for r = 100, 35 each way. The outer
    // circle is 1.1 r, so a disc of radius r ends just short of the darkest shade.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy + r * 0.35, r * 0.05, cx, cy, r * 1.1);
    const Rgba light = shade(base, 1.45), dark = shade(base, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, light.a);
    cairo_pattern_add_color_stop_rgba(p, 0.6, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, dark.a);
    fillWithPattern(cr, p, preserve);
}

namespace {
void selectFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}
}  // namespace

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, TextStyle style) {
    cairo_save(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_translate(cr, cx, cy);
    if (m.yy < 0) cairo_scale(cr, 1, -1);  // keep glyphs upright in a y-up frame
    selectFont(cr, style.size, style.bold);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the inked box of the glyphs, not their advance or baseline; the bearings are the
    // offset from the origin to that box.
    cairo_move_to(cr, -ext.x_bearing - ext.width / 2, -ext.y_bearing - ext.height / 2);
    cairo_text_path(cr, text.c_str());
    if (style.outlineWidth > 0 && style.outline.a > 0) {
        setColour(cr, style.outline);
        // A stroke straddles the path and the fill drawn afterwards covers its inner half, so
        // doubling leaves outlineWidth visible outside.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Shrinks by 6% a step until the text fits, so the result can lie slightly below the largest
// fitting size: 100, 94, 88.36 and so on. Once the size is 6 or less it is returned without being
// measured. The identity matrix keeps the caller's frame out of the measurement, and the restore
// brings back its matrix and font.
double fitTextSize(cairo_t* cr, const std::string& text, double maxWidth, double maxHeight, double startSize, bool bold) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    double size = startSize;
    for (; size > 6; size *= 0.94) {
        selectFont(cr, size, bold);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, text.c_str(), &ext);
        if (ext.width <= maxWidth && ext.height <= maxHeight) break;
    }
    cairo_restore(cr);
    return size;
}

// Depends only on the bytes, so a name gives the same value in every run. Reading them as unsigned
// char keeps non-ASCII names independent of char's signedness, and overflow wraps as unsigned
// arithmetic defines.
uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace assetgen
