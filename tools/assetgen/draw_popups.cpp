// Furniture and close-ups of the treatment scenes: the dental chair, the instrument table,
// the tool panel and the plate; patient 1's teeth close-up with its gum flap, pus, cuts, cutter
// guide and cream; the teeth puzzle; the suction bucket and its hose; laser beams and the
// grinder's spinning head. Pictures that must meet are drawn in design coordinates ("at=").
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/assetgen/kinds.h"

namespace assetgen {
namespace {

// Paints the popup pictures with cairo and hands the painters to addPopupKinds, which registers
// them under kind names. Each painter takes a Canvas and an Entry of settings and works in a local
// frame, centred on the picture, or in the design frame, where pictures that belong together share
// coordinates. Y grows upwards in both. Shapes are laid down back to front, so the order of the
// calls decides what hides what, and a shape is filled before it is outlined. Coordinate lists
// such as points, places and path have their length checked before they are indexed.
const Rgba kOutline{0.2, 0.22, 0.3, 1};
const Rgba kGum{0.95, 0.55, 0.6, 1};

void filled(cairo_t* cr, const Rgba& c, double line = 4) { fillOutlined(cr, c, kOutline, line); }

// --- furniture -------------------------------------------------------------------------------

void dentalChair(Canvas& c, const Entry& e) {
    // In the chair layer's coordinates: the seated patient's hips are near y = -30.
    cairo_t* cr = c.cr();
    // Parts go from back to front and overlap on purpose. The post ends at y = -140, inside the
    // seat box, which spans -155 to -5, so the seat hides the joint. Moving one part means
    // checking its neighbours' edges.
    useDesignFrame(cr, e);
    const Rgba seat = e.colour("colour", {0.2, 0.65, 0.7, 1});
    cairo_rectangle(cr, 334, -860, 100, 720);
    filled(cr, {0.75, 0.77, 0.8, 1}, 8);
    roundedBoxPath(cr, 384, -880, 520, 80, 30);
    filled(cr, {0.7, 0.72, 0.76, 1}, 8);
    roundedBoxPath(cr, 384, 230, 560, 600, 120);
    // The gradient runs over the backrest's exact extent: centre 230 and height 600 give -70 to
    // 530. The last argument keeps the path, so the stroke below can outline the same shape.
    fillVertical(cr, -70, shade(seat, 0.8), 530, seat, true);
    stroke(cr, kOutline, 10);
    roundedBoxPath(cr, 384, -80, 680, 150, 60);
    filled(cr, shade(seat, 1.1), 10);
    // s mirrors the armrest about the chair's centre line x = 384, giving centres at 54 and 714.
    for (int s : {-1, 1}) {
        roundedBoxPath(cr, 384 + s * 330, 40, 90, 220, 40);
        filled(cr, shade(seat, 0.9), 10);
    }
}

void instrumentTable(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    cairo_rectangle(cr, 354, -300, 60, 300);
    filled(cr, {0.7, 0.72, 0.76, 1});
    // This takes a corner, while roundedBoxPath takes a centre. The table top therefore covers x
    // 24 to 744 and y 0 to 235, and the leg drawn before it ends exactly at y = 0.
    roundedRectPath(cr, 24, 0, 720, 235, 30);
    fillVertical(cr, 0, {0.78, 0.8, 0.84, 1}, 235, {0.93, 0.94, 0.96, 1}, true);
    stroke(cr, kOutline, 6);
    // The cups are 60 wide, so those at 600 and 660 touch at x = 630. At y = 240 with height 40
    // they straddle the table's upper edge at 235.
    const double cupX[3] = {90, 660, 600};
    for (double x : cupX) {
        roundedBoxPath(cr, x, 240, 60, 40, 8);
        filled(cr, {0.55, 0.75, 0.95, 1});
    }
}

void toolPanel(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba colour = e.colour("colour", {0.85, 0.93, 1, 1});
    // The shadow is the panel's shape 12 units lower, drawn first so that only its lower rim
    // shows. The panel is 30 shorter than the picture to leave room: the shadow's bottom is at -12
    // - (h - 30) / 2, which is 3 units inside the picture.
    roundedBoxPath(cr, 0, -12, w - 10, h - 30, 40);
    setColour(cr, {0, 0, 0, 0.2});
    cairo_fill(cr);
    roundedBoxPath(cr, 0, 0, w - 14, h - 30, 40);
    fillVertical(cr, -h / 2, shade(colour, 0.9), h / 2, colour, true);
    stroke(cr, {0.35, 0.55, 0.85, 1}, 8);
    roundedBoxPath(cr, 0, h / 2 - 40, w - 70, 16, 8);
    setColour(cr, {1, 1, 1, 0.6});
    cairo_fill(cr);
}

void plate(Canvas& c, const Entry&) {
    const auto [cr, w, h] = enterLocalFrame(c);
    // The shadow sits 6 units below the plate. Both ellipses are 8 short of the half height, which
    // keeps the shadow's lower edge 4 units and the plate's upper edge 6 units inside the picture.
    ellipsePath(cr, 0, -4, w / 2 - 4, h / 2 - 8);
    setColour(cr, {0, 0, 0, 0.2});
    cairo_fill(cr);
    ellipsePath(cr, 0, 2, w / 2 - 4, h / 2 - 8);
    fillShiny(cr, 0, 2, w / 2, {0.92, 0.95, 0.98, 1}, true);
    stroke(cr, {0.5, 0.6, 0.75, 1}, 4);
    ellipsePath(cr, 0, 4, w * 0.34, h * 0.28);
    stroke(cr, {0.75, 0.82, 0.9, 1}, 3);
}

// --- patient 1's teeth close-up (popup layer coordinates) ------------------------------------

void teethCloseUp(Canvas& c, const Entry& e) {
    // The backing card is drawn in the local frame and everything after it in the design frame, so
    // the gum flap and the cuts can be placed over it by the same coordinates.
    const auto [cr, w, h] = enterLocalFrame(c);
    roundedBoxPath(cr, 0, 0, w - 8, h - 8, 40);
    setColour(cr, {0.55, 0.12, 0.18, 1});
    cairo_fill_preserve(cr);
    stroke(cr, {1, 1, 1, 1}, 10);
    useDesignFrame(cr, e);
    // The position is used as the picture's centre: the visible box runs from cx - w / 2 to cx + w
    // / 2, and likewise in y.
    const auto [cx, cy] = e.pair("at");
    // Gum across the lower half, three big crowns above it, the sore swelling below the middle one.
    cairo_save(cr);
    roundedRectPath(cr, cx - w / 2 + 10, cy - h / 2 + 10, w - 20, h - 20, 34);
    // The clip keeps gum and teeth inside the card's white border. It stays in force until the
    // cairo_restore at the end, so anything added between the two is cut off as well.
    cairo_clip(cr);
    cairo_move_to(cr, cx - w / 2, cy - h / 2);
    cairo_line_to(cr, cx - w / 2, 760);
    // The gum's upper edge is three scallops 190 apart. Each ends at x + 95, which is the next
    // one's x - 95, so they join without a gap. The control points at 700 pull the middle of an
    // inner scallop down to 0.25 * 760 + 0.75 * 700 = 715.
    for (int i = 0; i < 3; ++i) {
        const double x = cx - 190 + i * 190;
        cairo_curve_to(cr, x - 60, 700, x + 60, 700, x + 95, 760);
    }
    cairo_line_to(cr, cx + w / 2, 760);
    cairo_line_to(cr, cx + w / 2, cy - h / 2);
    cairo_close_path(cr);
    fillVertical(cr, cy - h / 2, shade(kGum, 0.85), 760, kGum, true);
    stroke(cr, {0.7, 0.3, 0.35, 1}, 5);
    // The crowns use the same 190 spacing as the scallops and must change with them. They start at
    // y = 740, below the gum's peaks at 760, and are painted after the gum, so they cover it where
    // the two overlap.
    for (int i = 0; i < 3; ++i) {
        const double x = cx - 190 + i * 190;
        cairo_move_to(cr, x - 75, 740);
        cairo_curve_to(cr, x - 85, 860, x - 70, 930, x - 30, 930);
        cairo_curve_to(cr, x - 10, 900, x + 10, 900, x + 30, 930);
        cairo_curve_to(cr, x + 70, 930, x + 85, 860, x + 75, 740);
        cairo_close_path(cr);
        fillVertical(cr, 740, {0.94, 0.93, 0.88, 1}, 930, {1, 1, 1, 1}, true);
        stroke(cr, {0.55, 0.6, 0.7, 1}, 4);
    }
    // The swelling has fixed design coordinates and does not follow the picture's position. The
    // ellipse is narrower than the gradient's radius of 130, so the fade only runs out at the top
    // and bottom. At the sides, 95 from the centre, the opacity is still 0.9 - 0.8 * (95 - 10) /
    // 120, about 0.33.
    ellipsePath(cr, 430, 455, 95, 130);
    cairo_pattern_t* p = cairo_pattern_create_radial(430, 455, 10, 430, 455, 130);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.95, 0.3, 0.3, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.95, 0.45, 0.5, 0.1);
    fillWithPattern(cr, p);
    cairo_restore(cr);
}

void gumFlap(Canvas& c, const Entry& e) {
    // The flap of gum over the sore spot; it folds away towards its left edge.
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const auto [x, y] = e.pair("at");
    const double w = c.width(), h = c.height();
    // The given position lies 15 percent of the width in from the left edge, not in the middle.
    // With x = 400 and w = 200, left is 370 and the outline stays between 374 and 564. Vertically
    // the position is the centre.
    const double left = x - 0.15 * w;
    cairo_move_to(cr, left + 4, y + h / 2 - 10);
    cairo_curve_to(cr, left + w * 0.9, y + h / 2 - 4, left + w - 6, y + h * 0.1, left + w * 0.75, y - h / 2 + 12);
    cairo_curve_to(cr, left + w * 0.4, y - h / 2 + 2, left + 10, y - h * 0.3, left + 4, y - h / 2 + 20);
    cairo_close_path(cr);
    fillShiny(cr, left + w * 0.45, y, w * 0.5, {0.98, 0.5, 0.55, 1}, true);
    stroke(cr, {0.7, 0.25, 0.3, 1}, 4);
}

void pus(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const auto [ax, ay] = e.pair("anchor", {0.05, 0.7});
    // The anchor is a fraction of the picture, counted from the left and from the bottom, and the
    // local origin is the centre, hence the 0.5. The default (0.05, 0.7) in a 100 by 100 picture
    // gives (-45, 20).
    const double sx = (ax - 0.5) * w, sy = (ay - 0.5) * h;  // where it comes out (the anchor)
    // The outline leaves from this point and the third curve returns to it, so the blob narrows to
    // its anchor wherever that is set.
    cairo_move_to(cr, sx, sy + 10);
    cairo_curve_to(cr, sx + w * 0.5, sy + 30, w * 0.48, -h * 0.1, w * 0.3, -h * 0.4);
    cairo_curve_to(cr, w * 0.1, -h * 0.5, -w * 0.2, -h * 0.45, -w * 0.25, -h * 0.2);
    cairo_curve_to(cr, -w * 0.3, 0, sx - 6, sy - 10, sx, sy + 10);
    cairo_close_path(cr);
    fillShiny(cr, 0, -h * 0.1, w * 0.4, {0.98, 0.88, 0.3, 1}, true);
    stroke(cr, {0.7, 0.55, 0.1, 1}, 4);
}

/// The cut in the gum after `cuts` of the four cutter strokes, from the top down.
void skinCut(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const auto points = e.numbers("points");  // x,y of the four cut points, top to bottom
    // The clamp keeps at least one cut, so there is always a line to draw, and at most four, the
    // number of points that the size check below guarantees. Numbers after the eighth are ignored.
    const int cuts = std::clamp(e.integer("cuts", 4), 1, 4);
    if (points.size() < 8) throw std::runtime_error("points= needs four x,y pairs");
    cairo_move_to(cr, points[0], points[1] + 8);
    // The line starts 8 above the first point and stops 8 below the last one reached. With cuts =
    // 1 both ends belong to the same point, and the overshoot turns it into a nick 16 long instead
    // of a line without length.
    for (int i = 0; i < cuts; ++i) cairo_line_to(cr, points[2 * static_cast<size_t>(i)], points[2 * static_cast<size_t>(i) + 1] - (i == cuts - 1 ? 8 : 0));
    stroke(cr, {0.55, 0.05, 0.1, 1}, 12);
    // Stroking uses up the path, so it is built again for the narrower, brighter line. Widths 12
    // and 5 leave a dark rim of 3.5 on either side. Both loops must stay identical or the two
    // lines drift apart.
    cairo_move_to(cr, points[0], points[1] + 8);
    for (int i = 0; i < cuts; ++i) cairo_line_to(cr, points[2 * static_cast<size_t>(i)], points[2 * static_cast<size_t>(i) + 1] - (i == cuts - 1 ? 8 : 0));
    stroke(cr, {0.85, 0.15, 0.2, 1}, 5);
}

void cutterGuide(Canvas& c, const Entry& e) {
    // A dashed line where to cut; the dashes march on by a quarter per frame.
    const auto [cr, w, h] = enterLocalFrame(c);
    const int frame = e.integer("frame", 1);
    const double dash[] = {16, 12};
    // One dash and one gap are 16 + 12 = 28 long, and a frame shifts them by 7. Frame 5 would be
    // shifted by a whole period and look like frame 1, so four frames make a seamless loop. The
    // negative offset moves the dashes along the path, from the bottom towards the arrowhead.
    cairo_set_dash(cr, dash, 2, -7.0 * (frame - 1));
    cairo_move_to(cr, 0, h / 2 - 10);
    cairo_line_to(cr, 0, -h / 2 + 22);
    stroke(cr, {1, 1, 1, 0.95}, 6);
    // The dash pattern stays set on the cairo context, so it is cleared here to give the arrowhead
    // solid lines.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_move_to(cr, -w * 0.3, -h / 2 + 26);
    cairo_line_to(cr, 0, -h / 2 + 6);
    cairo_line_to(cr, w * 0.3, -h / 2 + 26);
    stroke(cr, {1, 1, 1, 0.95}, 6);
}

void creamRibbon(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const auto [ax, ay] = e.pair("anchor", {0.3, 0.9});
    // Works as in pus: the default anchor (0.3, 0.9) becomes (-0.2 w, 0.4 h), near the top. The
    // ribbon starts and ends at the same point beside it.
    const double sx = (ax - 0.5) * w, sy = (ay - 0.5) * h;
    cairo_move_to(cr, sx - 20, sy + 10);
    cairo_curve_to(cr, sx + 40, sy + 20, w * 0.45, h * 0.1, w * 0.2, -h * 0.2);
    cairo_curve_to(cr, w * 0.35, -h * 0.35, w * 0.1, -h * 0.5, -w * 0.1, -h * 0.42);
    cairo_curve_to(cr, -w * 0.4, -h * 0.3, -w * 0.3, 0, sx - 20, sy + 10);
    cairo_close_path(cr);
    fillShiny(cr, 0, 0, w * 0.5, e.colour("colour", {0.9, 0.97, 0.92, 1}), true);
    stroke(cr, {0.45, 0.7, 0.55, 1}, 4);
}

// --- teeth puzzle ----------------------------------------------------------------------------

struct Piece {
    // Overall size in design units. piecePath measures both from the piece's centre.
    double w, h;
    int roots;
    // Chooses a crown with a single tip instead of one with two bumps.
    bool pointed;
    Rgba tint;
};

// Pieces are numbered from 1. A number outside 1 to 7 gets the nearest end of the table, so 0
// gives the first shape and 9 the last.
Piece pieceShape(int k) {
    static const Piece pieces[7] = {
        {100, 108, 2, false, {1.0, 0.93, 0.93, 1}}, {98, 104, 2, false, {0.93, 0.97, 1.0, 1}}, {66, 108, 1, true, {0.95, 1.0, 0.93, 1}},
        {66, 104, 1, false, {1.0, 0.98, 0.88, 1}},  {64, 100, 1, true, {0.97, 0.93, 1.0, 1}},  {110, 122, 3, false, {0.9, 1.0, 1.0, 1}},
        {108, 120, 3, false, {1.0, 0.92, 0.98, 1}}};
    return pieces[std::clamp(k, 1, 7) - 1];
}

// Leaves one closed path and draws nothing, so drawPiece can fill and stroke it in any look. The
// outline runs from the left edge over the crown to the right edge, then back leftwards through
// the roots.
void piecePath(cairo_t* cr, const Piece& p, double cx, double cy) {
    const double crownTop = cy + p.h * 0.5, crownBottom = cy - p.h * 0.05;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - p.w / 2, crownBottom);
    if (p.pointed) {
        // The control points beside the tip are level with it, which rounds it off. In the other
        // branch the curves meet 0.08 h below crownTop and form a dip between two bumps.
        cairo_curve_to(cr, cx - p.w / 2, crownTop - p.h * 0.2, cx - p.w * 0.2, crownTop, cx, crownTop);
        cairo_curve_to(cr, cx + p.w * 0.2, crownTop, cx + p.w / 2, crownTop - p.h * 0.2, cx + p.w / 2, crownBottom);
    } else {
        cairo_curve_to(cr, cx - p.w / 2, crownTop, cx - p.w * 0.15, crownTop + 4, cx, crownTop - p.h * 0.08);
        cairo_curve_to(cr, cx + p.w * 0.15, crownTop + 4, cx + p.w / 2, crownTop, cx + p.w / 2, crownBottom);
    }
    // Roots hang down from the crown.
    const double rootW = p.w / (p.roots * 2.0 + 0.5);
    double x = cx + p.w / 2;
    for (int r = 0; r < p.roots; ++r) {
        const double right = x - rootW * 0.25, left = right - rootW * 1.5;
        cairo_line_to(cr, right, crownBottom - p.h * 0.2);
        cairo_curve_to(cr, right, cy - p.h * 0.45, left, cy - p.h * 0.45, left, crownBottom - p.h * 0.2);
        x = left - rootW * 0.25;
        // Between two roots the outline climbs to a notch. After the last root this is skipped,
        // because the closing line below leads back to the crown's left corner.
        if (r + 1 < p.roots) cairo_line_to(cr, x, crownBottom - p.h * 0.1);
    }
    cairo_line_to(cr, cx - p.w / 2, crownBottom);
    cairo_close_path(cr);
}

