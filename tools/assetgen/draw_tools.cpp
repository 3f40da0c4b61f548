// Dental tools, as dragged sprites and as panel / progress icons.
//
// A dragged tool is drawn between two points given in the manifest in the scenes' own terms,
// relative to the picture's centre (y up): "grip=" is the offset the scene adds to the finger
// to place the tool (so the finger holds the handle at minus that offset) and "tip=" is the
// offset of the working tip, where the scene puts its touch probe. The tool is drawn along the
// line from the finger to the tip, its handle running on behind the finger, so the bristles,
// the needle or the nozzle are exactly where the tool works.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/assetgen/dentition.h"
#include "tools/assetgen/kinds.h"

namespace assetgen {
namespace {

// Paints the tools as dragged sprites and as icons with the same drawing functions. movingTool
// takes the finger and tip from the entry, toolIcon uses fixed points in a scaled box, and both
// end in drawTool or directly in an upright tool. drawTool turns the canvas so that the finger is
// the origin and the tip lies on positive y, which lets the axis tools place their parts by
// distance back from the tip. filled and shiny work on a path the caller has already built.
// cottonHolder and replacementTooth use only the centred frame.
struct Point {
    double x, y;
};

const Rgba kSteel{0.78, 0.8, 0.84, 1};
const Rgba kDark{0.2, 0.22, 0.28, 1};
const Rgba kOutline{0.18, 0.2, 0.26, 1};

void filled(cairo_t* cr, const Rgba& c, double line = 3) { fillOutlined(cr, c, kOutline, line); }

// The shape comes from the current path; cx, cy and r only place the shading, so they may differ
// from the shape's real centre and size.
void shiny(cairo_t* cr, double cx, double cy, double r, const Rgba& c, double line = 3) {
    fillShiny(cr, cx, cy, r, c, true);
    stroke(cr, kOutline, line);
}

/// A piece of the tool along its axis: a capsule from y0 to y1 of the given width.
void rod(cairo_t* cr, double y0, double y1, double width, const Rgba& c, double x = 0) {
    capsulePath(cr, x, y0, x, y1, width);
    shiny(cr, x, (y0 + y1) / 2, width, c);
}

struct Axis {
    double length;  // finger to tip
    // This is a positive distance, so drawing code negates it: the handle ends at y = -back.
    double back;    // finger to the far end of the handle
};

/// Enters the tool's axis frame: the finger at the origin, the tip at (0, length).
Axis enterAxis(cairo_t* cr, Point finger, Point tip, double back) {
    const double dx = tip.x - finger.x, dy = tip.y - finger.y;
    cairo_translate(cr, finger.x, finger.y);
    // The quarter turn is subtracted because the tool runs along y while atan2 measures from x. A
    // tip straight above the finger gives 90 - 90 = 0 and no rotation; a tip to the right gives
    // -90, which swings the y axis over to the right.
    cairo_rotate(cr, std::atan2(dy, dx) - M_PI / 2);
    return {std::hypot(dx, dy), back};
}

// --- tools drawn along the axis --------------------------------------------------------------

void toothbrush(cairo_t* cr, Axis a, const Entry& e) {
    const Rgba handle = e.colour("colour", {0.25, 0.55, 0.95, 1});
    rod(cr, -a.back, a.length - 62, 26, handle);
    rod(cr, a.length - 70, a.length - 30, 14, handle);
    roundedBoxPath(cr, 0, a.length - 6, 30, 66, 12);
    shiny(cr, 0, a.length, 30, shade(handle, 1.3));
    // The five tufts sit at -30, -18, -6, 6 and 18 from the tip, centred on the head's own middle
    // at -6. They stick out on the positive x side only, so the brush has a working side.
    for (int i = 0; i < 5; ++i) {
        roundedBoxPath(cr, 22, a.length - 30 + i * 12, 24, 9, 3);
        filled(cr, i % 2 ? Rgba{0.85, 0.95, 1, 1} : Rgba{1, 1, 1, 1}, 1.5);
    }
}

void roundBrush(cairo_t* cr, Axis a, const Entry& e) {
    const Rgba body = e.colour("colour", kSteel);
    rod(cr, -a.back, a.length - 44, 32, body);
    // Rings are spaced from the handle's end and stop short of the neck, so a longer handle gets
    // more of them and a very short one gets none. They gather in one path that is stroked after
    // the loop.
    for (double y = -a.back + 30; y < a.length - 70; y += 22) {
        cairo_move_to(cr, -14, y);
        cairo_line_to(cr, 14, y);
    }
    stroke(cr, shade(body, 0.7), 2);
    rod(cr, a.length - 50, a.length - 18, 18, shade(body, 0.9));
    const int frame = e.integer("frame", 1);
    ellipsePath(cr, 0, a.length, 26, 26);
    shiny(cr, 0, a.length, 26, e.colour("bristles", {0.95, 0.97, 1, 1}));
    for (int i = 0; i < 6; ++i) {
        // Each frame turns the six spokes by 15 degrees. They are 60 degrees apart, so the picture
        // repeats after four frames.
        const double ang = i * M_PI / 3 + frame * M_PI / 12;
        cairo_move_to(cr, std::cos(ang) * 6, a.length + std::sin(ang) * 6);
        cairo_line_to(cr, std::cos(ang) * 23, a.length + std::sin(ang) * 23);
    }
    stroke(cr, {0.35, 0.6, 0.9, 1}, 3);
}

void laserPen(cairo_t* cr, Axis a, const Entry& e) {
    const Rgba body = e.colour("colour", {0.22, 0.3, 0.6, 1});
    const int frame = e.integer("frame", 1);
    rod(cr, -a.back, a.length - 36, 36, body);
    for (double y : {a.length - 60, -a.back + 30}) {
        cairo_rectangle(cr, -18, y - 4, 36, 8);
        filled(cr, kSteel, 2);
    }
    roundedBoxPath(cr, 0, a.length * 0.4, 12, 26, 5);
    // The lamp is bright in odd frames and dark in even ones, so it blinks as the frames advance.
    filled(cr, frame % 2 ? Rgba{1, 0.25, 0.25, 1} : Rgba{0.5, 0.1, 0.1, 1}, 2);
    cairo_move_to(cr, -17, a.length - 36);
    cairo_line_to(cr, 17, a.length - 36);
    cairo_line_to(cr, 5, a.length);
    cairo_line_to(cr, -5, a.length);
    cairo_close_path(cr);
    filled(cr, kSteel);
    // The radius steps through 8, 11, 14 and 17 for frames 1 to 4 and starts again at 8 for frame
    // 5.
    const double glow = 8 + 3 * ((frame - 1) % 4);
    ellipsePath(cr, 0, a.length, glow, glow);
    setColour(cr, {1, 0.2, 0.3, 0.8});
    cairo_fill(cr);
}

void tweezers(cairo_t* cr, Axis a, const Entry& e) {
    const std::string state = e.str("state", "open");
    // Only "open" spreads the arms; "holding" and any other state use the narrow gap. The ends lie
    // gap / 2 + 2 from the axis, which is 10 when open and 3.5 otherwise.
    const double gap = state == "open" ? 16 : 3;
    for (int s : {-1, 1}) {
        cairo_move_to(cr, s * 4, -a.back);
        cairo_curve_to(cr, s * 16, a.length * 0.3, s * (gap + 8), a.length * 0.7, s * (gap / 2 + 2), a.length);
        stroke(cr, kOutline, 13);
        // The same curve is laid down again for the narrower steel stroke. With 13 under 8, an
        // outline of 2.5 remains on each side, so both copies must be changed together. The
        // pliers, the scaler and the suction nozzle use the same method.
        cairo_move_to(cr, s * 4, -a.back);
        cairo_curve_to(cr, s * 16, a.length * 0.3, s * (gap + 8), a.length * 0.7, s * (gap / 2 + 2), a.length);
        stroke(cr, kSteel, 8);
    }
    if (state == "holding") {
        // The held bit is drawn after the arms and so lies in front of them. Its default green
        // equals that of the leaf in the food drawer.
        blobPath(cr, 0, a.length + 4, 16, 12, 0.25, 5, 7);
        filled(cr, e.colour("holdColour", {0.35, 0.72, 0.25, 1}), 2);
    }
}

void syringe(cairo_t* cr, Axis a, const Entry& e) {
    const double total = a.length + a.back;
    // The proportions follow the whole length, not fixed sizes. With length 100 and back 100 the
    // needle starts at 100 - 52 = 48 and the barrel's rear end is at 48 - 88 = -40.
    const double needle0 = a.length - total * 0.26, barrel0 = needle0 - total * 0.44;
    const int frame = std::clamp(e.integer("frame", 1), 1, 5);
    const double fill = 1.0 - (frame - 1) * 0.2;  // frame 1 full, frame 5 pressed empty
    cairo_move_to(cr, 0, needle0);
    cairo_line_to(cr, 0, a.length);
    stroke(cr, kOutline, 5);
    cairo_move_to(cr, 0, needle0);
    cairo_line_to(cr, 0, a.length - 2);
    stroke(cr, kSteel, 2.5);
    roundedBoxPath(cr, 0, needle0 - 6, 18, 14, 3);
    filled(cr, {0.3, 0.7, 0.9, 1});
    const double barrelLen = needle0 - 12 - barrel0;
    roundedBoxPath(cr, 0, barrel0 + barrelLen / 2, 40, barrelLen, 8);
    filled(cr, {0.9, 0.96, 1, 0.7});
    // Despite its name this is the end of the liquid away from the needle, where the plunger meets
    // it. In the example above barrelLen is 76, so frame 1 puts it at 34 - 68.4 = -34.4 and frame
    // 5, with fill 0.2, at 34 - 13.68 = 20.32.
    const double liquidTop = needle0 - 14 - barrelLen * 0.9 * fill;
    cairo_rectangle(cr, -16, liquidTop, 32, needle0 - 14 - liquidTop);
    setColour(cr, {0.35, 0.75, 1, 0.85});
    cairo_fill(cr);
    for (int i = 1; i < 5; ++i) {
        cairo_move_to(cr, -20, barrel0 + barrelLen * i / 5);
        cairo_line_to(cr, -8, barrel0 + barrelLen * i / 5);
    }
    stroke(cr, kOutline, 2);
    roundedBoxPath(cr, 0, barrel0, 70, 10, 4);
    filled(cr, kSteel);
    // The plunger: its rod shortens outside the barrel as it is pressed.
    const double thumb = std::min(barrel0 - 12, -a.back + (1 - fill) * barrelLen * 0.8);
    cairo_rectangle(cr, -5, thumb, 10, liquidTop - thumb);
    filled(cr, {0.6, 0.6, 0.65, 1}, 2);
    roundedBoxPath(cr, 0, thumb, 44, 10, 4);
    filled(cr, {0.6, 0.6, 0.65, 1});
}

void scalpel(cairo_t* cr, Axis a, const Entry&) {
    // The box is placed by its centre, so these two sums make it run from -back to length - 70.
    // The blade starts 2 units lower and covers the joint.
    roundedBoxPath(cr, 0, (a.length - 70 - a.back) / 2, 22, a.length - 70 + a.back, 8);
    shiny(cr, 0, 0, 22, kSteel);
    for (double y = -a.back + 20; y < a.length - 100; y += 14) {
        cairo_move_to(cr, -7, y);
        cairo_line_to(cr, 7, y);
    }
    stroke(cr, shade(kSteel, 0.7), 2);
    cairo_move_to(cr, -9, a.length - 72);
    cairo_line_to(cr, 9, a.length - 72);
    cairo_curve_to(cr, 12, a.length - 30, 6, a.length - 8, 0, a.length);
    cairo_curve_to(cr, -6, a.length - 30, -9, a.length - 50, -9, a.length - 72);
    cairo_close_path(cr);
    filled(cr, {0.92, 0.94, 0.97, 1}, 2.5);
}

void cottonBud(cairo_t* cr, Axis a, const Entry& e) {
    rod(cr, -a.back, a.length - 10, 10, {0.95, 0.9, 0.8, 1});
    const bool soiled = e.str("state") == "soiled";
    // The seed is a constant, so the clean and the soiled bud have the same outline and only the
    // colour and the spots change between them.
    blobPath(cr, 0, a.length, 30, 26, 0.12, 9, 9);
    filled(cr, soiled ? Rgba{0.96, 0.88, 0.55, 1} : Rgba{1, 1, 1, 1}, 2.5);
    if (soiled) {
        // The fixed seed puts the spots in the same places for every soiled bud.
        Random rng(4);
        for (int i = 0; i < 5; ++i) {
            blobPath(cr, rng.range(-14, 14), a.length + rng.range(-12, 12), 7, 5, 0.3, rng.next(), 6);
            setColour(cr, {0.85, 0.65, 0.15, 0.9});
            cairo_fill(cr);
        }
    }
}

void creamTube(cairo_t* cr, Axis a, const Entry& e) {
    const Rgba band = e.colour("colour", {0.3, 0.7, 0.45, 1});
    cairo_move_to(cr, -30, -a.back);
    cairo_line_to(cr, 30, -a.back);
    cairo_line_to(cr, 26, a.length - 48);
    cairo_line_to(cr, 12, a.length - 34);
    cairo_line_to(cr, -12, a.length - 34);
    cairo_line_to(cr, -26, a.length - 48);
    cairo_close_path(cr);
    filled(cr, {0.97, 0.97, 0.97, 1});
    // cairo_rectangle takes a corner, not a centre like roundedBoxPath, hence the -18 for a band
    // 36 high.
    cairo_rectangle(cr, -28, (-a.back + a.length) * 0.3 - 18, 56, 36);
    filled(cr, band, 2);
    cairo_rectangle(cr, -31, -a.back - 2, 62, 12);
    filled(cr, kSteel, 2);
    rod(cr, a.length - 36, a.length, 14, band);
}

void scaler(cairo_t* cr, Axis a, const Entry& e) {
    const Rgba handle = e.colour("colour", {0.55, 0.6, 0.7, 1});
    rod(cr, -a.back, a.length - 50, 20, handle);
    for (double y = -a.back + 16; y < a.length - 70; y += 10) {
        cairo_move_to(cr, -8, y);
        cairo_line_to(cr, 8, y);
    }
    stroke(cr, shade(handle, 0.7), 1.5);
    cairo_move_to(cr, 0, a.length - 50);
    cairo_curve_to(cr, 0, a.length - 20, 10, a.length - 10, 14, a.length + 6);
    // Only the dark outline has this return curve to the tip; the steel stroke below stops at the
    // end of the hook.
    cairo_curve_to(cr, 16, a.length + 14, 2, a.length + 10, 0, a.length);
    stroke(cr, kOutline, 7);
    cairo_move_to(cr, 0, a.length - 50);
    cairo_curve_to(cr, 0, a.length - 20, 10, a.length - 10, 14, a.length + 6);
    stroke(cr, kSteel, 3.5);
}

/// Forceps (teeth) and the stone plucker: two handles, a hinge and jaws at the tip.
void pliers(cairo_t* cr, Axis a, const Entry& e, bool curvedBeak) {
    const std::string state = e.str("state", "open");
    const double jaw = state == "open" ? 16 : 5;
    // The hinge lies a fixed distance behind the tip, so a longer tool gets longer handles while
    // the jaws keep their length.
    const double hinge = a.length - (curvedBeak ? 55 : 70);
    const Rgba grip = e.colour("colour", {0.3, 0.55, 0.9, 1});
    for (int s : {-1, 1}) {
        cairo_move_to(cr, s * 24, -a.back);
        cairo_curve_to(cr, s * 26, hinge * 0.3, s * 10, hinge * 0.8, 0, hinge);
        stroke(cr, kOutline, 16);
        cairo_move_to(cr, s * 24, -a.back);
        cairo_curve_to(cr, s * 26, hinge * 0.3, s * 10, hinge * 0.8, 0, hinge);
        stroke(cr, grip, 10);
        cairo_move_to(cr, 0, hinge);
        // The curved beak bows outwards and then turns back in: an open one ends 2 units from the
        // axis, whereas any other state brings the ends 3.5 past it. The straight jaws end at the
        // full jaw distance, 16 or 5.
        if (curvedBeak) cairo_curve_to(cr, s * (jaw + 6), hinge + 20, s * (jaw + 4), a.length - 10, s * jaw / 2 - s * 6, a.length);
        else cairo_line_to(cr, s * jaw, a.length);
        stroke(cr, kOutline, 11);
        cairo_move_to(cr, 0, hinge);
        if (curvedBeak) cairo_curve_to(cr, s * (jaw + 6), hinge + 20, s * (jaw + 4), a.length - 10, s * jaw / 2 - s * 6, a.length);
        else cairo_line_to(cr, s * jaw, a.length);
        stroke(cr, kSteel, 6);
    }
    // The pin is drawn after both halves to cover the point where the four strokes meet.
    ellipsePath(cr, 0, hinge, 7, 7);
    filled(cr, kSteel, 2);
    if (state == "holding") {
        const std::string what = e.str("holds", "stone");
        if (what == "tooth") {
            // A pulled decayed tooth in the jaws, roots away from the tool.
            Tooth t{0, a.length + 16, e.flag("upperTooth") ? 0.0 : M_PI, 46, 60, false};
            // The save and restore limit the shift to the tooth, which is drawn about its own
            // centre 16 beyond the tip.
            cairo_save(cr);
            cairo_translate(cr, t.x, t.y);
            roundedBoxPath(cr, 0, 0, t.width, t.height, 14);
            fillVertical(cr, -30, {0.72, 0.56, 0.3, 1}, 30, {0.85, 0.75, 0.5, 1}, true);
            stroke(cr, {0.4, 0.28, 0.15, 1}, 3);
            blobPath(cr, 4, 6, 8, 7, 0.3, 2, 6);
            setColour(cr, {0.25, 0.15, 0.08, 1});
            cairo_fill(cr);
            cairo_restore(cr);
        } else {
            blobPath(cr, 0, a.length + 6, 18, 15, 0.22, 3, 7);
            // This is also the default colour of the tartar stone sprite; change both to keep the
            // plucked stone looking like the one on the tooth.
            shiny(cr, 0, a.length + 6, 18, {0.93, 0.8, 0.3, 1}, 2);
        }
    }
}

void handpiece(cairo_t* cr, Axis a, const Entry& e, bool withHead) {
    const Rgba body = e.colour("colour", {0.93, 0.94, 0.96, 1});
    const double bodyEnd = a.length - (withHead ? 52 : 34);
    rod(cr, -a.back, bodyEnd, 42, body);
    cairo_rectangle(cr, -21, bodyEnd - 70, 42, 14);
    filled(cr, e.colour("ring", {0.3, 0.55, 0.95, 1}), 2);
    rod(cr, bodyEnd - 10, a.length - (withHead ? 14 : 22), 22, shade(body, 0.92));
    if (withHead) {
        ellipsePath(cr, 0, a.length - 14, 17, 17);
        shiny(cr, 0, a.length - 14, 17, kSteel);
        const int frame = e.integer("frame", 1);
        cairo_move_to(cr, 0, a.length - 8);
        cairo_line_to(cr, 0, a.length + 4);
        stroke(cr, kOutline, 6);
        // The steel line flips its slant between odd and even frames, which makes the bit appear
        // to spin.
        cairo_move_to(cr, frame % 2 ? -3 : 3, a.length - 6);
        cairo_line_to(cr, frame % 2 ? 3 : -3, a.length + 2);
        stroke(cr, kSteel, 2);
    }
}

void mirror(cairo_t* cr, Axis a, const Entry&) {
    rod(cr, -a.back, a.length - 30, 16, kSteel);
    ellipsePath(cr, 0, a.length, 30, 30);
    shiny(cr, 0, a.length, 30, {0.75, 0.85, 0.95, 1});
    ellipsePath(cr, -8, a.length + 8, 10, 6);
    setColour(cr, {1, 1, 1, 0.8});
    cairo_fill(cr);
}

void hose(cairo_t* cr, Axis a, const Entry& e, bool jet) {
    // movingTool repeats these default colours and the widths 30 and 26 for the long hose behind
    // the nozzle, so the two places have to agree or the join will show.
    const Rgba tube = e.colour("colour", jet ? Rgba{0.3, 0.55, 0.95, 1} : Rgba{0.85, 0.9, 0.95, 1});
    rod(cr, -a.back, a.length - (jet ? 170 : 60), jet ? 30 : 26, tube);
    if (jet) {
        roundedBoxPath(cr, 0, a.length - 110, 46, 140, 14);
        shiny(cr, 0, a.length - 110, 46, {0.95, 0.95, 0.97, 1});
        roundedBoxPath(cr, 24, a.length - 120, 24, 40, 8);
        filled(cr, {0.95, 0.4, 0.3, 1}, 2);
        rod(cr, a.length - 40, a.length, 16, kSteel);
    } else {
        cairo_move_to(cr, 0, a.length - 62);
        cairo_curve_to(cr, 0, a.length - 20, 8, a.length - 8, 20, a.length);
        stroke(cr, kOutline, 26);
        cairo_move_to(cr, 0, a.length - 62);
        cairo_curve_to(cr, 0, a.length - 20, 8, a.length - 8, 20, a.length);
        stroke(cr, tube, 20);
        ellipsePath(cr, 20, a.length, 10, 10);
        setColour(cr, {0.3, 0.3, 0.35, 1});
        cairo_fill(cr);
    }
}

// --- tools with their own layout (the finger and tip points are used directly) ---------------

void sprayBottle(cairo_t* cr, Point finger, Point tip, const Entry& e) {
    const Rgba body = e.colour("colour", {0.35, 0.75, 0.95, 1});
    // The bottle stands upright whatever the line from finger to tip, running from 40 below the
    // finger to 30 below the nozzle. For the icon, finger (0, -60) and tip (-48, 44) give a body
    // from -100 to 14.
    const double top = tip.y - 30, x = finger.x;
    roundedBoxPath(cr, x, (finger.y - 40 + top) / 2, 96, top - finger.y + 40, 24);
    shiny(cr, x, (finger.y + top) / 2, 60, body);
    roundedBoxPath(cr, x, (finger.y + top) / 2, 70, 50, 10);
    filled(cr, {1, 1, 1, 1}, 2);
    drawText(cr, "Fresh", x, (finger.y + top) / 2, {18, {0.2, 0.5, 0.8, 1}, {0, 0, 0, 0}, 0});
    roundedBoxPath(cr, x, top + 18, 44, 36, 8);
    filled(cr, {0.95, 0.95, 0.97, 1});
    // The nozzle runs right from the tip to 10 short of the bottle's middle, so the tip must lie
    // more than 10 to the left of the finger. The icon's values give a width of 38.
    cairo_rectangle(cr, tip.x, tip.y - 8, x - tip.x - 10, 16);
    filled(cr, {0.95, 0.95, 0.97, 1});
    ellipsePath(cr, tip.x, tip.y, 5, 7);
    setColour(cr, kOutline);
    cairo_fill(cr);
}

void tissue(cairo_t* cr, Point finger, Point tip, const Entry&) {
    cairo_move_to(cr, tip.x - 60, tip.y + 50);
    cairo_curve_to(cr, tip.x - 20, tip.y + 62, tip.x + 20, tip.y + 40, tip.x + 60, tip.y + 52);
    cairo_line_to(cr, tip.x + 52, tip.y - 30);
    // The sheet narrows from 120 at the top to 28 here, as if pinched by the fingers; the fold
    // lines below converge in the same way.
    cairo_line_to(cr, finger.x + 14, finger.y + 6);
    cairo_line_to(cr, finger.x - 14, finger.y + 6);
    cairo_line_to(cr, tip.x - 52, tip.y - 30);
    cairo_close_path(cr);
    filled(cr, {1, 1, 1, 1}, 3);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, tip.x + i * 22, tip.y + 44);
        cairo_line_to(cr, finger.x + i * 6, finger.y + 10);
    }
    stroke(cr, {0.75, 0.8, 0.9, 1}, 2);
}

