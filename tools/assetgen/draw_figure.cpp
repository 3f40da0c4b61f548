// Whole patients: the seated figure of the waiting room and the dental chair, its shadow,
// the markers worn by two of them, and the portrait on the well-done board.
//
// Figures are drawn in "figure space": the pixels of a 1000 x 1900 picture, y up, with the
// head centred at (500, 1370), so that the markers the waiting room places at (535, 1568)
// and (556, 1545) of the figure's own space sit on the head, and so that the head at full
// size lands where the close-up face is drawn.
#include <cmath>

#include "tools/assetgen/kinds.h"
#include "tools/assetgen/looks.h"

namespace assetgen {
namespace {

// Combines two independent choices, eyes open or closed and mouth calm or happy, which
// faceFeatures takes apart again.
enum class Mood { Normal, Blink, Happy, HappyBlink };

// The names are matched exactly, in lower case. A missing or unknown mood gives Normal rather than
// an error.
Mood moodOf(const Entry& e) {
    const auto m = e.str("mood", "normal");
    if (m == "blink") return Mood::Blink;
    if (m == "happy") return Mood::Happy;
    if (m == "happyblink") return Mood::HappyBlink;
    return Mood::Normal;
}

void outline(cairo_t* cr, double width = 10) { stroke(cr, lineColour(), width); }

// Line widths are in figure space and shrink with the figure: at a scale of 0.178 a line of 10 is
// about 1.8 pixels wide.
void filled(cairo_t* cr, const Rgba& c, double line = 10) { fillOutlined(cr, c, lineColour(), line); }

// The hair behind the head, for the two styles that have any. drawKid calls it after the torso, so
// it falls over the shoulders, and before the head, which hides its middle.
void backHair(cairo_t* cr, const PatientLook& look) {
    if (look.hair_style == HairStyle::Long) {
        // The head covers x 200 to 800 and y 1070 to 1670, so of this shape only the sides and the
        // part below the chin, down to y 950, stay visible.
        cairo_move_to(cr, 170, 1500);
        cairo_curve_to(cr, 120, 1250, 110, 1050, 200, 950);
        cairo_line_to(cr, 800, 950);
        cairo_curve_to(cr, 890, 1050, 880, 1250, 830, 1500);
        cairo_close_path(cr);
        filled(cr, look.hair);
    } else if (look.hair_style == HairStyle::Pigtails) {
        for (int side : {-1, 1}) {
            blobPath(cr, 500 + side * 345, 1330, 95, 150, 0.12, side > 0 ? 7 : 8, 7);
            filled(cr, look.hair);
            roundedBoxPath(cr, 500 + side * 300, 1420, 50, 60, 18);
            filled(cr, look.shirt, 8);
        }
    }
}

// The hair over the forehead. It is drawn last, so it may overlap the brows and the top of the
// head.
void frontHair(cairo_t* cr, const PatientLook& look) {
    switch (look.hair_style) {
        case HairStyle::Spiky: {
            cairo_move_to(cr, 195, 1400);
            cairo_curve_to(cr, 190, 1600, 330, 1700, 500, 1700);
            cairo_curve_to(cr, 670, 1700, 810, 1600, 805, 1400);
            // The points run from right to left because the curves before them end on the right.
            // Closing the path joins the last one to the start at (195, 1400).
            const double spikes[][2] = {{760, 1480}, {700, 1530}, {640, 1500}, {580, 1545}, {510, 1500}, {440, 1550}, {380, 1505}, {310, 1540}, {250, 1480}};
            for (auto [x, y] : spikes) cairo_line_to(cr, x, y);
            cairo_close_path(cr);
            filled(cr, look.hair);
            break;
        }
        case HairStyle::Curly:
            for (int i = 0; i < 11; ++i) {
                // Eleven curls run from 9 to 171 degrees; the middle one is centred at y 1390 +
                // 270 = 1660 and reaches 1740. The wide ellipse after the loop fills the area
                // under them.
                const double a = M_PI * (0.05 + 0.9 * i / 10.0);
                ellipsePath(cr, 500 + std::cos(a) * 290, 1390 + std::sin(a) * 270, 80, 80);
            }
            ellipsePath(cr, 500, 1600, 260, 90);
            filled(cr, look.hair, 8);
            break;
        case HairStyle::Long:
        case HairStyle::Pigtails:
            // One fringe serves both styles, because what tells them apart has already been drawn
            // by backHair.
            cairo_move_to(cr, 190, 1380);
            cairo_curve_to(cr, 190, 1620, 330, 1710, 500, 1710);
            cairo_curve_to(cr, 670, 1710, 810, 1620, 810, 1380);
            cairo_curve_to(cr, 760, 1470, 700, 1520, 640, 1530);
            cairo_curve_to(cr, 560, 1490, 500, 1540, 440, 1500);
            cairo_curve_to(cr, 380, 1540, 300, 1520, 190, 1380);
            cairo_close_path(cr);
            filled(cr, look.hair);
            break;
    }
}

void faceFeatures(cairo_t* cr, const PatientLook& look, Mood mood) {
    // The mood is split into two flags here: closed affects the eyes and lashes, happy only the
    // mouth. The brows, cheeks and nose are the same in every mood.
    const bool closed = mood == Mood::Blink || mood == Mood::HappyBlink;
    const bool happy = mood == Mood::Happy || mood == Mood::HappyBlink;
    for (int side : {-1, 1}) {
        const double x = 500 + side * 105, y = 1400;
        if (closed) {
            cairo_new_sub_path(cr);
            // Going from 0.95 pi down to 0.05 pi passes pi / 2, so the closed eye arches upwards,
            // with its top at 1400 + 10 + 42 = 1452.
            cairo_arc_negative(cr, x, y + 10, 42, M_PI * 0.95, M_PI * 0.05);
            outline(cr, 12);
        } else {
            ellipsePath(cr, x, y, 46, 58);
            filled(cr, {1, 1, 1, 1}, 8);
            ellipsePath(cr, x + 4, y - 4, 26, 30);
            setColour(cr, {0.25, 0.15, 0.08, 1});
            cairo_fill(cr);
            ellipsePath(cr, x + 12, y + 8, 9, 9);
            setColour(cr, {1, 1, 1, 1});
            cairo_fill(cr);
        }
        // Eyebrows.
        cairo_move_to(cr, x - 45, y + 85);
        cairo_curve_to(cr, x - 20, y + 105, x + 20, y + 105, x + 45, y + 88);
        outline(cr, 12);
        if (look.girl && !closed) {
            for (int l = 0; l < 3; ++l) {
                // The first lash starts at (30, 45) from the eye's centre, about on the rim: at 30
                // across, the 46 by 58 ellipse is 44 high. The next ones start further out and
                // lower, following the curve.
                cairo_move_to(cr, x + side * (30 + l * 8), y + 45 - l * 12);
                cairo_line_to(cr, x + side * (55 + l * 8), y + 60 - l * 12);
            }
            outline(cr, 7);
        }
        ellipsePath(cr, 500 + side * 175, 1285, 55, 38);
        setColour(cr, cheekColour());
        cairo_fill(cr);
    }
    // Nose.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 500, 1330, 22, M_PI * 1.1, M_PI * 1.9);
    outline(cr, 9);
    // Mouth.
    if (happy) {
        cairo_move_to(cr, 400, 1265);
        cairo_curve_to(cr, 430, 1160, 570, 1160, 600, 1265);
        cairo_close_path(cr);
        filled(cr, {0.75, 0.15, 0.2, 1}, 9);
        // The strip of teeth stays inside the mouth: its top at 1262 is just below the upper edge
        // at 1265, and at its ends the mouth still reaches down to about 1215.
        cairo_rectangle(cr, 430, 1240, 140, 22);
        setColour(cr, {1, 1, 1, 1});
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, 440, 1250);
        cairo_curve_to(cr, 470, 1215, 530, 1215, 560, 1250);
        outline(cr, 10);
    }
}

/// The seated kid in figure space (used by figures, shadows and portraits).
void drawKid(cairo_t* cr, const PatientLook& look, Mood mood) {
    // Parts are painted from back to front, each hiding the loose ends of those before it, so the
    // order of the blocks below matters as much as their coordinates.
    const Rgba sock{1, 1, 1, 1};
    // Shoes, lower legs and socks.
    for (int side : {-1, 1}) {
        const double x = 500 + side * 100;
        // The leg runs up to y 560 and the lap, painted later, starts at 525, so the join is
        // hidden. In the same way the sock covers the leg's lower end and the shoe covers the
        // sock's.
        cairo_rectangle(cr, x - 48, 130, 96, 430);
        filled(cr, look.girl ? look.skin : look.skin);
        cairo_rectangle(cr, x - 48, 120, 96, 70);
        filled(cr, sock, 8);
        ellipsePath(cr, x + side * 15, 85, 88, 48);
        filled(cr, look.shoes);
    }
    // Lap.
    roundedBoxPath(cr, 500, 600, 420, 150, 60);
    filled(cr, look.legs);
    // Arms behind the torso edge.
    for (int side : {-1, 1}) {
        // The arms hang at the sides of the torso, which is painted later and cuts off their inner
        // edges.
        capsulePath(cr, 500 + side * 205, 1000, 500 + side * 190, 680, 95);
        filled(cr, look.shirt);
        ellipsePath(cr, 500 + side * 180, 665, 52, 50);
        filled(cr, look.skin);
    }
    // Neck and torso (a dress flares over the lap).
    cairo_rectangle(cr, 450, 1000, 100, 110);
    filled(cr, look.skin);
    cairo_move_to(cr, 300, 1050);
    cairo_curve_to(cr, 380, 1075, 620, 1075, 700, 1050);
    // Both branches continue from the right shoulder and end on the left side, where closing the
    // path leads back to (300, 1050). The dress narrows to the waist at y 820 and widens to x 240
    // to 760 at the hem; the shirt goes almost straight down to 650.
    if (look.girl) {
        cairo_line_to(cr, 650, 820);
        cairo_line_to(cr, 760, 540);
        cairo_curve_to(cr, 600, 500, 400, 500, 240, 540);
        cairo_line_to(cr, 350, 820);
    } else {
        cairo_line_to(cr, 690, 650);
        cairo_curve_to(cr, 600, 630, 400, 630, 310, 650);
    }
    cairo_close_path(cr);
    filled(cr, look.shirt);
    // Collar.
    cairo_move_to(cr, 440, 1060);
    cairo_line_to(cr, 500, 990);
    cairo_line_to(cr, 560, 1060);
    outline(cr, 10);
    // Head.
    backHair(cr, look);
    // Long hair falls over the ears, so they are left out for that style. For the others they go
    // before the head, which covers their inner halves.
    if (look.hair_style != HairStyle::Long) {
        for (int side : {-1, 1}) {
            ellipsePath(cr, 500 + side * 300, 1360, 60, 75);
            filled(cr, look.skin);
        }
    }
    ellipsePath(cr, 500, 1370, 300, 300);
    filled(cr, look.skin);
    faceFeatures(cr, look, mood);
    frontHair(cr, look);
}

/// Figure space onto a picture of any size: uniform scale, bottom-centred.
void figureFrame(cairo_t* cr, double w, double h, double scale) {
    // Starting from the identity discards any earlier frame, so w and h are plain pixels.
    // Afterwards the point (500, 950), the middle of figure space, sits at the picture's centre
    // with y up. In a 500 x 950 picture at scale 0.5, the top of figure space at 1900 lands on row
    // 475 - 0.5 * 950 = 0.
    cairo_identity_matrix(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, scale, -scale);
    cairo_translate(cr, -500, -950);
}

void figure(Canvas& c, const Entry& e) {
    // The smaller ratio makes the whole figure space fit: a 400 x 950 picture allows 0.4 across
    // and 0.5 up, so 0.4 is used and space is left above and below.
    figureFrame(c.cr(), c.width(), c.height(), std::min(c.width() / 1000.0, c.height() / 1900.0));
    drawKid(c.cr(), lookOf(e.integer("patient", 1)), moodOf(e));
}

void figureShadow(Canvas& c, const Entry& e) {
    // A soft dark silhouette of the figure at its waiting-room size.
    cairo_t* cr = c.cr();
    const double s = e.num("figureScale", 0.178);
    // Three silhouettes at 1, 1.02 and 1.04 times the size are laid over each other. Where all
    // overlap the opacity is 1 - 0.84^3, about 0.41, and it falls to 0.16 at the outermost edge,
    // which gives the soft border.
    for (int pass = 0; pass < 3; ++pass) {
        // The kid is drawn into a group of its own so that only its coverage is used as a mask;
        // its colours never reach the picture. The mood does not matter, since the features lie
        // within the head's outline.
        cairo_push_group(cr);
        figureFrame(cr, c.width(), c.height(), s * (1 + 0.02 * pass));
        drawKid(cr, lookOf(e.integer("patient", 1)), Mood::Normal);
        cairo_pattern_t* shape = cairo_pop_group(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.2, 0.16);
        cairo_mask(cr, shape);
        // Popping the group hands over ownership of the pattern, so it has to be released in each
        // pass.
        cairo_pattern_destroy(shape);
    }
}

void portrait(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    // The rim is 8 wide and centred 4 inside the edge, so it ends exactly at the border of the
    // picture.
    ellipsePath(cr, 0, 0, w / 2 - 4, h / 2 - 4);
    setColour(cr, {1, 1, 1, 1});
    cairo_fill_preserve(cr);
    setColour(cr, {1, 0.75, 0.2, 1});
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    // The clip uses the path kept by the stroke. It is fixed on the surface, so it still holds
    // after the matrix is replaced below.
    cairo_clip(cr);
    // The shorter side shows 820 units around (500, 1300). In a square picture that is y 890 to
    // 1710, from the upper chest to the top of the hair.
    const double s = std::min(w, h) / 820;
    cairo_identity_matrix(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, s, -s);
    cairo_translate(cr, -500, -1300);
    drawKid(cr, lookOf(e.integer("patient", 1)), Mood::Happy);
}

void marker(Canvas& c, const Entry& e) {
    // A cap (boy) or a bow (girl), worn on the head of a waiting-room figure.
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba colour = e.colour("colour", {0.9, 0.2, 0.2, 1});
    cairo_set_line_width(cr, 2.5);
    // Only "cap" selects the cap; another style, or none at all, gives the bow.
    if (e.str("style") == "cap") {
        cairo_move_to(cr, -w * 0.44, -h * 0.2);
        cairo_curve_to(cr, -w * 0.44, h * 0.55, w * 0.44, h * 0.55, w * 0.44, -h * 0.2);
        cairo_close_path(cr);
        filled(cr, colour, 2.5);
        // The visor is centred at 0.2 w and 0.58 w wide, so it ends at 0.49 w, past the dome's
        // edge at 0.44 w, and the cap points to the right.
        roundedBoxPath(cr, w * 0.2, -h * 0.28, w * 0.58, h * 0.2, h * 0.1);
        filled(cr, shade(colour, 0.75), 2.5);
        // The dome peaks at 0.25 * -0.2 + 0.75 * 0.55 = 0.3625 of the height, which is where the
        // button sits. Both its radii come from w, so it stays round.
        ellipsePath(cr, 0, h * 0.36, w * 0.05, w * 0.05);
        filled(cr, {1, 1, 1, 1}, 1.5);
    } else {
        for (int side : {-1, 1}) {
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, side * w * 0.46, h * 0.4);
            cairo_line_to(cr, side * w * 0.46, -h * 0.4);
            cairo_close_path(cr);
            filled(cr, colour, 2.5);
        }
        // The knot comes last to cover the point where the two loops meet.
        ellipsePath(cr, 0, 0, w * 0.1, h * 0.18);
        filled(cr, shade(colour, 0.8), 2.5);
    }
}

}  // namespace

// "figure", "figureshadow" and "portrait" choose the child by the entry's "patient" number, 1 if
// absent. "marker" reads just a style and a colour, so it has to be matched to its wearer by the
// entry.
void addFigureKinds(Kinds& k) {
    k.add("figure", figure);
    k.add("figureshadow", figureShadow);
    k.add("portrait", portrait);
    k.add("marker", marker);
}

}  // namespace assetgen