void drawPiece(cairo_t* cr, int k, double cx, double cy, const std::string& look) {
    const Piece p = pieceShape(k);
    piecePath(cr, p, cx, cy);
    // A ghost shape for an empty place: faint fill and dashed edge. The dash is cleared before
    // returning, since puzzle draws seven pieces in a row on the same context.
    if (look == "outline") {
        setColour(cr, {1, 1, 1, 0.35});
        cairo_fill_preserve(cr);
        const double dash[] = {10, 7};
        cairo_set_dash(cr, dash, 2, 0);
        stroke(cr, {0.35, 0.45, 0.7, 1}, 4);
        cairo_set_dash(cr, nullptr, 0, 0);
        return;
    }
    // Looks other than outline and white use the piece's own tint. The lower end is a little
    // darker in either case.
    fillVertical(cr, cy - p.h / 2, look == "white" ? Rgba{0.93, 0.93, 0.9, 1} : shade(p.tint, 0.93), cy + p.h / 2,
                 look == "white" ? Rgba{1, 1, 1, 1} : p.tint, true);
    stroke(cr, {0.45, 0.5, 0.62, 1}, 4);
}

/// One piece (k) at its place, or the outline ("look=outline") or finished teeth
/// ("look=white") of all seven, from "places=" (x,y of the seven places).
void puzzle(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    const auto places = e.numbers("places");
    // Checked before the mode is chosen, so even a loose piece, which uses no places, needs the
    // full list of 14 numbers.
    if (places.size() != 14) throw std::runtime_error("places= needs seven x,y pairs");
    const std::string look = e.str("look", "piece");
    // There are three modes: a piece without a position is centred in its own picture, a piece
    // with a position goes to its place in the puzzle, and no piece at all draws the whole set.
    if (e.has("piece") && !e.has("at")) {
        // A loose piece, centred in its picture (the panel items).
        useLocalFrame(cr, c.width(), c.height());
        roundedBoxPath(cr, 0, 0, c.width() - 6, c.height() - 6, 16);
        setColour(cr, {1, 1, 1, 0.55});
        cairo_fill(cr);
        // Scales down to leave 8 units free on each side, and never enlarges. Piece 6 (110 by 122)
        // in an 82 by 82 picture gets min(66 / 110, 66 / 122) = 0.54.
        const double k = std::min(1.0, std::min((c.width() - 16) / pieceShape(e.integer("piece")).w, (c.height() - 16) / pieceShape(e.integer("piece")).h));
        cairo_scale(cr, k, k);
        drawPiece(cr, e.integer("piece"), 0, 0, "piece");
        return;
    }
    useDesignFrame(cr, e);
    if (e.has("piece")) {
        const int k = e.integer("piece");
        // Piece numbers start at 1 and the list holds x,y pairs, so piece 3 reads places[4] and
        // places[5].
        drawPiece(cr, k, places[2 * static_cast<size_t>(k - 1)], places[2 * static_cast<size_t>(k - 1) + 1], "piece");
        return;
    }
    const auto [x, y] = e.pair("at");
    // The patch of gum goes under the teeth, so it has to be painted before the loop. It is nearly
    // opaque behind finished teeth and faint otherwise.
    ellipsePath(cr, x, y - 20, c.width() * 0.46, c.height() * 0.44);
    setColour(cr, withAlpha(kGum, look == "white" ? 0.9 : 0.35));
    cairo_fill(cr);
    for (int k = 1; k <= 7; ++k) drawPiece(cr, k, places[2 * static_cast<size_t>(k - 1)], places[2 * static_cast<size_t>(k - 1) + 1], look);
}

