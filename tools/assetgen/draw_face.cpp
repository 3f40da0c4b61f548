// The close-up face rig of a patient (body, eye whites, ears, eyeballs, face, eyebrows,
// eyelids, tears, closed eyes, mouth, uvula, nose and hair), drawn in design coordinates.
#include <cmath>

#include "tools/assetgen/face_geometry.h"
#include "tools/assetgen/kinds.h"
#include "tools/assetgen/looks.h"

namespace assetgen {
namespace {

using namespace face;

// The width default of 6 suits the close-up's design units. draw_figure.cpp has its own helper of
// this name with a default of 10, and the unnamed namespaces keep the two apart.
void filled(cairo_t* cr, const Rgba& c, double width = 6) { fillOutlined(cr, c, lineColour(), width); }

PatientLook lookFor(const Entry& e) { return lookOf(e.integer("patient", 1)); }
// A "skin" colour in the entry wins over the patient's look, so one patient can be drawn with
// another complexion without a new look.
Rgba skinFor(const Entry& e) { return e.colour("skin", lookFor(e).skin); }

// Only adds the ellipse to the current path, so callers can fill it, clip to it or, as in
// facePicture, cut it out of a larger shape. A positive grow widens both radii, which lets a layer
// overlap the edge of the hole in the face.
void eyeOpening(cairo_t* cr, int side, double grow = 0) { ellipsePath(cr, eyeX(side), kEyeY, kEyeRx + grow, kEyeRy + grow); }

void body(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const PatientLook look = lookFor(e);
    // The neck goes first because the shirt must cover its lower end. The neckline runs from (300,
    // 200) to (468, 200) with control points at y 150, so it dips to 0.25 * 200 + 0.75 * 150 =
    // 162.5, well above the neck's bottom at 60.
    cairo_rectangle(cr, 306, 60, 156, 300);
    filled(cr, look.skin);
    cairo_move_to(cr, 0, -820);
    cairo_line_to(cr, 0, 60);
    cairo_curve_to(cr, 60, 190, 200, 205, 300, 200);
    cairo_curve_to(cr, 350, 150, 418, 150, 468, 200);
    cairo_curve_to(cr, 568, 205, 708, 190, 768, 60);
    cairo_line_to(cr, 768, -820);
    cairo_close_path(cr);
    filled(cr, look.shirt);
    // The collar is an open V whose ends meet the two ends of the neckline, so moving the neckline
    // means moving these points too.
    cairo_move_to(cr, 300, 200);
    cairo_line_to(cr, 384, 110);
    cairo_line_to(cr, 468, 200);
    stroke(cr, shade(look.shirt, 0.6), 8);
}

void whitePart(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    for (int side : {-1, 1}) {
        // The white reaches 10 units past the hole that facePicture leaves, so no gap shows at the
        // rim when the face lies over it. The gradient's outer circle has the same grown
        // horizontal radius, so the bluish grey is reached just at the left and right ends.
        eyeOpening(cr, side, 10);
        cairo_pattern_t* p = cairo_pattern_create_radial(eyeX(side), kEyeY + 10, 10, eyeX(side), kEyeY, kEyeRx + 10);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.88, 0.9, 0.95);
        fillWithPattern(cr, p);
    }
}

void ears(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const Rgba skin = skinFor(e);
    for (double x : {kEarLeftX, kEarRightX}) {
        ellipsePath(cr, x, kEarY, 54, 80);
        filled(cr, skin);
        // The inner line is shifted 6 units away from the head on either side, which leaves more
        // of the ear's rim visible next to the face.
        ellipsePath(cr, x + (x < kHeadX ? -6 : 6), kEarY, 26, 46);
        stroke(cr, shade(skin, 0.8), 6);
    }
}

void eyeballs(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const Rgba iris = e.colour("iris", {0.45, 0.28, 0.12, 1});
    for (int side : {-1, 1}) {
        ellipsePath(cr, eyeX(side), kEyeY, kIrisR, kIrisR);
        fillShiny(cr, eyeX(side), kEyeY, kIrisR, iris);
        ellipsePath(cr, eyeX(side), kEyeY, kPupilR, kPupilR);
        setColour(cr, {0.05, 0.05, 0.08, 1});
        cairo_fill(cr);
        // The highlight has the same offset in both eyes and is not multiplied by side, so both
        // seem lit from one direction.
        ellipsePath(cr, eyeX(side) + 11, kEyeY + 12, 9, 9);
        setColour(cr, {1, 1, 1, 0.95});
        cairo_fill(cr);
    }
}

void facePicture(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const Rgba skin = skinFor(e);
    // The head with two openings for the eyes (even-odd: the openings stay transparent).
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // The three ellipses must be in one path before the fill, since the even-odd rule cuts holes
    // only between shapes of the same path.
    ellipsePath(cr, kHeadX, kHeadY, kHeadRx, kHeadRy);
    eyeOpening(cr, -1);
    eyeOpening(cr, 1);
    setColour(cr, skin);
    // Keeping the path lets the next stroke outline the head and the rims of both eye holes in one
    // go.
    cairo_fill_preserve(cr);
    stroke(cr, lineColour(), 7);
    // The fill rule stays set on the context until it is changed, so it goes back to cairo's
    // default before anything else is filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int side : {-1, 1}) {
        ellipsePath(cr, kHeadX + side * 250, 600, 46, 34);
        setColour(cr, cheekColour());
        cairo_fill(cr);
    }
}

