// Inside the mouth: the rows of teeth (clean, with gaps, with brace wires), single-tooth
// overlays that sit exactly on a tooth of the row (decayed, new, outline, broken), the mouth
// close-up and tongue of the germs popup, and the x-ray skeleton picture.
#include <cmath>
#include <vector>

#include "tools/assetgen/dentition.h"
#include "tools/assetgen/face_geometry.h"
#include "tools/assetgen/kinds.h"

namespace assetgen {
namespace {

const Rgba kEnamel{0.99, 0.98, 0.93, 1};
const Rgba kToothLine{0.55, 0.6, 0.7, 1};
const Rgba kGum{0.96, 0.55, 0.6, 1};

/// Moves into the tooth's own frame: origin at its centre, +y towards the gum.
void enterTooth(cairo_t* cr, const Tooth& t) {
    // Changes the matrix without saving it, so callers wrap it in a save and restore. The move
    // must come before the turn, or the centre itself would be rotated. The angle is 0 for an
    // upper tooth in the middle of the row and -pi for a lower one, so in both rows -y is the
    // biting edge.
    cairo_translate(cr, t.x, t.y);
    cairo_rotate(cr, t.angle);
}

// The corner radius follows the width, so crowns of different sizes keep the same shape.
void crownPath(cairo_t* cr, const Tooth& t, double grow = 0) {
    roundedBoxPath(cr, 0, 0, t.width + grow, t.height + grow, (t.width + grow) * 0.2);
}

void drawGum(cairo_t* cr, const Tooth& t) {
    cairo_save(cr);
    enterTooth(cr, t);
    // The gum spans 0.21 to 0.63 of the tooth's height from its centre, while the crown ends at
    // 0.5, so a rim shows beyond it. At 1.12 times a width that already exceeds the spacing,
    // neighbouring pieces merge into one band.
    roundedBoxPath(cr, 0, t.height * 0.42, t.width * 1.12, t.height * 0.42, 14);
    setColour(cr, kGum);
    cairo_fill(cr);
    cairo_restore(cr);
}

enum class ToothLook { Clean, Decayed, New, Outline, Broken };

// Draws one crown in the chosen look. The outer save and restore bring back not only the matrix
// but also the dash pattern that the Outline look sets.
void drawTooth(cairo_t* cr, const Tooth& t, ToothLook look) {
    cairo_save(cr);
    enterTooth(cr, t);
    // The crown path is built once for all looks. The first fill in each case must keep it,
    // because the stroke that follows draws the outline from it.
    crownPath(cr, t);
    switch (look) {
        case ToothLook::Outline: {
            setColour(cr, {1, 1, 1, 0.25});
            cairo_fill_preserve(cr);
            const double dash[] = {9, 6};
            cairo_set_dash(cr, dash, 2, 0);
            stroke(cr, {1, 0.95, 0.3, 1}, 5);
            break;
        }
        case ToothLook::Decayed: {
            fillVertical(cr, -t.height / 2, {0.72, 0.56, 0.3, 1}, t.height / 2, {0.85, 0.75, 0.5, 1}, true);
            stroke(cr, {0.4, 0.28, 0.15, 1}, 3);
            // The seed comes from the tooth's position, so a given tooth gets the same spots on
            // every run while different teeth look different.
            Random rng(static_cast<uint32_t>(t.x * 7 + t.y));
            for (int i = 0; i < 3; ++i) {
                // Centres stay within a quarter of the width from the middle and the radius is
                // 0.15 of it, so a spot reaches about 0.4 where the crown's edge is at 0.5,
                // leaving some room for its uneven outline.
                blobPath(cr, rng.range(-t.width * 0.25, t.width * 0.25), rng.range(-t.height * 0.3, t.height * 0.25), t.width * 0.15,
                         t.width * 0.12, 0.3, rng.next());
                setColour(cr, {0.25, 0.15, 0.08, 0.9});
                cairo_fill(cr);
            }
            break;
        }
        case ToothLook::New:
            fillVertical(cr, -t.height / 2, {1, 1, 1, 1}, t.height / 2, {0.92, 0.96, 1, 1}, true);
            stroke(cr, {0.45, 0.6, 0.85, 1}, 3);
            starPath(cr, -t.width * 0.18, t.height * 0.15, 9, 3, 4);
            setColour(cr, {1, 1, 1, 1});
            cairo_fill(cr);
            break;
        case ToothLook::Broken: {
            // A chipped corner (dark), and cracks.
            fillVertical(cr, -t.height / 2, shade(kEnamel, 0.93), t.height / 2, kEnamel, true);
            stroke(cr, kToothLine, 3);
            // The dark patch is painted over the finished crown and goes 2 units past its edges,
            // enough to hide the outer half of the 3 unit outline, so the corner looks missing.
            cairo_move_to(cr, -t.width / 2 - 2, -t.height * 0.05);
            cairo_line_to(cr, -t.width * 0.1, -t.height * 0.15);
            cairo_line_to(cr, -t.width * 0.02, -t.height * 0.35);
            cairo_line_to(cr, t.width * 0.15, -t.height / 2 - 2);
            cairo_line_to(cr, -t.width / 2 - 2, -t.height / 2 - 2);
            cairo_close_path(cr);
            setColour(cr, {0.3, 0.05, 0.08, 1});
            cairo_fill(cr);
            // The crack starts at a corner of the chipped patch, so the two read as one break.
            // Keep this point equal to the second point of the patch.
            cairo_move_to(cr, -t.width * 0.1, -t.height * 0.15);
            cairo_line_to(cr, t.width * 0.05, t.height * 0.1);
            cairo_line_to(cr, -t.width * 0.05, t.height * 0.3);
            stroke(cr, {0.35, 0.3, 0.3, 1}, 3);
            break;
        }
        case ToothLook::Clean:
            // Slightly darker at the biting edge and full enamel towards the gum, in the tooth's
            // own frame, so upper and lower teeth are shaded alike.
            fillVertical(cr, -t.height / 2, shade(kEnamel, 0.94), t.height / 2, kEnamel, true);
            stroke(cr, kToothLine, 3);
            break;
    }
    cairo_restore(cr);
}

// Tells whether the tooth is the nearest one to a listed point. It compares addresses, which works
// because dentition() returns the same static vector each time and toothNear() a reference into
// it; a copied Tooth would never match.
bool isGap(const Tooth& t, const std::vector<double>& gaps) {
    // The list is flat, x and y in turn. Testing i + 1 < size skips an odd number at the end and,
    // unlike size - 1, cannot wrap around for an empty list.
    for (size_t i = 0; i + 1 < gaps.size(); i += 2)
        if (&toothNear(gaps[i], gaps[i + 1]) == &t) return true;
    return false;
}

void wire(cairo_t* cr, bool upper, const Rgba& colour) {
    bool first = true;
    for (const auto& t : dentition()) {
        if (t.upper != upper) continue;
        cairo_save(cr);
        enterTooth(cr, t);
        // The bracket is centred slightly on the biting side of the tooth, at -0.05 of its height.
        // The wire's points further down use the same offset and must change with it.
        roundedBoxPath(cr, 0, -t.height * 0.05, t.width * 0.42, t.height * 0.32, 4);
        setColour(cr, {0.75, 0.78, 0.82, 1});
        cairo_fill_preserve(cr);
        stroke(cr, {0.4, 0.42, 0.48, 1}, 2);
        cairo_restore(cr);
    }
    for (const auto& t : dentition()) {
        if (t.upper != upper) continue;
        // Computes by hand where the bracket's centre lies on the page, since the wire is one path
        // across many tooth frames. For an angle of 0 and a height of 92 that is 4.6 below the
        // tooth's centre; for -pi and 110 it is 5.5 above.
        const double x = t.x - std::sin(t.angle) * -t.height * 0.05, y = t.y + std::cos(t.angle) * -t.height * 0.05;
        if (first) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
        first = false;
    }
    stroke(cr, colour, 4);
}

void teeth(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const auto gaps = e.numbers("gaps");
    // All gums go down before the first crown, because each piece is wider than its tooth and
    // would otherwise cover part of a neighbour.
    for (const auto& t : dentition()) drawGum(cr, t);
    for (const auto& t : dentition()) {
        if (isGap(t, gaps)) {
            // A gap: dark gum where the tooth was pulled.
            cairo_save(cr);
            enterTooth(cr, t);
            // The hole reaches from -0.15 to 0.45 of the height, so it runs into the gum, which
            // starts at 0.21, and looks like an empty socket.
            roundedBoxPath(cr, 0, t.height * 0.15, t.width * 0.8, t.height * 0.6, 14);
            setColour(cr, {0.6, 0.15, 0.2, 1});
            cairo_fill(cr);
            cairo_restore(cr);
            continue;
        }
        drawTooth(cr, t, ToothLook::Clean);
    }
    const std::string wires = e.str("wires");
    // Wires are drawn after all the teeth so that they lie in front. A value other than "lower",
    // "upper" or "both", or none, gives a row without wires.
    if (wires == "lower" || wires == "both") wire(cr, false, {0.55, 0.58, 0.65, 1});
    if (wires == "upper" || wires == "both") wire(cr, true, {0.55, 0.58, 0.65, 1});
}

// An unknown or missing style falls back to a clean tooth.
ToothLook toothLookOf(const std::string& s) {
    if (s == "decayed") return ToothLook::Decayed;
    if (s == "new") return ToothLook::New;
    if (s == "outline") return ToothLook::Outline;
    if (s == "broken") return ToothLook::Broken;
    return ToothLook::Clean;
}

/// One tooth of the row, the one nearest to "at": it covers that tooth exactly.
void toothOverlay(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const auto [x, y] = e.pair("at");
    // The point only has to be closer to this tooth than to any other. Because the geometry comes
    // from the same dentition as teeth(), the overlay matches the row without any coordinates to
    // tune.
    const Tooth& t = toothNear(x, y);
    // A new tooth brings its own gum, painted first so that the crown overlaps it just as in the
    // row.
    if (e.str("style") == "new") drawGum(cr, t);
    drawTooth(cr, t, toothLookOf(e.str("style")));
}

void mouthCloseUp(Canvas& c, const Entry&) {
    // The inside of an open mouth: palate, throat and uvula (the tongue is its own picture).
    const auto [cr, w, h] = enterLocalFrame(c);
    // The radius is 6 less than half the size and the outline is 12 wide, so the lip's outer edge
    // just touches the border of the picture.
    ellipsePath(cr, 0, 0, w / 2 - 6, h / 2 - 6);
    fillShiny(cr, 0, 20, w / 2, {0.55, 0.1, 0.15, 1}, true);
    stroke(cr, {0.85, 0.4, 0.45, 1}, 12);
    ellipsePath(cr, 0, -h * 0.05, w * 0.22, h * 0.26);
    setColour(cr, {0.25, 0.02, 0.05, 1});
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_new_sub_path(cr);
        // Four ridges of the palate with radii of 0.30, 0.34, 0.38 and 0.42 of the width, each
        // from 36 to 144 degrees above the throat. The new sub-path keeps cairo from joining an
        // arc to an earlier point.
        cairo_arc(cr, 0, -h * 0.1, w * (0.3 + 0.04 * i), M_PI * 0.2, M_PI * 0.8);
        stroke(cr, {0.8, 0.35, 0.4, 0.7}, 5);
    }
    // The uvula is drawn after the throat and the ridges, so it hangs in front of both. Its lowest
    // point is at 0.25 * -0.06 + 0.75 * -0.12 = -0.105 of the height.
    cairo_move_to(cr, -w * 0.05, h * 0.16);
    cairo_curve_to(cr, -w * 0.05, h * 0.05, -w * 0.09, 0, -w * 0.07, -h * 0.06);
    cairo_curve_to(cr, -w * 0.04, -h * 0.12, w * 0.04, -h * 0.12, w * 0.07, -h * 0.06);
    cairo_curve_to(cr, w * 0.09, 0, w * 0.05, h * 0.05, w * 0.05, h * 0.16);
    cairo_close_path(cr);
    fillShiny(cr, 0, -h * 0.04, w * 0.08, {0.95, 0.5, 0.55, 1}, true);
    stroke(cr, {0.6, 0.15, 0.2, 1}, 3);
}

void tongue(Canvas& c, const Entry&) {
    const auto [cr, w, h] = enterLocalFrame(c);
    cairo_move_to(cr, -w * 0.45, h * 0.35);
    cairo_curve_to(cr, -w * 0.5, -h * 0.2, -w * 0.25, -h * 0.48, 0, -h * 0.48);
    cairo_curve_to(cr, w * 0.25, -h * 0.48, w * 0.5, -h * 0.2, w * 0.45, h * 0.35);
    cairo_curve_to(cr, w * 0.2, h * 0.48, -w * 0.2, h * 0.48, -w * 0.45, h * 0.35);
    cairo_close_path(cr);
    fillShiny(cr, 0, 0, w * 0.45, {0.95, 0.5, 0.55, 1}, true);
    stroke(cr, {0.6, 0.2, 0.25, 1}, 6);
    cairo_move_to(cr, 0, h * 0.38);
    cairo_line_to(cr, 0, -h * 0.2);
    stroke(cr, {0.75, 0.3, 0.35, 1}, 6);
    // The fixed seed makes the 40 taste buds fall in the same places on every run.
    Random rng(11);
    for (int i = 0; i < 40; ++i) {
        ellipsePath(cr, rng.range(-w * 0.38, w * 0.38), rng.range(-h * 0.35, h * 0.3), 4, 4);
        setColour(cr, {1, 0.7, 0.72, 0.7});
        cairo_fill(cr);
    }
}

/// An x-ray of the boy's head. The scanner's window shows the region of this picture that lies
/// under it when the picture's face point (X, Y) sits at pixel (X + 68, Y + 32) counted from
/// the bottom left; the sore tooth is drawn where the scanner finds it.
void skeleton(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_identity_matrix(cr);
    cairo_set_source_rgb(cr, 0.02, 0.06, 0.16);
    cairo_paint(cr);
    // Flips the picture so that y counts up from the bottom, at one pixel per design unit. With
    // the default offset, the face point (212, 458) lands 280 pixels from the left and 490 from
    // the bottom.
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
    const auto [ox, oy] = e.pair("offset", {68, 32});
    cairo_translate(cr, ox, oy);
    using namespace face;
    const Rgba bone{0.75, 0.88, 1, 0.55}, boneLine{0.8, 0.92, 1, 0.9};
    ellipsePath(cr, kHeadX, kHeadY + 40, kHeadRx - 20, kHeadRy - 10);
    setColour(cr, bone, 0.35);
    cairo_fill_preserve(cr);
    stroke(cr, boneLine, 8);
    for (int side : {-1, 1}) {
        ellipsePath(cr, eyeX(side), kEyeY + 10, kEyeRx + 14, kEyeRy + 18);
        // The sockets, and the nose below, are filled with the background colour, so they look
        // like holes in the skull. They have to come after the skull is painted.
        setColour(cr, {0.02, 0.06, 0.16, 1});
        cairo_fill_preserve(cr);
        stroke(cr, boneLine, 6);
    }
    cairo_move_to(cr, kNoseX, kNoseY + 40);
    cairo_line_to(cr, kNoseX - 30, kNoseY - 30);
    cairo_line_to(cr, kNoseX + 30, kNoseY - 30);
    cairo_close_path(cr);
    setColour(cr, {0.02, 0.06, 0.16, 1});
    cairo_fill(cr);
    // Jaws and teeth with their roots.
    ellipsePath(cr, kMouthX, kMouthY, kLipRx + 10, kLipRy + 40);
    stroke(cr, boneLine, 10);
    for (const auto& t : dentition()) {
        cairo_save(cr);
        cairo_translate(cr, t.x, t.y);
        cairo_rotate(cr, t.angle);
        for (int r : {-1, 1}) {
            // Each tooth gets two roots, reaching from inside the crown to 1.15 of the height,
            // well beyond the crown's end at 0.5. They are drawn first, so the crown covers their
            // near ends.
            capsulePath(cr, r * t.width * 0.18, t.height * 0.2, r * t.width * 0.14, t.height * 1.15, t.width * 0.22);
            setColour(cr, bone);
            cairo_fill(cr);
        }
        // Narrower than in the normal row, so a thin dark line separates neighbouring teeth.
        roundedBoxPath(cr, 0, 0, t.width * 0.92, t.height, t.width * 0.3);
        setColour(cr, {0.9, 0.97, 1, 0.85});
        cairo_fill_preserve(cr);
        stroke(cr, {0.5, 0.7, 0.9, 1}, 2);
        cairo_restore(cr);
    }
    // The sore spot at the root of a lower tooth.
    const auto [sx, sy] = e.pair("spot", {212, 458});
    // Snapping to the nearest tooth keeps the glow on a tooth even when the entry's spot falls
    // between two.
    const Tooth& t = toothNear(sx, sy);
    // Turns the tooth's own point (0, 0.35 * height) into page coordinates, so the glow moves
    // towards the root. For a lower tooth with an angle of -pi and a height of 110, that is 38.5
    // units down.
    const double rx = t.x - std::sin(t.angle) * t.height * 0.35, ry = t.y + std::cos(t.angle) * t.height * 0.35;
    cairo_pattern_t* p = cairo_pattern_create_radial(rx, ry, 4, rx, ry, 60);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.55, 0.2, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.3, 0.2, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.2, 0.2, 0);
    cairo_set_source(cr, p);
    // The radius equals the gradient's outer circle, where the colour is fully transparent, so the
    // glow has no visible edge.
    ellipsePath(cr, rx, ry, 60, 60);
    cairo_fill(cr);
    // Cairo holds its own reference to the source pattern, so this only gives up the one created
    // here.
    cairo_pattern_destroy(p);
    cairo_identity_matrix(cr);
    (void)w;
}

}  // namespace

void addMouthKinds(Kinds& k) {
    k.add("teeth", teeth);
    k.add("tooth", toothOverlay);
    k.add("mouthcloseup", mouthCloseUp);
    k.add("tongue", tongue);
    k.add("skeleton", skeleton);
}

}  // namespace assetgen