// --- suction bucket and hose -----------------------------------------------------------------

// The bucket: the opening is an ellipse around (cx, rimY); "layer=back|water|front".
void bucket(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const auto [cx, rimY] = e.pair("rim", {672, 268});
    // rx and ry shape the opening in both the back and the front layer, so the two pictures line
    // up. bottom is an absolute height and does not move with the rim.
    const double rx = 80, ry = 30, bottom = 110;
    const Rgba body = e.colour("colour", {0.95, 0.45, 0.35, 1});
    const std::string layer = e.str("layer");
    if (layer == "back") {
        ellipsePath(cr, cx, rimY, rx, ry);
        setColour(cr, shade(body, 0.45));
        cairo_fill_preserve(cr);
        stroke(cr, kOutline, 5);
    } else if (layer == "water") {
        const auto [x, y] = e.pair("at");
        // Here the position is the middle of the picture's lower edge. The surface ellipse is 22
        // high above its centre, so 26 leaves 4 units for its outline: with a height of 100 the
        // surface lies at y + 74 and peaks at y + 96.
        const double top = y + c.height() - 26;
        cairo_rectangle(cr, x - 62, y, 124, top - y);
        setColour(cr, {0.35, 0.6, 0.95, 0.9});
        cairo_fill(cr);
        ellipsePath(cr, x, top, 62, 22);
        setColour(cr, {0.55, 0.8, 1, 1});
        cairo_fill_preserve(cr);
        stroke(cr, {0.25, 0.45, 0.8, 1}, 3);
    } else {
        // The front: everything below the near half of the rim.
        cairo_move_to(cr, cx - rx, rimY);
        cairo_line_to(cr, cx - rx * 0.72, bottom);
        cairo_curve_to(cr, cx - rx * 0.5, bottom - 16, cx + rx * 0.5, bottom - 16, cx + rx * 0.72, bottom);
        cairo_line_to(cr, cx + rx, rimY);
        cairo_save(cr);
        // Scaling turns the unit circle into the rim's ellipse. The points already added keep
        // their positions, and restoring before the stroke keeps the outline's width even instead
        // of stretching it by 80 and 30.
        cairo_translate(cr, cx, rimY);
        cairo_scale(cr, rx, ry);
        // With y upwards, going from 0 down to -pi passes the lowest point, so the edge dips to
        // rimY - 30 and arrives at the left end, where the path began.
        cairo_arc_negative(cr, 0, 0, 1, 0, -M_PI);  // the near half of the rim
        cairo_restore(cr);
        cairo_close_path(cr);
        fillVertical(cr, bottom, shade(body, 0.8), rimY, body, true);
        stroke(cr, kOutline, 5);
        ellipsePath(cr, cx, rimY, rx, ry);
        stroke(cr, shade(body, 0.6), 6);
        drawText(cr, "Water", cx, (rimY + bottom) / 2 - 10, {24, {1, 1, 1, 1}, shade(body, 0.5), 2});
    }
}