void detector(cairo_t* cr, Point finger, Point lens, const Entry& e) {
    // A hand-held germ finder; its beam leaves the lens to the left.
    const Rgba body = e.colour("colour", {0.35, 0.8, 0.45, 1});
    const double cx = (finger.x + lens.x) / 2 + 30, cy = (finger.y + lens.y) / 2;
    // The handle reaches from 40 below the finger up to cy and is drawn first, so the housing
    // covers its upper end.
    roundedBoxPath(cr, finger.x, (finger.y + cy) / 2 - 20, 44, cy - finger.y + 40, 16);
    shiny(cr, finger.x, finger.y, 44, shade(body, 0.8));
    roundedBoxPath(cr, cx, lens.y - 10, 120, 110, 24);
    shiny(cr, cx, lens.y - 10, 80, body);
    roundedBoxPath(cr, cx + 8, lens.y - 10, 66, 60, 10);
    filled(cr, {0.1, 0.2, 0.15, 1}, 2);
    drawText(cr, "*", cx + 8, lens.y - 12, {40, {0.5, 1, 0.5, 1}, {0, 0, 0, 0}, 0});
    ellipsePath(cr, lens.x + 4, lens.y, 16, 22);
    shiny(cr, lens.x + 4, lens.y, 16, {0.7, 1, 0.75, 1});
}