void eyebrows(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const PatientLook look = lookFor(e);
    const bool sad = e.flag("sad");
    const double y = look.girl ? kBrowGirlY : kBrowBoyY;
    for (int side : {-1, 1}) {
        const double x = eyeX(side);
        // Multiplying by side mirrors the brow: inner is the end next to the nose for both eyes,
        // so the heights below need no left and right cases.
        const double inner = x - side * 70, outer = x + side * 70;
        // Sad: the inner ends rise and the outer ends drop.
        const double yi = sad ? y + 22 : y - 4, yo = sad ? y - 18 : y - 4;
        cairo_move_to(cr, inner, yi);
        // A normal brow has its ends at y - 4 and both control points at y + 22, so the middle
        // arches to 0.25 * (y - 4) + 0.75 * (y + 22) = y + 15.5. A sad one falls 40 units, from y
        // + 22 at the nose to y - 18 outside.
        cairo_curve_to(cr, inner + side * 40, (sad ? yi : y + 22), outer - side * 40, (sad ? yo + 14 : y + 22), outer, yo);
        stroke(cr, shade(look.hair, 0.65), look.girl ? 13 : 19);
    }
}

// Adds the upper edge of the eye as a path and leaves the stroke to the caller. With y up, the
// angles 0.05 pi to 0.95 pi cover the top half, stopping 9 degrees short of each corner.
void upperLidLine(cairo_t* cr, int side, double lift) {
    const double x = eyeX(side);
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x, kEyeY + lift);
    cairo_scale(cr, kEyeRx + 4, kEyeRy + 4);
    cairo_arc(cr, 0, 0, 1, M_PI * 0.05, M_PI * 0.95);
    // The scale is undone before the caller strokes. Cairo keeps the finished path in place, while
    // the pen would otherwise be stretched along with the ellipse and give an uneven line.
    cairo_restore(cr);
}

void lashes(cairo_t* cr, int side, double y, const Rgba& ink) {
    for (int l = 0; l < 3; ++l) {
        // The first lash starts near the outer corner and each next one 14 units further in. Tips
        // lie 26 units further out, and the lashes rise by 16, 18 and 20 units.
        const double x = eyeX(side) + side * (kEyeRx - 4 - l * 14);
        cairo_move_to(cr, x, y - l * 10);
        cairo_line_to(cr, x + side * 26, y + 16 - l * 8);
    }
    stroke(cr, ink, 7);
}