void hoseCurve(Canvas& c, const Entry& e) {
    // A hose hanging from the mouth to the bucket rim, through the points of "path=".
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const auto p = e.numbers("path");  // from, control, control, to
    if (p.size() != 8) throw std::runtime_error("path= needs four x,y pairs");
    // The wide dark stroke goes first and the narrower light one over it, which leaves an outline
    // of 3 on each side of the hose.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, p[0], p[1]);
        cairo_curve_to(cr, p[2], p[3], p[4], p[5], p[6], p[7]);
        stroke(cr, pass ? Rgba{0.85, 0.9, 0.95, 1} : kOutline, pass ? 18 : 24);
    }
    // The fitting at the mouth end has radius 14, just more than the hose's half width of 12, and
    // so covers its cut end.
    ellipsePath(cr, p[0], p[1], 14, 14);
    filled(cr, {0.6, 0.65, 0.7, 1}, 3);
}

// --- beams and spinning heads ----------------------------------------------------------------

void beam(Canvas& c, const Entry& e) {
    // A beam leaving the picture's anchor point along "dir=" to the edge of the picture.
    const auto [cr, w, h] = enterLocalFrame(c);
    const auto [ax, ay] = e.pair("anchor");
    const auto [dx, dy] = e.pair("dir", {-1, 1});
    const double sx = (ax - 0.5) * w, sy = (ay - 0.5) * h;
    const double len = std::hypot(dx, dy);
    // Finds the distance to the nearest edge the beam heads for, each edge taken 4 units inside
    // the picture. A zero component skips its pair of edges, which avoids dividing by zero. In a
    // 200 by 100 picture with start (80, -40) and direction (-1, 1), the left edge is 249 away and
    // the top 122, so the beam ends at the top, near (-6, 46).
    double t = 1e9;
    if (dx < 0) t = std::min(t, (-w / 2 + 4 - sx) / (dx / len));
    if (dx > 0) t = std::min(t, (w / 2 - 4 - sx) / (dx / len));
    if (dy < 0) t = std::min(t, (-h / 2 + 4 - sy) / (dy / len));
    if (dy > 0) t = std::min(t, (h / 2 - 4 - sy) / (dy / len));
    const double ex = sx + dx / len * t, ey = sy + dy / len * t;
    const Rgba colour = e.colour("colour", {1, 0.25, 0.35, 1});
    for (int pass = 0; pass < 3; ++pass) {
        // Each pass is narrower and stronger: with width 14 the values are 25.2, 16.8 and 8.4. The
        // last is nearly white, which makes a bright core inside a coloured glow.
        capsulePath(cr, sx, sy, ex, ey, e.num("width", 14) * (1.8 - pass * 0.6));
        setColour(cr, pass == 2 ? Rgba{1, 1, 1, 0.95} : colour, pass == 2 ? 1 : 0.35 + pass * 0.3);
        cairo_fill(cr);
    }
    starPath(cr, ex, ey, 14, 5, 4);
    setColour(cr, {1, 1, 1, 0.9});
    cairo_fill(cr);
}