void xrayScanner(cairo_t* cr, Point finger, Point window, const Entry&) {
    // A frame around a window (transparent: the x-ray picture shows through), with a handle
    // down to the finger and cross-hairs at the detecting point.
    const double ww = 238, wh = 193;
    (void)finger;  // the finger rests on the lower frame; the handle hangs below it
    roundedBoxPath(cr, window.x, window.y - wh / 2 - 70, 56, 120, 18);
    shiny(cr, window.x, window.y - wh / 2 - 70, 56, {0.35, 0.4, 0.5, 1});
    // With the even-odd rule the area inside both boxes counts as outside, which leaves the window
    // transparent and a border 23 wide around it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundedBoxPath(cr, window.x, window.y, ww + 36, wh + 36, 26);
    roundedBoxPath(cr, window.x, window.y, ww - 10, wh - 10, 18);
    setColour(cr, {0.95, 0.6, 0.2, 1});
    cairo_fill_preserve(cr);
    stroke(cr, kOutline, 3);
    // The fill rule is part of the cairo state, so it is put back to cairo's default for whatever
    // is drawn next.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, window.x + s * 12, window.y);
        cairo_line_to(cr, window.x + s * 30, window.y);
        cairo_move_to(cr, window.x, window.y + s * 12);
        cairo_line_to(cr, window.x, window.y + s * 30);
    }
    stroke(cr, {0.3, 1, 0.4, 0.9}, 3);
}