/// Open eyes: upper lid lines and lashes (normal), or lowered, drooping lids (sad).
void openEyes(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const PatientLook look = lookFor(e);
    const Rgba ink{0.15, 0.1, 0.08, 1};
    const bool sad = e.flag("sad");
    // The presence test separates a missing "lashes" from one set to false: a given flag decides
    // in either direction, and the patient's look counts only when there is none.
    const bool girl = e.has("lashes") ? e.flag("lashes") : look.girl;
    for (int side : {-1, 1}) {
        const double x = eyeX(side);
        if (sad) {
            // A lid covers the top of the opening, lower at the outer corner.
            const double inner = x - side * (kEyeRx + 6), outer = x + side * (kEyeRx + 6);
            // The clip trims the lid's straight-edged polygon to the eye's shape, 5 units larger
            // than the hole so that no white shows at the rim. It must be dropped again before the
            // lid line is stroked, or that line would be cut as well.
            cairo_save(cr);
            eyeOpening(cr, side, 5);
            cairo_clip(cr);
            cairo_move_to(cr, inner, kEyeY + 20);
            cairo_line_to(cr, outer, kEyeY - 4);
            cairo_line_to(cr, outer, kEyeY + kEyeRy + 10);
            cairo_line_to(cr, inner, kEyeY + kEyeRy + 10);
            cairo_close_path(cr);
            setColour(cr, skinFor(e));
            cairo_fill(cr);
            cairo_restore(cr);
            // Moving 6 units in from inner and outer puts the ends of the line exactly kEyeRx from
            // the eye's centre, the width of the opening, while following the lower edge of the
            // lid closely.
            cairo_move_to(cr, inner + side * 6, kEyeY + 19);
            cairo_line_to(cr, outer - side * 6, kEyeY - 2);
            stroke(cr, ink, 9);
        } else {
            upperLidLine(cr, side, 0);
            stroke(cr, ink, 10);
            cairo_new_sub_path(cr);
            cairo_save(cr);
            cairo_translate(cr, x, kEyeY);
            cairo_scale(cr, kEyeRx + 1, kEyeRy + 1);
            // With y up, 1.2 pi to 1.8 pi is the bottom of the ellipse, so this is the faint lower
            // rim. As in upperLidLine, the scale is undone before the stroke.
            cairo_arc(cr, 0, 0, 1, M_PI * 1.2, M_PI * 1.8);
            cairo_restore(cr);
            stroke(cr, {0.35, 0.2, 0.15, 0.6}, 4);
            if (girl) lashes(cr, side, kEyeY + kEyeRy * 0.7, ink);
        }
    }
}

void closedEyes(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const Rgba ink{0.15, 0.1, 0.08, 1};
    for (int side : {-1, 1}) {
        // The skin patch is 6 units larger than the opening, so it hides the eye behind it and the
        // inner part of the face's outline around the hole.
        eyeOpening(cr, side, 6);
        setColour(cr, skinFor(e));
        cairo_fill(cr);
        cairo_new_sub_path(cr);
        // Going from -0.12 pi down to -0.88 pi passes -pi / 2, the lowest point with y up, so the
        // closed lid sags. Its lowest point is kEyeY + 28 - 0.85 * kEyeRx.
        cairo_arc_negative(cr, eyeX(side), kEyeY + 28, kEyeRx * 0.85, -M_PI * 0.12, -M_PI * 0.88);
        stroke(cr, ink, 10);
        if (e.flag("lashes")) lashes(cr, side, kEyeY - 10, ink);
    }
}

void tear(Canvas& c, const Entry&) {
    // A drop running down from the corner of an eye (mirrored for the other eye).
    const auto [cr, w, h] = enterLocalFrame(c);
    // The points are fractions of the picture's size around its centre, so the drop fits any size,
    // while the outline stays 3 units wide. Closing the path adds the straight right edge up to
    // the tip.
    cairo_move_to(cr, -w * 0.05, h * 0.45);
    cairo_curve_to(cr, -w * 0.3, h * 0.1, -w * 0.42, -h * 0.2, -w * 0.1, -h * 0.42);
    cairo_curve_to(cr, w * 0.3, -h * 0.45, w * 0.4, -h * 0.1, w * 0.12, h * 0.2);
    cairo_close_path(cr);
    setColour(cr, {0.45, 0.75, 1, 0.9});
    cairo_fill_preserve(cr);
    stroke(cr, {0.2, 0.45, 0.8, 1}, 3);
    ellipsePath(cr, -w * 0.08, -h * 0.2, w * 0.08, h * 0.06);
    setColour(cr, {1, 1, 1, 0.9});
    cairo_fill(cr);
}