void spinDisc(Canvas& c, const Entry&) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const double r = std::min(w, h) / 2 - 2;
    ellipsePath(cr, 0, 0, r, r);
    setColour(cr, {0.85, 0.9, 1, 0.35});
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_new_sub_path(cr);
        // The arcs have radii of 0.55, 0.7 and 0.85 of the disc. They start 2 radians apart and
        // last 1.6, so together they suggest a turning blur with gaps between them.
        cairo_arc(cr, 0, 0, r * (0.55 + 0.15 * i), i * 2.0, i * 2.0 + 1.6);
        stroke(cr, {1, 1, 1, 0.8}, 4);
    }
}

void burr(Canvas& c, const Entry&) {
    const auto [cr, w, h] = enterLocalFrame(c);
    // All sizes come from the width. The teeth are 5 units deep whatever the picture's size, the
    // difference between the two radii.
    starPath(cr, 0, 0, w / 2 - 2, w / 2 - 7, 10);
    fillShiny(cr, 0, 0, w / 2, {0.55, 0.7, 0.6, 1}, true);
    stroke(cr, kOutline, 2);
    ellipsePath(cr, 0, 0, w * 0.12, w * 0.12);
    setColour(cr, {0.8, 0.8, 0.85, 1});
    cairo_fill(cr);
}