// --- dispatch --------------------------------------------------------------------------------

void drawTool(cairo_t* cr, const std::string& type, Point finger, Point tip, double back, const Entry& e) {
    // These four are laid out upright from the two points, so they return before the axis
    // transform and ignore back.
    if (type == "spray") return sprayBottle(cr, finger, tip, e);
    if (type == "tissue") return tissue(cr, finger, tip, e);
    if (type == "detector") return detector(cr, finger, tip, e);
    if (type == "xray") return xrayScanner(cr, finger, tip, e);
    cairo_save(cr);
    const Axis a = enterAxis(cr, finger, tip, back);
    if (type == "brush") toothbrush(cr, a, e);
    else if (type == "roundbrush") roundBrush(cr, a, e);
    else if (type == "laser") laserPen(cr, a, e);
    else if (type == "tweezers") tweezers(cr, a, e);
    else if (type == "syringe") syringe(cr, a, e);
    else if (type == "scalpel") scalpel(cr, a, e);
    else if (type == "cotton") cottonBud(cr, a, e);
    else if (type == "creamtube") creamTube(cr, a, e);
    else if (type == "scaler") scaler(cr, a, e);
    else if (type == "forceps") pliers(cr, a, e, false);
    else if (type == "stoneplucker") pliers(cr, a, e, true);
    else if (type == "grinder") handpiece(cr, a, e, false);
    else if (type == "drill") handpiece(cr, a, e, true);
    else if (type == "mirror") mirror(cr, a, e);
    else if (type == "waterjet") hose(cr, a, e, true);
    else if (type == "suction") hose(cr, a, e, false);
    else throw std::runtime_error("unknown tool \"" + type + "\"");
    cairo_restore(cr);
}

