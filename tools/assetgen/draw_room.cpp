// The waiting room: walls and floor, the reception counter and what stands on it, chairs,
// wall pictures, the door and the lamp above it. The room and the counter are drawn in the
// room layer's own coordinates ("at=" gives where the scene puts them), so they fit together.
#include <cmath>

#include "tools/assetgen/kinds.h"

namespace assetgen {
namespace {

// Paints the waiting room's pictures with cairo and registers the painters through addRoomKinds.
// The room and the counter use the design frame; the other items are drawn around the centre of
// their own picture in sizes relative to its width and height, with y upwards throughout. A
// painter builds a path, then filled or edge paints it and leaves the path empty for the next
// shape. Later shapes cover earlier ones, and many joints rely on that.
const Rgba kLine{0.3, 0.2, 0.15, 1};
const Rgba kWood{0.78, 0.56, 0.34, 1};

// Strokes whatever has been added since the last paint, which may be several separate lines, and
// clears the path.
void edge(cairo_t* cr, double width = 4) {
    setColour(cr, kLine);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void filled(cairo_t* cr, const Rgba& c, double width = 4) {
    setColour(cr, c);
    // The path has to survive the fill, because edge strokes the same shape.
    cairo_fill_preserve(cr);
    edge(cr, width);
}

// The back wall (with the chairs) meets the floor at y = 250; the wall with the door, to the
// right, stands nearer and meets the floor at y = 70; a short side wall joins the two.
void roomBackground(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const double left = -20, right = 1500;
    const Rgba wall{0.74, 0.9, 0.93, 1}, frontWall{0.98, 0.88, 0.72, 1}, floor{0.87, 0.74, 0.55, 1};
    // The floor is laid over the whole picture first, and the walls then cover what lies above
    // their lower edges.
    cairo_rectangle(cr, left, -20, right - left, 1070);
    setColour(cr, floor);
    cairo_fill(cr);
    // All boards run up to y = 250, also on the right, where the floor ends at 70. The front wall
    // painted later hides the surplus. The lines collect in one path and are stroked together
    // after the loop.
    for (double x = left; x < right; x += 90) {
        cairo_move_to(cr, x, -20);
        cairo_line_to(cr, x + 40, 250);
    }
    setColour(cr, shade(floor, 0.9));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_rectangle(cr, left, 250, 880 - left, 800);
    fillVertical(cr, 250, wall, 1050, shade(wall, 1.15));
    // Wainscot and a stripe of little teeth.
    cairo_rectangle(cr, left, 250, 880 - left, 130);
    setColour(cr, shade(wall, 0.85));
    cairo_fill(cr);
    // Places twelve teeth, at x = 20 to 790. The window painted further down covers most of those
    // at 370 and 440.
    for (double x = 20; x < 860; x += 70) {
        roundedBoxPath(cr, x, 700, 26, 30, 10);
        setColour(cr, {1, 1, 1, 0.55});
        cairo_fill(cr);
    }
    // The side wall and the front wall with the door.
    cairo_move_to(cr, 880, 250);
    cairo_line_to(cr, 940, 70);
    cairo_line_to(cr, 940, 1050);
    cairo_line_to(cr, 880, 1050);
    cairo_close_path(cr);
    setColour(cr, shade(frontWall, 0.8));
    cairo_fill(cr);
    cairo_rectangle(cr, 940, 70, right - 940, 980);
    fillVertical(cr, 70, shade(frontWall, 0.95), 1050, shade(frontWall, 1.1));
    cairo_rectangle(cr, 940, 70, right - 940, 40);
    setColour(cr, shade(frontWall, 0.7));
    cairo_fill(cr);
    // The skirting comes after the wainscot, which starts at the same height and would otherwise
    // cover it.
    cairo_rectangle(cr, left, 250, 880 - left, 12);
    setColour(cr, shade(wall, 0.6));
    cairo_fill(cr);
    // A window on the back wall, between the pictures' places and the chairs.
    roundedBoxPath(cr, 390, 780, 150, 180, 10);
    filled(cr, {0.65, 0.85, 1, 1}, 8);
    // The bars cross at the window's centre (390, 780) and reach exactly to its edges, 90 up and
    // down and 75 to the sides. Both are stroked by the one call below.
    cairo_move_to(cr, 390, 690);
    cairo_line_to(cr, 390, 870);
    cairo_move_to(cr, 315, 780);
    cairo_line_to(cr, 465, 780);
    edge(cr, 6);
    // "Clinic" sign on the front wall.
    roundedBoxPath(cr, 1330, 700, 200, 90, 20);
    filled(cr, {1, 1, 1, 1});
    drawText(cr, "Clinic", 1330, 700, {40, {0.2, 0.5, 0.8, 1}, {0, 0, 0, 0}, 0});
}

void counterDesk(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    // Front panel, the top slab, and the desk behind it.
    cairo_rectangle(cr, -8, 190, 436, 60);
    filled(cr, shade(kWood, 0.85));
    cairo_rectangle(cr, -8, 0, 420, 185);
    fillVertical(cr, 0, shade(kWood, 0.8), 185, kWood, true);
    edge(cr);
    roundedRectPath(cr, -8, 175, 436, 24, 8);
    filled(cr, {0.95, 0.95, 0.95, 1});
    // Gives four frames, at x = 40, 130, 220 and 310. The last ends at 370, inside the panel's
    // right edge at 412.
    for (double x = 40; x < 400; x += 90) {
        cairo_rectangle(cr, x, 30, 60, 120);
        setColour(cr, shade(kWood, 0.7), 0.6);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

void deskChair(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba seat = e.colour("colour", {0.3, 0.35, 0.45, 1});
    // The post starts at the height where the cushion is centred. The cushion is drawn last and
    // hides the post's upper end.
    cairo_move_to(cr, 0, -h * 0.1);
    cairo_line_to(cr, 0, -h * 0.42);
    edge(cr, 10);
    // Both feet go into one path and start at the foot of the post, so the single edge call after
    // the loop draws them together.
    for (int s : {-1, 1}) {
        cairo_move_to(cr, 0, -h * 0.42);
        cairo_line_to(cr, s * w * 0.35, -h * 0.47);
    }
    edge(cr, 8);
    roundedBoxPath(cr, 0, h * 0.2, w * 0.8, h * 0.55, 24);
    filled(cr, seat);
    roundedBoxPath(cr, 0, -h * 0.1, w * 0.9, h * 0.14, 12);
    filled(cr, shade(seat, 0.8));
}

void counterItem(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const std::string v = e.str("variant");
    if (v == "plaque") {
        roundedBoxPath(cr, 0, 0, w - 6, h - 6, 14);
        filled(cr, {1, 1, 1, 1});
        // The text size is fitted to 0.8 of the width and 0.3 of the height, with 30 passed as the
        // size limit, so the word stays on plaques of different sizes.
        drawText(cr, "Reception", 0, -h * 0.22, {fitTextSize(cr, "Reception", w * 0.8, h * 0.3, 30), {0.2, 0.45, 0.75, 1}, {0, 0, 0, 0}, 0});
        ellipsePath(cr, 0, h * 0.15, w * 0.12, h * 0.22);
        filled(cr, {0.95, 0.95, 1, 1}, 3);
    } else if (v == "bell") {
        cairo_move_to(cr, -w * 0.4, -h * 0.3);
        cairo_curve_to(cr, -w * 0.4, h * 0.35, w * 0.4, h * 0.35, w * 0.4, -h * 0.3);
        cairo_close_path(cr);
        fillShiny(cr, 0, 0, w * 0.4, {0.95, 0.75, 0.2, 1}, true);
        edge(cr, 3);
        roundedBoxPath(cr, 0, -h * 0.36, w * 0.95, h * 0.14, 5);
        filled(cr, {0.5, 0.35, 0.2, 1}, 3);
        ellipsePath(cr, 0, h * 0.36, w * 0.08, h * 0.08);
        filled(cr, {0.95, 0.75, 0.2, 1}, 3);
    } else if (v == "pencils") {
        const Rgba pen[3] = {{0.9, 0.3, 0.3, 1}, {0.3, 0.6, 0.9, 1}, {0.3, 0.75, 0.35, 1}};
        for (int i = 0; i < 3; ++i) {
            // The pencils fan out: their lower ends are 0.18 w apart and their tips 0.3 w. They
            // are drawn before the cup, whose top at 0.075 h hides the lower ends at 0.
            capsulePath(cr, (i - 1) * w * 0.18, 0, (i - 1) * w * 0.3, h * 0.45, w * 0.12);
            filled(cr, pen[i], 2.5);
        }
        roundedBoxPath(cr, 0, -h * 0.2, w * 0.7, h * 0.55, 6);
        filled(cr, {0.4, 0.5, 0.7, 1}, 3);
    } else if (v == "books") {
        const Rgba book[3] = {{0.85, 0.35, 0.3, 1}, {0.3, 0.55, 0.85, 1}, {0.95, 0.75, 0.25, 1}};
        for (int i = 0; i < 3; ++i) {
            // The books are 0.26 h high and stacked in steps of 0.28 h from the bottom up. The
            // middle one is shifted 4 to the right and the others 4 to the left, for an untidy
            // pile.
            roundedBoxPath(cr, (i % 2 ? 4 : -4), -h * 0.3 + i * h * 0.28, w * 0.9, h * 0.26, 4);
            filled(cr, book[i], 3);
        }
    } else if (v == "monitor") {
        roundedBoxPath(cr, 0, h * 0.1, w * 0.92, h * 0.7, 8);
        filled(cr, {0.25, 0.25, 0.3, 1});
        roundedBoxPath(cr, 0, h * 0.12, w * 0.8, h * 0.56, 4);
        setColour(cr, {0.55, 0.85, 0.95, 1});
        cairo_fill(cr);
        drawText(cr, ":)", 0, h * 0.12, {h * 0.3, {1, 1, 1, 1}, {0, 0, 0, 0}, 0});
        // The stand reaches up to -0.2 h and the case down to -0.25 h, so they overlap and no gap
        // shows between them.
        cairo_rectangle(cr, -w * 0.07, -h * 0.4, w * 0.14, h * 0.2);
        filled(cr, {0.35, 0.35, 0.4, 1}, 3);
        roundedBoxPath(cr, 0, -h * 0.43, w * 0.5, h * 0.08, 4);
        filled(cr, {0.35, 0.35, 0.4, 1}, 3);
    } else {  // plant
        // Seeding from the entry's name gives the same leaves each time the picture is made. Each
        // leaf takes one number, so an extra draw from rng inside the loop would change the leaves
        // after it.
        Random rng(hashName(e.name));
        for (int i = 0; i < 7; ++i) {
            // Spreads seven leaves from 27 to 153 degrees. The upright one, i = 3, reaches at most
            // -0.1 h + 0.55 h * 1.05 = 0.48 h, just inside the picture's top at 0.5 h.
            const double a = M_PI * (0.15 + 0.7 * i / 6.0);
            const double len = h * rng.range(0.35, 0.55);
            cairo_move_to(cr, 0, -h * 0.1);
            cairo_curve_to(cr, std::cos(a) * len * 0.3 - w * 0.1, -h * 0.1 + std::sin(a) * len * 0.6, std::cos(a) * len,
                           -h * 0.1 + std::sin(a) * len, std::cos(a) * len * 0.9, -h * 0.1 + std::sin(a) * len * 1.05);
            cairo_curve_to(cr, std::cos(a) * len * 0.3 + w * 0.1, -h * 0.1 + std::sin(a) * len * 0.5, 0, -h * 0.05, 0, -h * 0.1);
            filled(cr, {0.3, 0.65 + 0.05 * (i % 2), 0.3, 1}, 3);
        }
        cairo_move_to(cr, -w * 0.3, -h * 0.12);
        cairo_line_to(cr, w * 0.3, -h * 0.12);
        cairo_line_to(cr, w * 0.22, -h * 0.48);
        cairo_line_to(cr, -w * 0.22, -h * 0.48);
        cairo_close_path(cr);
        filled(cr, {0.85, 0.45, 0.3, 1});
    }
}

void waitingChair(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba seat = e.colour("colour", {0.95, 0.55, 0.3, 1});
    // Seat at about two thirds of the height (where a seated figure's hips are), back above it.
    for (int s : {-1, 1}) {
        // The legs end 4 units above the seat's lower edge at 0.05 h. The seat is painted over
        // them, so the joint stays hidden.
        cairo_rectangle(cr, s * w * 0.36 - 7, -h / 2 + 4, 14, h * 0.55);
        filled(cr, {0.5, 0.5, 0.55, 1}, 3);
    }
    roundedBoxPath(cr, 0, h * 0.35, w * 0.84, h * 0.28, 24);
    filled(cr, seat);
    roundedBoxPath(cr, 0, h * 0.1, w * 0.95, h * 0.1, 14);
    filled(cr, shade(seat, 0.8));
}

void wallFrame(Canvas& c, const Entry& e) {
    // Hangs from its top centre (the scenes swing it about that point).
    const auto [cr, w, h] = enterLocalFrame(c);
    // The string's lower ends at 0.25 h lie just under the frame's top edge at 0.26 h. The frame
    // is drawn afterwards and covers them.
    cairo_move_to(cr, -w * 0.25, h * 0.25);
    cairo_line_to(cr, 0, h / 2 - 6);
    cairo_line_to(cr, w * 0.25, h * 0.25);
    edge(cr, 3);
    ellipsePath(cr, 0, h / 2 - 6, 5, 5);
    filled(cr, {0.6, 0.6, 0.6, 1}, 2);
    roundedBoxPath(cr, 0, -h * 0.1, w - 8, h * 0.72, 6);
    filled(cr, e.colour("colour", {0.7, 0.45, 0.25, 1}), 5);
    // The paper is 26 smaller than the frame in both directions, which leaves a border of 13 all
    // round.
    roundedBoxPath(cr, 0, -h * 0.1, w - 34, h * 0.72 - 26, 3);
    setColour(cr, {1, 0.98, 0.9, 1});
    cairo_fill(cr);
    // The motif is built around the paper's centre in units of s, taken from the shorter side so
    // that it keeps its proportions in wide and tall frames.
    const double cx = 0, cy = -h * 0.1, s = std::min(w, h) * 0.2;
    if (e.str("variant") == "brush") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Tilts the brush about its own centre by 0.6 radians, about 34 degrees anticlockwise. The
        // surrounding save and restore confine the tilt to these two boxes.
        cairo_rotate(cr, 0.6);
        roundedBoxPath(cr, 0, -s * 0.4, s * 0.35, s * 2.4, s * 0.15);
        filled(cr, {0.3, 0.6, 0.95, 1}, 3);
        roundedBoxPath(cr, s * 0.25, s * 0.75, s * 0.5, s * 0.7, s * 0.1);
        filled(cr, {0.9, 0.95, 1, 1}, 3);
        cairo_restore(cr);
    } else {
        // A smiling tooth.
        cairo_move_to(cr, cx - s, cy + s * 0.5);
        cairo_curve_to(cr, cx - s, cy + s * 1.3, cx, cy + s * 1.2, cx, cy + s * 0.9);
        cairo_curve_to(cr, cx, cy + s * 1.2, cx + s, cy + s * 1.3, cx + s, cy + s * 0.5);
        cairo_curve_to(cr, cx + s, cy - s * 0.4, cx + s * 0.6, cy - s * 1.2, cx + s * 0.4, cy - s * 1.1);
        cairo_line_to(cr, cx, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.4, cy - s * 1.1);
        cairo_curve_to(cr, cx - s * 0.6, cy - s * 1.2, cx - s, cy - s * 0.4, cx - s, cy + s * 0.5);
        cairo_close_path(cr);
        filled(cr, {1, 1, 1, 1}, 3);
        cairo_new_sub_path(cr);
        // Running backwards from -27 to -153 degrees passes the bottom of the circle, which makes
        // a smile. Plain cairo_arc with these angles would take the long way round over the top.
        cairo_arc_negative(cr, cx, cy + s * 0.3, s * 0.4, -M_PI * 0.15, -M_PI * 0.85);
        edge(cr, 3);
    }
}

void door(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba colour = e.colour("colour", {0.55, 0.35, 0.22, 1});
    const bool open = e.str("state") == "open";
    // The white frame and the opening share the lower edge, so there is no sill. The opening is
    // inset 16 from the frame at the sides and at the top.
    roundedRectPath(cr, -w / 2 + 4, -h / 2 + 4, w - 8, h - 8, 10);
    filled(cr, {0.95, 0.95, 0.95, 1}, 5);
    cairo_rectangle(cr, -w / 2 + 20, -h / 2 + 4, w - 40, h - 24);
    setColour(cr, open ? Rgba{0.25, 0.2, 0.2, 1} : colour);
    cairo_fill(cr);
    if (open) {
        // The open door leaf, seen edge-on against the frame, and a light from outside.
        cairo_move_to(cr, -w / 2 + 20, -h / 2 + 4);
        cairo_line_to(cr, -w / 2 + 70, -h / 2 + 40);
        cairo_line_to(cr, -w / 2 + 70, h / 2 - 60);
        cairo_line_to(cr, -w / 2 + 20, h / 2 - 20);
        cairo_close_path(cr);
        filled(cr, shade(colour, 0.8));
        cairo_rectangle(cr, -w / 2 + 90, -h / 2 + 4, w - 130, h - 40);
        setColour(cr, {1, 0.95, 0.7, 0.35});
        cairo_fill(cr);
    } else {
        // Any state except open draws the closed door: the lower panel at -0.2 h, the upper one at
        // 0.22 h, then the knob on the right.
        for (int i = 0; i < 2; ++i) {
            roundedBoxPath(cr, 0, (i ? 0.22 : -0.2) * h, w - 90, h * 0.3, 8);
            setColour(cr, shade(colour, 0.8));
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
        }
        ellipsePath(cr, w / 2 - 45, 0, 12, 12);
        filled(cr, {0.95, 0.8, 0.3, 1}, 3);
    }
}

void bulb(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const bool on = e.str("state") == "on";
    if (on) {
        // The glow is painted before the lamp so that it lies behind it. It fades to nothing at
        // half the width, and since a cairo gradient continues its last stop outwards, painting
        // the whole picture leaves the corners clear.
        cairo_pattern_t* p = cairo_pattern_create_radial(0, -h * 0.05, 0, 0, -h * 0.05, w / 2);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.6, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.6, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        // The context holds its own reference while the pattern is its source, so this gives up
        // only the one from the creation call.
        cairo_pattern_destroy(p);
    }
    roundedBoxPath(cr, 0, h * 0.36, w * 0.3, h * 0.22, 4);
    filled(cr, {0.6, 0.6, 0.65, 1});
    ellipsePath(cr, 0, -h * 0.05, w * 0.3, h * 0.3);
    if (on) fillShiny(cr, 0, -h * 0.05, w * 0.3, {1, 0.92, 0.3, 1}, true);
    else setColour(cr, {0.82, 0.84, 0.86, 1});
    cairo_fill_preserve(cr);
    edge(cr, 3);
    // The filament is one open line, down from the cap, across the middle of the glass and up
    // again. It is drawn last so that it shows over the glass.
    cairo_move_to(cr, -w * 0.08, h * 0.24);
    cairo_line_to(cr, -w * 0.05, -h * 0.05);
    cairo_line_to(cr, w * 0.05, -h * 0.05);
    cairo_line_to(cr, w * 0.08, h * 0.24);
    edge(cr, 2.5);
}

void bulbEmoji(Canvas& c, const Entry&) {
    // A glowing smile over the lamp, shown when it lights up.
    const auto [cr, w, h] = enterLocalFrame(c);
    // Inside the inner radius of 0.1 w the glow keeps its full opacity of 0.6, and from there it
    // fades out at half the width. The face is painted on top.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, w * 0.1, 0, 0, w / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.4, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.4, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    for (int s : {-1, 1}) {
        ellipsePath(cr, s * w * 0.08, 0, w * 0.025, h * 0.04);
        setColour(cr, kLine);
        cairo_fill(cr);
    }
    cairo_new_sub_path(cr);
    // Goes backwards through the lowest point, as the smile in wallFrame does, so the mouth curves
    // upwards at its ends.
    cairo_arc_negative(cr, 0, -h * 0.02, w * 0.1, -M_PI * 0.2, -M_PI * 0.8);
    edge(cr, 3);
}

}  // namespace

// The only link from these file-local painters to the rest of the program. The strings are the
// lookup keys, so renaming one also means changing the entries that use it.
void addRoomKinds(Kinds& k) {
    k.add("room", roomBackground);
    k.add("counter", counterDesk);
    k.add("deskchair", deskChair);
    k.add("counteritem", counterItem);
    k.add("waitchair", waitingChair);
    k.add("wallframe", wallFrame);
    k.add("door", door);
    k.add("bulb", bulb);
    k.add("bulbemoji", bulbEmoji);
}

}  // namespace assetgen