void braceCard(Canvas& c, const Entry& e) {
    // The braces tool: a brace on a small holder card.
    const auto [cr, w, h] = enterLocalFrame(c);
    roundedBoxPath(cr, 0, 0, w - 8, h - 8, 18);
    filled(cr, e.colour("colour", {0.8, 0.92, 1, 1}), 3);
    const double bw = w * 0.8;
    cairo_move_to(cr, -bw / 2, 0);
    cairo_curve_to(cr, -bw / 4, -10, bw / 4, -10, bw / 2, 0);
    stroke(cr, {0.5, 0.52, 0.58, 1}, 5);
    for (int i = 0; i < 4; ++i) {
        // The steps place the brackets at about -0.38, -0.13, 0.13 and 0.38 of bw, evenly about
        // the centre. The inner two sit 6 lower because the wire sags to -7.5 in the middle.
        const double x = -bw * 0.38 + i * bw * 0.253;
        roundedBoxPath(cr, x, (i == 0 || i == 3) ? 0 : -6, bw * 0.16, h * 0.32, 5);
        fillShiny(cr, x, 0, bw * 0.1, {0.75, 0.78, 0.85, 1}, true);
        stroke(cr, kOutline, 2);
    }
}

}  // namespace

// The painters are local to this file, so this table is the only way to reach them, and a new one
// must be added here. draw_popup_stub.cpp defines the same function with an empty body, so a
// program can link only one of the two.
void addPopupKinds(Kinds& k) {
    k.add("dentalchair", dentalChair);
    k.add("instrumenttable", instrumentTable);
    k.add("toolpanel", toolPanel);
    k.add("plate", plate);
    k.add("teethcloseup", teethCloseUp);
    k.add("gumflap", gumFlap);
    k.add("pus", pus);
    k.add("skincut", skinCut);
    k.add("cutterguide", cutterGuide);
    k.add("creamribbon", creamRibbon);
    k.add("puzzle", puzzle);
    k.add("bucket", bucket);
    k.add("hosecurve", hoseCurve);
    k.add("beam", beam);
    k.add("spindisc", spinDisc);
    k.add("burr", burr);
    k.add("bracecard", braceCard);
}

}  // namespace assetgen