void movingTool(Canvas& c, const Entry& e) {
    cairo_t* cr = enterLocalFrame(c).cr;
    const auto [gx, gy] = e.pair("grip");
    const auto [tx, ty] = e.pair("tip");
    const std::string type = e.str("tool");
    if (type == "suction" || type == "waterjet") {
        // A long hose rising from below the picture to the hand, then the nozzle to the tip.
        const Rgba tube = e.colour("colour", type == "waterjet" ? Rgba{0.3, 0.55, 0.95, 1} : Rgba{0.85, 0.9, 0.95, 1});
        // The hose rises vertically from 6 above the lower edge to the finger. A picture 400 high
        // with a grip y of 50 gives a rod from -194 to -50 at x = -gx.
        rod(cr, -c.height() / 2.0 + 6, -gy, type == "waterjet" ? 30 : 26, tube, -gx);
        // The short back of 10 makes the nozzle's tube overlap the end of the hose; a "back" in
        // the entry is not read for these two types.
        drawTool(cr, type, {-gx, -gy}, {tx, ty}, 10, e);
        return;
    }
    // The signs are turned because grip leads from the finger to the picture's centre: a grip of
    // (20, 100) puts the finger at (-20, -100).
    drawTool(cr, type, {-gx, -gy}, {tx, ty}, e.num("back", 60), e);
}