void mouth(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    ellipsePath(cr, kMouthX, kMouthY, kLipRx, kLipRy);
    // The lips are a full ellipse, and the dark cavity painted over it next leaves only a ring.
    // The path has to survive this fill because the stroke after it outlines the same ellipse.
    fillShiny(cr, kMouthX, kMouthY + 40, kLipRx, {0.9, 0.42, 0.45, 1}, true);
    stroke(cr, lineColour(), 7);
    ellipsePath(cr, kMouthX, kMouthY, kInnerRx, kInnerRy);
    setColour(cr, {0.45, 0.08, 0.12, 1});
    cairo_fill(cr);
    // The throat, and the tongue resting behind the lower teeth.
    ellipsePath(cr, kMouthX, kMouthY + 30, 120, 80);
    setColour(cr, {0.28, 0.03, 0.06, 1});
    cairo_fill(cr);
    // The tongue spans y 345 to 515 and is wide, so it is clipped to the cavity to keep it off the
    // lips. The restore ends the clip.
    cairo_save(cr);
    ellipsePath(cr, kMouthX, kMouthY, kInnerRx, kInnerRy);
    cairo_clip(cr);
    ellipsePath(cr, kMouthX, 430, 200, 85);
    fillShiny(cr, kMouthX, 430, 200, {0.93, 0.45, 0.5, 1}, true);
    stroke(cr, {0.6, 0.2, 0.25, 1}, 4);
    cairo_move_to(cr, kMouthX, 500);
    cairo_line_to(cr, kMouthX, 440);
    stroke(cr, {0.7, 0.25, 0.3, 1}, 4);
    cairo_restore(cr);
}

void uvula(Canvas& c, const Entry& e) {
    // Hangs from its anchor near the top; the scenes swing it about that point.
    const auto [cr, w, h] = enterLocalFrame(c);
    const auto anchorY = e.pair("anchor", {0.5, 0.85}).second;
    // The anchor is a fraction of the height counted from the bottom, while this frame has its
    // origin at the centre, hence the - 0.5. With the default 0.85 and a height of 100, top is 35
    // + 8 = 43, so the root reaches 8 units above the pivot and stays attached as it swings.
    const double top = (anchorY - 0.5) * h + 8;
    cairo_move_to(cr, -w * 0.12, top);
    cairo_curve_to(cr, -w * 0.12, -h * 0.1, -w * 0.42, -h * 0.2, -w * 0.38, -h * 0.36);
    cairo_curve_to(cr, -w * 0.3, -h * 0.5, w * 0.3, -h * 0.5, w * 0.38, -h * 0.36);
    cairo_curve_to(cr, w * 0.42, -h * 0.2, w * 0.12, -h * 0.1, w * 0.12, top);
    cairo_close_path(cr);
    fillShiny(cr, 0, -h * 0.3, w * 0.4, {0.95, 0.5, 0.55, 1}, true);
    stroke(cr, {0.6, 0.15, 0.2, 1}, 3);
}

void nose(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const Rgba skin = skinFor(e);
    ellipsePath(cr, kNoseX, kNoseY, 36, 26);
    // All tones of the nose are shades of the one skin colour, so a changed skin needs no further
    // colours here.
    fillShiny(cr, kNoseX, kNoseY, 36, shade(skin, 0.95), true);
    stroke(cr, shade(skin, 0.6), 5);
    for (int side : {-1, 1}) {
        ellipsePath(cr, kNoseX + side * 13, kNoseY - 8, 6, 4);
        setColour(cr, shade(skin, 0.55));
        cairo_fill(cr);
    }
}

