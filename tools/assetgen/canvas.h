#pragma once
// Drawing surface and the small set of cairo helpers every picture kind shares.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tools/assetgen/manifest.h"

namespace assetgen {

/// An ARGB image surface with its drawing context; written out as PNG.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    void writePng(const std::filesystem::path& path) const;

private:
    int m_width, m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

/// Origin at the picture's centre, y pointing up (the engine's convention).
void useLocalFrame(cairo_t* cr, double width, double height);
/// The canvas's context, already in its local frame, and the picture's size.
struct LocalFrame {
    cairo_t* cr;
    double w, h;
};
/// How most pictures start: `const auto [cr, w, h] = enterLocalFrame(c);`.
LocalFrame enterLocalFrame(const Canvas& c);
/// Design coordinates of the scene: the picture's anchor point ("anchor=", default the
/// centre) lies at the design point "at=", so pictures drawn this way line up in the scene.
void useDesignFrame(cairo_t* cr, const Entry& e);

// Colours.
void setColour(cairo_t* cr, const Rgba& c);
void setColour(cairo_t* cr, const Rgba& c, double alpha);
Rgba mix(const Rgba& a, const Rgba& b, double t);
Rgba shade(const Rgba& c, double factor);  // < 1 darker, > 1 lighter
Rgba withAlpha(const Rgba& c, double a);

// Paths (in the current frame).
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
/// A rounded rectangle given by its centre.
void roundedBoxPath(cairo_t* cr, double cx, double cy, double w, double h, double r);
/// An irregular smooth blob around (cx, cy): a smudge, a stone, a puff.
void blobPath(cairo_t* cr, double cx, double cy, double rx, double ry, double roughness, uint32_t seed, int lobes = 9);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
/// A segment of thickness `width` with round ends from a to b.
void capsulePath(cairo_t* cr, double ax, double ay, double bx, double by, double width);

void fillAndStroke(cairo_t* cr, const Rgba& fill, const Rgba& stroke, double lineWidth);
/// Strokes the current path in colour `c`, `width` wide, with round ends and round joins.
void stroke(cairo_t* cr, const Rgba& c, double width);
/// Fills the current path with `fill`, then strokes it in `outline` as stroke() does.
void fillOutlined(cairo_t* cr, const Rgba& fill, const Rgba& outline, double width);
/// Fills the current path with the pattern `p` and destroys the pattern.
void fillWithPattern(cairo_t* cr, cairo_pattern_t* p, bool preserve = false);
/// Fills the current path with a vertical gradient from `top` (at y1) to `bottom` (at y0).
void fillVertical(cairo_t* cr, double y0, const Rgba& bottom, double y1, const Rgba& top, bool preserve = false);
/// Fills the current path with a radial gradient, light at (hx, hy).
void fillShiny(cairo_t* cr, double cx, double cy, double r, const Rgba& base, bool preserve = false);

// Text (DejaVu Sans Bold), centred on (cx, cy) of the current frame whichever way y points.
struct TextStyle {
    double size = 32;
    Rgba fill{1, 1, 1, 1};
    Rgba outline{0, 0, 0, 0};
    double outlineWidth = 0;
    bool bold = true;
};
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, TextStyle style);
/// The largest size (up to `style.size`) at which `text` fits `maxWidth` x `maxHeight`.
double fitTextSize(cairo_t* cr, const std::string& text, double maxWidth, double maxHeight, double startSize, bool bold = true);

/// Small deterministic random numbers, so the pictures are the same on every build.
class Random {
public:
    explicit Random(uint32_t seed) : m_state(seed * 2654435761u + 0x9e3779b9u) { next(); }
    uint32_t next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    double unit() { return (next() & 0xffffff) / double(0x1000000); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    uint32_t m_state;
};

uint32_t hashName(const std::string& s);

}  // namespace assetgen