/// A panel or progress icon: the tool lying diagonally in a 150 x 150 box (scaled to the
/// picture), on a light slot unless "slot=0".
void toolIcon(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    // The has() test makes the slot the default when the key is absent.
    const bool slot = e.has("slot") ? e.flag("slot") : true;
    if (slot) {
        roundedBoxPath(cr, 0, 0, w - 6, h - 6, std::min(w, h) * 0.22);
        setColour(cr, {1, 1, 1, 0.75});
        cairo_fill_preserve(cr);
        stroke(cr, e.colour("slotColour", {0.5, 0.7, 0.95, 1}), 4);
    }
    // Without a slot (progress icons on the badge) the tool fills more of the picture.
    const double k = std::min(w, h) / (slot ? 150.0 : 118.0);
    cairo_scale(cr, k, k);
    const std::string type = e.str("tool");
    // The upright tools get points of their own here because the diagonal pair at the end suits
    // only the axis tools.
    if (type == "spray") return sprayBottle(cr, {0, -60}, {-48, 44}, e);
    if (type == "tissue") return tissue(cr, {0, -50}, {0, 10}, e);
    if (type == "detector") return detector(cr, {20, -60}, {-40, 30}, e);
    if (type == "xray") {
        cairo_scale(cr, 0.45, 0.45);
        return xrayScanner(cr, {0, -130}, {0, 50}, e);
    }
    const bool tall = type == "waterjet" || type == "suction";
    // The points make the tool lean to the upper left, with about 105 units from finger to tip.
    drawTool(cr, type, {34, -34}, {-40, 40}, tall ? 40 : 36, e);
}

