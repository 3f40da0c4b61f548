// What the tools treat: dirt smudges, specks and stains, tartar stones, cavities, food bits,
// rough spots, cream dabs, pimples, water, braces and the germs.
#include <cmath>

#include "tools/assetgen/kinds.h"

namespace assetgen {
namespace {

// Paints procedural sprites of the things the tools work on. addTargetKinds registers the drawers
// by kind name; a drawer gets a canvas and an entry, enters a frame centred on the picture, reads
// its options and paints from back to front. Positions and sizes are mostly fractions of width and
// height, so the shapes follow the picture's size, while line widths are fixed. Irregular outlines
// are seeded through seedOf, which prefers the entry's own seed and otherwise hashes its name;
// germs are seeded from type and frame instead.
uint32_t seedOf(const Entry& e) { return e.has("seed") ? static_cast<uint32_t>(e.integer("seed")) * 7919u + 13u : hashName(e.name); }

/// A soft-edged smudge: layered blobs, darker towards the middle, with specks.
void smudge(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba colour = e.colour("colour", {0.55, 0.36, 0.18, 1});
    const double alpha = e.num("alpha", 0.85);
    const int specks = e.integer("specks", 6);
    Random rng(seedOf(e));
    // The three layers shrink to 1.0, 0.78 and 0.56 of the full size while their alpha factor
    // rises through 0.45, 0.65 and 0.85. Stacking them makes the middle dark and leaves the rim
    // soft.
    for (int layer = 0; layer < 3; ++layer) {
        const double f = 1.0 - layer * 0.22;
        blobPath(cr, rng.range(-2, 2), rng.range(-2, 2), w * 0.46 * f, h * 0.46 * f, 0.22, rng.next(), 9);
        setColour(cr, shade(colour, 1.0 - layer * 0.12), alpha * (0.45 + layer * 0.2));
        cairo_fill(cr);
    }
    for (int i = 0; i < specks; ++i) {
        // A speck's radius is 4 to 9 % of the shorter side and its centre stays within 30 % of the
        // middle, which keeps it on the smudge. A count of zero simply skips the loop.
        const double r = std::min(w, h) * rng.range(0.04, 0.09);
        ellipsePath(cr, rng.range(-w * 0.3, w * 0.3), rng.range(-h * 0.3, h * 0.3), r, r * rng.range(0.7, 1.0));
        setColour(cr, shade(colour, 0.6), alpha);
        cairo_fill(cr);
    }
}

void stone(Canvas& c, const Entry& e) {
    // A tartar stone: a lumpy yellow stone with a highlight.
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba colour = e.colour("colour", {0.93, 0.8, 0.3, 1});
    Random rng(seedOf(e));
    blobPath(cr, 0, 0, w * 0.42, h * 0.4, 0.22, rng.next(), 7);
    fillShiny(cr, 0, 0, std::max(w, h) * 0.42, colour, true);
    stroke(cr, shade(colour, 0.55), 3);
    // Pits are drawn after the outline and stay near the middle, so they sit on the stone and
    // leave its contour alone.
    for (int i = 0; i < 4; ++i) {
        ellipsePath(cr, rng.range(-w * 0.22, w * 0.22), rng.range(-h * 0.2, h * 0.2), w * 0.05, h * 0.04);
        setColour(cr, shade(colour, 0.7));
        cairo_fill(cr);
    }
}

void cavity(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    Random rng(seedOf(e));
    blobPath(cr, 0, 0, w * 0.45, h * 0.43, 0.15, rng.next(), 8);
    setColour(cr, {0.45, 0.3, 0.15, 0.9});
    cairo_fill(cr);
    // The dark hole goes over the brown decay, one unit off centre, so the brown rim is slightly
    // uneven.
    blobPath(cr, 1, -1, w * 0.3, h * 0.28, 0.2, rng.next(), 7);
    setColour(cr, {0.08, 0.04, 0.03, 1});
    cairo_fill(cr);
}

void food(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const std::string v = e.str("variant", "leaf");
    if (v == "leaf") {
        cairo_move_to(cr, -w * 0.42, -h * 0.2);
        cairo_curve_to(cr, -w * 0.2, h * 0.5, w * 0.3, h * 0.4, w * 0.42, h * 0.2);
        cairo_curve_to(cr, w * 0.2, -h * 0.45, -w * 0.2, -h * 0.4, -w * 0.42, -h * 0.2);
        cairo_close_path(cr);
        fillShiny(cr, 0, 0, w * 0.4, {0.35, 0.72, 0.25, 1}, true);
        stroke(cr, {0.15, 0.4, 0.1, 1}, 3);
        // The midrib follows the line between the leaf's two pointed ends, stopping a little short
        // of both.
        cairo_move_to(cr, -w * 0.38, -h * 0.18);
        cairo_line_to(cr, w * 0.38, h * 0.18);
        stroke(cr, {0.2, 0.5, 0.15, 1}, 2);
    } else if (v == "carrot") {
        cairo_move_to(cr, -w * 0.4, h * 0.25);
        cairo_line_to(cr, w * 0.42, h * 0.05);
        cairo_line_to(cr, -w * 0.3, -h * 0.35);
        cairo_close_path(cr);
        fillShiny(cr, 0, 0, w * 0.4, {1, 0.55, 0.15, 1}, true);
        stroke(cr, {0.6, 0.3, 0.05, 1}, 3);
    } else {  // a crumb of bread
        // Any variant other than "leaf" or "carrot" ends up here, so a misspelt name gives a crumb
        // and no error.
        blobPath(cr, 0, 0, w * 0.42, h * 0.38, 0.25, seedOf(e), 7);
        fillShiny(cr, 0, 0, w * 0.4, {0.9, 0.72, 0.45, 1}, true);
        stroke(cr, {0.55, 0.38, 0.2, 1}, 3);
    }
}

void rough(Canvas& c, const Entry& e) {
    // A rough, chalky patch on a tooth.
    const auto [cr, w, h] = enterLocalFrame(c);
    Random rng(seedOf(e));
    blobPath(cr, 0, 0, w * 0.44, h * 0.42, 0.2, rng.next(), 9);
    setColour(cr, {0.72, 0.7, 0.62, 0.9});
    // The fill has to preserve the path because the same blob becomes the clip on the next line.
    // cairo_clip then consumes it, so the hatching starts from an empty path.
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    for (int i = 0; i < 14; ++i) {
        const double x = rng.range(-w / 2, w / 2), y = rng.range(-h / 2, h / 2);
        cairo_move_to(cr, x - 6, y - 4);
        cairo_line_to(cr, x + 6, y + 4);
    }
    stroke(cr, {0.45, 0.43, 0.38, 0.9}, 2);
    // The clip would otherwise cut off whatever is drawn next on this context. Resetting removes
    // every clip, including one set before this function.
    cairo_reset_clip(cr);
}

void creamDab(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba colour = e.colour("colour", {0.92, 0.97, 1, 1});
    for (int i = 0; i < 3; ++i) {
        // The dollops have scales 1, 0.72 and 0.44 and centres at -0.25h, -0.03h and 0.19h. They
        // are drawn bottom first, so each smaller one overlaps the one below it.
        const double s = 1 - i * 0.28;
        ellipsePath(cr, 0, -h * 0.25 + i * h * 0.22, w * 0.44 * s, h * 0.2 * s);
        fillShiny(cr, 0, -h * 0.25 + i * h * 0.22, w * 0.44 * s, colour, true);
        stroke(cr, {0.55, 0.7, 0.85, 1}, 2.5);
    }
}

void pimple(Canvas& c, const Entry&) {
    const auto [cr, w, h] = enterLocalFrame(c);
    ellipsePath(cr, 0, 0, w * 0.46, h * 0.44);
    setColour(cr, {0.95, 0.35, 0.35, 0.5});
    cairo_fill(cr);
    ellipsePath(cr, 0, 0, w * 0.3, h * 0.28);
    fillShiny(cr, 0, 0, w * 0.3, {0.95, 0.3, 0.3, 1}, true);
    stroke(cr, {0.6, 0.1, 0.1, 1}, 2);
    ellipsePath(cr, -w * 0.02, h * 0.05, w * 0.12, h * 0.1);
    setColour(cr, {1, 0.95, 0.75, 1});
    cairo_fill(cr);
}

void water(Canvas& c, const Entry& e) {
    // A pool of water, or drool running down ("drip=1").
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba colour = e.colour("colour", {0.45, 0.7, 1, 0.6});
    if (e.flag("drip")) {
        const double top = h * 0.2;  // the pool on the lip, 30 % below the top
        ellipsePath(cr, 0, top, w * 0.45, h * 0.16);
        // The drips grow longer from left to right, ending at -0.25h, -0.35h and -0.45h. They join
        // the pool's path instead of being filled one by one, because a single fill paints the
        // translucent colour once where the shapes overlap.
        for (int i = -1; i <= 1; ++i) capsulePath(cr, i * w * 0.22, top, i * w * 0.2, -h * (0.25 + 0.1 * (i + 1)), w * 0.14);
    } else {
        blobPath(cr, 0, 0, w * 0.46, h * 0.42, 0.08, seedOf(e), 10);
    }
    setColour(cr, colour);
    cairo_fill_preserve(cr);
    stroke(cr, withAlpha(shade(colour, 0.7), 0.9), 3);
    ellipsePath(cr, -w * 0.15, h * (e.flag("drip") ? 0.25 : 0.1), w * 0.1, h * 0.05);
    setColour(cr, {1, 1, 1, 0.7});
    cairo_fill(cr);
}

const Rgba kBraceColours[8] = {{0.6, 0.65, 0.72, 1}, {0.95, 0.3, 0.35, 1}, {0.25, 0.55, 0.95, 1}, {0.35, 0.8, 0.4, 1},
                              {0.98, 0.75, 0.2, 1},  {0.75, 0.4, 0.9, 1},  {1, 0.5, 0.75, 1},   {0.2, 0.8, 0.8, 1}};

void brace(Canvas& c, const Entry& e) {
    // A short brace: brackets on a wire, one colour (and pattern) per style.
    const auto [cr, w, h] = enterLocalFrame(c);
    // The clamp keeps the index inside the eight colours: style 0 uses the first and style 12 the
    // last. A new colour needs the upper bound raised as well.
    const int style = std::clamp(e.integer("style", 1), 1, 8);
    const Rgba colour = kBraceColours[style - 1];
    cairo_move_to(cr, -w * 0.46, h * 0.05);
    cairo_curve_to(cr, -w * 0.2, -h * 0.12, w * 0.2, -h * 0.12, w * 0.46, h * 0.05);
    stroke(cr, {0.5, 0.52, 0.58, 1}, 5);
    for (int i = 0; i < 4; ++i) {
        // The inner two brackets sit 0.07h lower to follow the wire, whose curve dips to about
        // -0.078h in the middle.
        const double x = -w * 0.36 + i * w * 0.24, y = (i == 0 || i == 3) ? 0 : -h * 0.07;
        roundedBoxPath(cr, x, y, w * 0.16, h * 0.5, 6);
        fillShiny(cr, x, y, w * 0.1, colour, true);
        stroke(cr, shade(colour, 0.55), 2.5);
        // Even styles carry a star and odd ones a dot, so neighbouring styles differ in more than
        // colour.
        if (style % 2 == 0) {
            starPath(cr, x, y, w * 0.05, w * 0.02, 5);
            setColour(cr, {1, 1, 1, 0.9});
            cairo_fill(cr);
        } else {
            ellipsePath(cr, x, y, w * 0.035, w * 0.035);
            setColour(cr, {1, 1, 1, 0.9});
            cairo_fill(cr);
        }
    }
}

const Rgba kGermColours[5] = {{0.45, 0.8, 0.25, 1}, {0.65, 0.4, 0.9, 1}, {1, 0.6, 0.2, 1}, {0.25, 0.65, 0.95, 1}, {0.95, 0.4, 0.6, 1}};

/// Germ type 1..5, frame 1..4: frames 1 to 3 wobble (alive), frame 3 and 4 form the death.
/// Germs stand on their base (the scenes anchor them 10 % above the bottom).
void germ(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const int type = std::clamp(e.integer("type", 1), 1, 5), frame = std::clamp(e.integer("frame", 1), 1, 4);
    const Rgba colour = kGermColours[type - 1];
    // The splat shares nothing with the living body but the colour, hence the early return. Its
    // outline is seeded by type alone.
    if (frame == 4) {
        // Splat: flattened, faded, with crossed eyes.
        blobPath(cr, 0, -h * 0.28, w * 0.44, h * 0.16, 0.3, static_cast<uint32_t>(type), 9);
        setColour(cr, colour, 0.7);
        cairo_fill(cr);
        for (int s : {-1, 1}) {
            const double x = s * w * 0.14, y = -h * 0.26;
            cairo_move_to(cr, x - 7, y - 7);
            cairo_line_to(cr, x + 7, y + 7);
            cairo_move_to(cr, x - 7, y + 7);
            cairo_line_to(cr, x + 7, y - 7);
        }
        stroke(cr, {0.15, 0.1, 0.1, 1}, 3.5);
        return;
    }
    const double squash = frame == 1 ? 1.0 : frame == 2 ? 0.9 : 1.08;
    // A flatter body is also made wider: frame 2 has 0.9 of the height and about 1.05 times the
    // width.
    const double rx = w * 0.34 / std::sqrt(squash), ry = h * 0.3 * squash;
    // Adding ry keeps the base at -0.38h whatever the squash. Frame 1 has ry 0.3h and centre
    // -0.08h, frame 2 has 0.27h and -0.11h, so the germ bobs without leaving the ground.
    const double cy = -h * 0.4 + ry + h * 0.02;
    // Feelers or spikes per type.
    const int spikes = 5 + type;
    for (int i = 0; i < spikes; ++i) {
        // Spikes fan over the top from 18 to 162 degrees, and the frame term sways them by about
        // 4.6 degrees either way. There are at least six, so the divisor cannot be zero. They are
        // drawn before the body, which hides their roots.
        const double a = M_PI * (0.1 + 0.8 * i / (spikes - 1)) + (frame - 2) * 0.08;
        const double x0 = std::cos(a) * rx * 0.9, y0 = cy + std::sin(a) * ry * 0.9;
        const double x1 = std::cos(a) * rx * 1.35, y1 = cy + std::sin(a) * ry * 1.35;
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        stroke(cr, shade(colour, 0.6), 4);
        ellipsePath(cr, x1, y1, 5, 5);
        setColour(cr, shade(colour, 0.6));
        cairo_fill(cr);
    }
    // The seed differs for every type and living frame (type 1 uses 4, 5 and 6, type 2 uses 7, 8
    // and 9), which makes the outline wobble during the animation.
    blobPath(cr, 0, cy, rx, ry, type == 3 ? 0.12 : 0.05, static_cast<uint32_t>(type * 3 + frame), 9);
    fillShiny(cr, 0, cy, std::max(rx, ry), colour, true);
    stroke(cr, shade(colour, 0.5), 3);
    // Eyes (closed in frame 3, the start of the death) and a grin.
    for (int s : {-1, 1}) {
        const double x = s * rx * 0.38, y = cy + ry * 0.2;
        if (frame == 3) {
            cairo_move_to(cr, x - 7, y);
            cairo_line_to(cr, x + 7, y);
            stroke(cr, {0.1, 0.1, 0.1, 1}, 3);
        } else {
            ellipsePath(cr, x, y, rx * 0.2, ry * 0.24);
            setColour(cr, {1, 1, 1, 1});
            cairo_fill(cr);
            ellipsePath(cr, x + s * 2, y - 2, rx * 0.09, ry * 0.11);
            setColour(cr, {0.1, 0.1, 0.1, 1});
            cairo_fill(cr);
        }
    }
    // Without a new sub-path, cairo would join the current point to the start of the arc with a
    // line.
    cairo_new_sub_path(cr);
    // The arc runs from -27 to -153 degrees through -90, the lowest point with y up, which makes a
    // smile. cairo_arc would take the long way over the top.
    cairo_arc_negative(cr, 0, cy - ry * 0.15, rx * 0.35, -M_PI * 0.15, -M_PI * 0.85);
    stroke(cr, {0.15, 0.05, 0.05, 1}, 3);
}

}  // namespace

// The stub source defines this same function with an empty body, so a program can link only one of
// the two. The drawers are local to this source, which makes these names the way to reach them;
// note that creamDab goes by "cream".
void addTargetKinds(Kinds& k) {
    k.add("smudge", smudge);
    k.add("stone", stone);
    k.add("cavity", cavity);
    k.add("food", food);
    k.add("rough", rough);
    k.add("cream", creamDab);
    k.add("pimple", pimple);
    k.add("water", water);
    k.add("brace", brace);
    k.add("germ", germ);
}

}  // namespace assetgen