void hair(Canvas& c, const Entry& e) {
    cairo_t* cr = c.cr();
    useDesignFrame(cr, e);
    const PatientLook look = lookFor(e);
    const double top = kHeadY + kHeadRy;  // 1100
    switch (look.hair_style) {
        case HairStyle::Spiky: {
            // The outline climbs over the head from left to right, then comes back along the
            // fringe. The spike points must therefore run from right to left, alternating tips and
            // notches, or the outline would cross itself.
            cairo_move_to(cr, 40, 760);
            cairo_curve_to(cr, 20, 1010, 190, top + 50, 384, top + 50);
            cairo_curve_to(cr, 578, top + 50, 748, 1010, 728, 760);
            const double spikes[][2] = {{690, 850}, {660, 960}, {600, 930}, {540, 985}, {480, 935}, {420, 990},
                                        {360, 940}, {300, 990}, {240, 935}, {180, 975}, {120, 950}, {90, 850}};
            for (auto [x, y] : spikes) cairo_line_to(cr, x, y);
            cairo_close_path(cr);
            filled(cr, look.hair, 7);
            break;
        }
        case HairStyle::Curly: {
            for (int i = 0; i < 13; ++i) {
                const double a = M_PI * (0.02 + 0.96 * i / 12.0);
                // Thirteen circles run from 3.6 to 176.4 degrees. Neighbours are closer than their
                // diameter of 140, so they overlap. The middle one, at 90 degrees, is centred at y
                // 1080 and tops out at 1150.
                ellipsePath(cr, kHeadX + std::cos(a) * 318, 830 + std::sin(a) * 250, 70, 70);
            }
            // This ellipse fills the space between the curls. It shares their path, and since the
            // stroke follows every circle, the curls stay visible as lines inside the hair.
            ellipsePath(cr, kHeadX, 1040, 290, 100);
            filled(cr, look.hair, 6);
            break;
        }
        case HairStyle::Long:
        case HairStyle::Pigtails: {
            // Both styles share the crown and the fringe and differ in the sides: long hair runs
            // down to about y 420, while pigtails end at 800. Each branch below must arrive at
            // (600, 965), where the shared fringe begins.
            const bool longHair = look.hair_style == HairStyle::Long;
            cairo_move_to(cr, longHair ? -30 : 40, longHair ? 420 : 800);
            cairo_curve_to(cr, -20, 1050, 180, top + 60, 384, top + 60);
            cairo_curve_to(cr, 588, top + 60, 788, 1050, longHair ? 798 : 728, longHair ? 420 : 800);
            if (longHair) {
                cairo_line_to(cr, 650, 440);
                cairo_curve_to(cr, 680, 700, 680, 900, 600, 965);
            } else {
                cairo_curve_to(cr, 700, 880, 680, 940, 600, 965);
            }
            cairo_curve_to(cr, 520, 915, 460, 975, 384, 950);
            cairo_curve_to(cr, 300, 980, 240, 915, 168, 965);
            if (longHair) {
                // Mirrors the right side about x 384: 650 there becomes 118 here, which leaves the
                // face free between the two strands.
                cairo_curve_to(cr, 88, 900, 88, 700, 118, 440);
            } else {
                cairo_curve_to(cr, 88, 940, 68, 880, 40, 800);
            }
            cairo_close_path(cr);
            filled(cr, look.hair, 7);
            if (!longHair) {
                for (int side : {-1, 1}) {
                    // The tails are painted after the cap of hair, and the bands after the tails,
                    // so each band seems to hold its tail together.
                    blobPath(cr, kHeadX + side * 330, 820, 70, 120, 0.12, side > 0 ? 3 : 4, 7);
                    filled(cr, look.hair, 7);
                    roundedBoxPath(cr, kHeadX + side * 300, 920, 44, 50, 14);
                    filled(cr, look.shirt, 5);
                }
            } else {
                ellipsePath(cr, 560, 1040, 50, 30);
                filled(cr, look.shirt, 5);
            }
            break;
        }
    }
}

}  // namespace

// The strings are the kind names under which the functions are registered, so renaming one also
// affects the entries that use it. draw_face_stub.cpp defines this same function with an empty
// body, so a program can link only one of the two.
void addFaceKinds(Kinds& k) {
    k.add("rig_body", body);
    k.add("rig_whites", whitePart);
    k.add("rig_ears", ears);
    k.add("rig_eyeballs", eyeballs);
    k.add("rig_face", facePicture);
    k.add("rig_eyebrows", eyebrows);
    k.add("rig_openeyes", openEyes);
    k.add("rig_closedeyes", closedEyes);
    k.add("rig_tear", tear);
    k.add("rig_mouth", mouth);
    k.add("rig_uvula", uvula);
    k.add("rig_nose", nose);
    k.add("rig_hair", hair);
}

}  // namespace assetgen