void cottonHolder(Canvas& c, const Entry&) {
    // A dish for the cotton balls (the balls are sprites of their own on it).
    const auto [cr, w, h] = enterLocalFrame(c);
    ellipsePath(cr, 0, -h * 0.12, w * 0.46, h * 0.3);
    shiny(cr, 0, -h * 0.12, w * 0.46, {0.75, 0.88, 0.98, 1});
    // The inner ellipse sits higher than the outer one, leaving a rim of 0.18h below and 0.06h
    // above, so the dish seems to be seen from above.
    ellipsePath(cr, 0, -h * 0.06, w * 0.36, h * 0.18);
    setColour(cr, {0.9, 0.96, 1, 1});
    cairo_fill(cr);
}

void replacementTooth(Canvas& c, const Entry& e) {
    // A new tooth shaped like the one of the row that it replaces (nearest to "for=").
    const auto [cr, w, h] = enterLocalFrame(c);
    const auto [x, y] = e.pair("for");
    const Tooth& t = toothNear(x, y);
    // The factor 1.4 leaves room for the roots beyond the crown, and 12 units go to margins. A 50
    // x 70 tooth in a 162 x 208 picture gives min(3, 2) = 2.
    const double k = std::min((w - 12) / t.width, (h - 12) / (t.height * 1.4));
    cairo_scale(cr, k, k);
    cairo_rotate(cr, t.angle);
    // The roots point to positive y before the tooth's angle is applied and are drawn first, so
    // the crown covers their upper ends.
    for (int r : {-1, 1}) {
        capsulePath(cr, r * t.width * 0.18, t.height * 0.2, r * t.width * 0.12, t.height * 0.68, t.width * 0.26);
        filled(cr, {0.98, 0.96, 0.9, 1}, 2);
    }
    roundedBoxPath(cr, 0, 0, t.width, t.height, t.width * 0.32);
    fillVertical(cr, -t.height / 2, {1, 1, 1, 1}, t.height / 2, {0.9, 0.95, 1, 1}, true);
    stroke(cr, {0.45, 0.6, 0.85, 1}, 3);
    starPath(cr, -t.width * 0.18, t.height * 0.15, 8, 3, 4);
    setColour(cr, {1, 1, 1, 1});
    cairo_fill(cr);
}

}  // namespace

// As with the targets, a stub defines the same function with an empty body, so only one of the two
// can be linked.
void addToolKinds(Kinds& k) {
    k.add("tool", movingTool);
    k.add("icon", toolIcon);
    k.add("cottonholder", cottonHolder);
    k.add("newtooth", replacementTooth);
}

}  // namespace assetgen
