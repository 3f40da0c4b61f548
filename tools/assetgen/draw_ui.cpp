// Screens and controls: backgrounds, titles, buttons, boards, bars, badges and markers.
#include <cmath>

#include "tools/assetgen/kinds.h"

namespace assetgen {
namespace {

const Rgba kWhite{1, 1, 1, 1};
const Rgba kInk{0.12, 0.16, 0.3, 1};

// cairo_paint covers the whole clip region, so no size is needed. The save and restore pair keeps
// the identity matrix and the colour from leaking into what the caller draws next.
void fillAll(cairo_t* cr, const Rgba& c) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    setColour(cr, c);
    cairo_paint(cr);
    cairo_restore(cr);
}

// A four-pointed star whose inner radius is 30% of the outer one, so r = 10 pinches in to 3
// between the points.
void sparkle(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    starPath(cr, x, y, r, r * 0.3, 4);
    setColour(cr, c);
    cairo_fill(cr);
}

// Only builds the path; the caller sets a colour and fills it. With y up, the crown is the upper
// part, dipping to cy + s in the middle, and the roots hang down to either side of a notch at cy -
// 0.2s.
void toothSilhouette(cairo_t* cr, double cx, double cy, double s) {
    // Crown with two roots, about 2s wide and 2.4s tall.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - s, cy + s * 0.6);
    cairo_curve_to(cr, cx - s, cy + s * 1.3, cx - s * 0.3, cy + s * 1.3, cx, cy + s * 1.0);
    cairo_curve_to(cr, cx + s * 0.3, cy + s * 1.3, cx + s, cy + s * 1.3, cx + s, cy + s * 0.6);
    cairo_curve_to(cr, cx + s, cy - s * 0.2, cx + s * 0.7, cy - s * 1.2, cx + s * 0.45, cy - s * 1.1);
    cairo_curve_to(cr, cx + s * 0.3, cy - s * 1.0, cx + s * 0.2, cy - s * 0.2, cx, cy - s * 0.2);
    cairo_curve_to(cr, cx - s * 0.2, cy - s * 0.2, cx - s * 0.3, cy - s * 1.0, cx - s * 0.45, cy - s * 1.1);
    cairo_curve_to(cr, cx - s * 0.7, cy - s * 1.2, cx - s, cy - s * 0.2, cx - s, cy + s * 0.6);
    cairo_close_path(cr);
}

// --- backgrounds -------------------------------------------------------------------------

void backdrop(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba top = e.colour("top", {0.45, 0.78, 0.95, 1});
    const Rgba bottom = e.colour("bottom", {0.2, 0.5, 0.85, 1});
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    // The rectangle path is used up here, so the styles below start with an empty path on top of
    // the gradient. An unknown style leaves just the gradient.
    fillVertical(cr, -h / 2, bottom, h / 2, top);
    const std::string style = e.str("style", "plain");
    // The seed comes from the entry's name and not from the clock, so the scatter belongs to the
    // entry. Adding or removing a draw shifts the numbers that later shapes get.
    Random rng(hashName(e.name));
    if (style == "brand") {
        for (int i = 0; i < 14; ++i) {
            const double r = rng.range(40, 150);
            cairo_new_path(cr);
            ellipsePath(cr, rng.range(-w / 2, w / 2), rng.range(-h / 2, h / 2), r, r);
            setColour(cr, kWhite, 0.08 + rng.unit() * 0.08);
            cairo_fill(cr);
        }
        for (int i = 0; i < 30; ++i) sparkle(cr, rng.range(-w / 2, w / 2), rng.range(-h / 2, h / 2), rng.range(5, 14), {1, 1, 1, 0.7});
    } else if (style == "loading") {
        for (int row = 0; row < 9; ++row)
            for (int col = 0; col < 6; ++col) {
                // Odd rows shift by 65, half the column step, like bricks. The steps are fixed
                // units from the lower left corner and don't scale with w or h: row 8 sits 60 + 8
                // * 120 = 1020 above the bottom edge.
                const double x = -w / 2 + 70 + col * 130 + (row % 2) * 65, y = -h / 2 + 60 + row * 120;
                toothSilhouette(cr, x, y, 20);
                setColour(cr, kWhite, 0.16);
                cairo_fill(cr);
            }
    } else if (style == "clinic") {
        // Tiled wall, a skirting band and a dental lamp (top left stays clear for the settings button).
        setColour(cr, kWhite, 0.25);
        cairo_set_line_width(cr, 2);
        for (double y = -h / 2; y < h / 2; y += 64) {
            cairo_move_to(cr, -w / 2, y);
            cairo_line_to(cr, w / 2, y);
        }
        for (double x = -w / 2; x < w / 2; x += 64) {
            cairo_move_to(cr, x, -h / 2);
            cairo_line_to(cr, x, h / 2);
        }
        // All the grid lines go into one path and one stroke, so the translucent white doesn't get
        // denser where they cross.
        cairo_stroke(cr);
        // The floor comes after the wall lines because it has to cover them in the lowest 260
        // units.
        cairo_rectangle(cr, -w / 2, -h / 2, w, 260);
        setColour(cr, e.colour("floor", {0.55, 0.75, 0.8, 1}));
        cairo_fill(cr);
        // The lamp is placed from the centre in fixed units, right and up, so it doesn't follow
        // the picture's edges if w or h changes.
        ellipsePath(cr, 280, 420, 110, 50);
        fillAndStroke(cr, {0.95, 0.95, 0.85, 1}, {0.5, 0.55, 0.6, 1}, 8);
        ellipsePath(cr, 280, 420, 70, 28);
        setColour(cr, {1, 1, 0.75, 1});
        cairo_fill(cr);
    }
}

// Takes the raw context without entering the local frame, since fillAll depends on neither origin
// nor size.
void flatFill(Canvas& c, const Entry& e) { fillAll(c.cr(), e.colour("colour", {0, 0, 0, 0.6})); }

// --- text ----------------------------------------------------------------------------------

void title(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const std::string text = e.str("text", "Title");
    const std::string sub = e.str("sub");
    const Rgba fill = e.colour("fill", {1, 0.82, 0.25, 1});
    const Rgba outline = e.colour("outline", kInk);
    const int frame = e.integer("frame", 0);
    if (e.flag("ribbon")) {
        // With a subtitle the ribbon gets lower and moves up to leave room beneath. For h = 200 it
        // is 124 tall and centred at 24; without one it is 160 tall and centred at 0.
        roundedBoxPath(cr, 0, sub.empty() ? 0 : h * 0.12, w * 0.96, h * (sub.empty() ? 0.8 : 0.62), h * 0.2);
        fillAndStroke(cr, e.colour("plate", {0.2, 0.45, 0.85, 1}), kWhite, 6);
    }
    // The main text gives up height to the subtitle: for h = 200 it gets 100 units instead of 140,
    // centred 24 above the middle, while the subtitle sits at -60.
    const double mainH = sub.empty() ? h * 0.7 : h * 0.5;
    const double size = fitTextSize(cr, text, w * 0.88, mainH, mainH * 1.2);
    const double baseY = sub.empty() ? 0 : h * 0.12;
    if (frame > 0) {
        // Animated frames: the letters hop in a wave that moves on by one letter per frame.
        cairo_save(cr);
        // Measuring happens under the identity matrix so that the local frame's transform has no
        // part in the extents; the restore brings back both matrix and font.
        cairo_identity_matrix(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t all;
        cairo_text_extents(cr, text.c_str(), &all);
        cairo_restore(cr);
        // The pen starts half the total advance left of centre. Each letter is drawn around the
        // middle of its own advance, hence the extra ext.x_advance / 2 below.
        double x = -all.x_advance / 2;
        for (size_t i = 0; i < text.size(); ++i) {
            const std::string ch(1, text[i]);
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_set_font_size(cr, size);
            cairo_text_extents_t ext;
            cairo_text_extents(cr, ch.c_str(), &ext);
            cairo_restore(cr);
            // The cast matters: i is unsigned, so i - frame would wrap round for letters before
            // the frame number. Negative sines are cut to 0 and those letters rest on the line. In
            // frame 1, letter 0 gives sin(-0.8) and stays down, while letter 3 gives sin(1.6),
            // about 1, and rises 12 units for h = 200.
            const double hop = std::max(0.0, std::sin((static_cast<double>(i) - frame) * 0.8)) * h * 0.06;
            // The frame term adds an eighth per frame, so the colours repeat after 8 frames.
            // Letter 2 in frame 4 gets 0.26 + 0.5 = 0.76 and a mix weight of 0.35 * 0.76, about
            // 0.27, so the fill colour stays dominant.
            const double hue = std::fmod(i * 0.13 + frame * 0.125, 1.0);
            const Rgba letter = mix(fill, Rgba{1, 0.5 + 0.3 * hue, 0.3, 1}, 0.35 * hue);
            drawText(cr, ch, x + ext.x_advance / 2, baseY + hop, {size, letter, outline, size * 0.08});
            x += ext.x_advance;
        }
    } else {
        drawText(cr, text, 0, baseY, {size, fill, outline, size * 0.08});
    }
    if (!sub.empty()) {
        const double s2 = fitTextSize(cr, sub, w * 0.7, h * 0.28, h * 0.3);
        drawText(cr, sub, 0, -h * 0.3, {s2, e.colour("subFill", kWhite), outline, s2 * 0.1});
    }
    if (e.flag("sparkles")) {
        Random rng(hashName(e.name));
        // The star centres keep 12 units away from the edges, which needs a picture more than 24
        // units wide and high.
        for (int i = 0; i < 6; ++i) sparkle(cr, rng.range(-w / 2 + 12, w / 2 - 12), rng.range(-h / 2 + 12, h / 2 - 12), rng.range(8, 16), {1, 1, 1, 0.9});
    }
}

// --- controls ------------------------------------------------------------------------------

void button(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba base = e.colour("colour", {0.26, 0.63, 0.28, 1});
    // The dark box sits lower than the face and shows as a lip under it. For h = 100 it spans -48
    // to 42 and the face -42 to 46; the white border takes 2 of the 6 units, leaving a lip of 4.
    roundedBoxPath(cr, 0, -3, w - 8, h - 10, h * 0.35);
    setColour(cr, shade(base, 0.6));
    cairo_fill(cr);
    roundedBoxPath(cr, 0, 2, w - 8, h - 12, h * 0.35);
    // The last argument keeps the path alive, so that the white border below strokes the same
    // outline.
    fillVertical(cr, -h / 2, shade(base, 0.9), h / 2, shade(base, 1.35), true);
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    const std::string text = e.str("text", "OK");
    const double size = fitTextSize(cr, text, w * 0.8, h * 0.55, h * 0.6);
    drawText(cr, text, 0, 2, {size, kWhite, shade(base, 0.45), size * 0.08});
}

// Draws around the origin at a scale of r, so the caller places the icon by translating first. An
// unknown name draws nothing. The line width, caps and joins set here stay on the context, which
// is why roundButton wraps the call in save and restore.
void iconGlyph(cairo_t* cr, const std::string& icon, double r, const Rgba& ink) {
    setColour(cr, ink);
    cairo_set_line_width(cr, r * 0.14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (icon == "gear") {
        starPath(cr, 0, 0, r * 0.62, r * 0.48, 8);
        cairo_fill(cr);
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            // Each tooth turns from the unrotated frame; without the save and restore the angles
            // would add up. Tooth 2 stands at 90 degrees, reaching from 0.4r to 0.68r.
            cairo_save(cr);
            cairo_rotate(cr, a);
            cairo_rectangle(cr, -r * 0.12, r * 0.4, r * 0.24, r * 0.28);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        ellipsePath(cr, 0, 0, r * 0.5, r * 0.5);
        cairo_fill(cr);
        // CLEAR makes pixels transparent whatever the source colour is, including the button face
        // already painted beneath, so the hub becomes a real hole.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        ellipsePath(cr, 0, 0, r * 0.2, r * 0.2);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else if (icon == "home") {
        // A house with an arrow pointing left (mirrored, the arrow points on to the next patient).
        cairo_move_to(cr, -r * 0.2, r * 0.62);
        cairo_line_to(cr, r * 0.55, r * 0.05);
        cairo_line_to(cr, r * 0.4, r * 0.05);
        cairo_line_to(cr, r * 0.4, -r * 0.55);
        cairo_line_to(cr, -r * 0.8 + r * 0.4, -r * 0.55);
        cairo_line_to(cr, -r * 0.8 + r * 0.4, r * 0.05);
        cairo_line_to(cr, -r * 0.95 + r * 0.4, r * 0.05);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_rectangle(cr, -r * 0.08, -r * 0.55, r * 0.2, r * 0.32);
        // The door has a fixed blue of its own, so the ink must be set again before the arrow is
        // stroked.
        setColour(cr, {0.3, 0.5, 0.9, 1});
        cairo_fill(cr);
        setColour(cr, ink);
        cairo_move_to(cr, -r * 0.55, -r * 0.35);
        cairo_line_to(cr, -r * 0.85, -r * 0.05);
        cairo_line_to(cr, -r * 0.55, r * 0.25);
        cairo_stroke(cr);
    } else if (icon == "sound_on" || icon == "sound_off") {
        cairo_move_to(cr, -r * 0.65, r * 0.2);
        cairo_line_to(cr, -r * 0.35, r * 0.2);
        cairo_line_to(cr, 0, r * 0.5);
        cairo_line_to(cr, 0, -r * 0.5);
        cairo_line_to(cr, -r * 0.35, -r * 0.2);
        cairo_line_to(cr, -r * 0.65, -r * 0.2);
        cairo_close_path(cr);
        cairo_fill(cr);
        if (icon == "sound_on") {
            for (int k = 1; k <= 2; ++k) {
                cairo_new_sub_path(cr);
                // The two waves have radii of 0.25r and 0.5r and open 60 degrees to each side of
                // the horizontal.
                cairo_arc(cr, 0.05 * r, 0, r * 0.25 * k, -M_PI / 3, M_PI / 3);
                cairo_stroke(cr);
            }
        } else {
            cairo_move_to(cr, r * 0.2, r * 0.25);
            cairo_line_to(cr, r * 0.65, -r * 0.25);
            cairo_move_to(cr, r * 0.2, -r * 0.25);
            cairo_line_to(cr, r * 0.65, r * 0.25);
            cairo_stroke(cr);
        }
    } else if (icon == "close") {
        cairo_set_line_width(cr, r * 0.22);
        cairo_move_to(cr, -r * 0.4, -r * 0.4);
        cairo_line_to(cr, r * 0.4, r * 0.4);
        cairo_move_to(cr, -r * 0.4, r * 0.4);
        cairo_line_to(cr, r * 0.4, -r * 0.4);
        cairo_stroke(cr);
    } else if (icon == "play") {
        cairo_move_to(cr, -r * 0.3, r * 0.45);
        cairo_line_to(cr, r * 0.5, 0);
        cairo_line_to(cr, -r * 0.3, -r * 0.45);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else if (icon == "grid") {
        // i % 2 picks the column and i / 2 the row, so i = 2 is the upper left box. Centres lie
        // 0.54r apart and boxes are 0.42r wide, which leaves gaps of 0.12r.
        for (int i = 0; i < 4; ++i)
            roundedBoxPath(cr, (i % 2 ? 1 : -1) * r * 0.27, (i / 2 ? 1 : -1) * r * 0.27, r * 0.42, r * 0.42, r * 0.1);
        cairo_fill(cr);
    }
}

void roundButton(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba base = e.colour("colour", {1, 0.6, 0, 1});
    const double r = std::min(w, h) / 2 - 3;
    const std::string label = e.str("label");
    const bool square = e.flag("square");
    // One shape for base, face and border, so the square and round variants share the steps below.
    // It is called afresh for each step because the fills use up the path.
    auto outline = [&](double grow) {
        if (square) roundedBoxPath(cr, 0, 0, (r + grow) * 2, (r + grow) * 2, r * 0.35);
        else ellipsePath(cr, 0, 0, r + grow, r + grow);
    };
    outline(0);
    setColour(cr, shade(base, 0.55));
    cairo_fill(cr);
    // The face is 10% smaller so that a dark rim of the base stays visible. With r = 50 the face
    // ends at 45 and its 3.5 wide border at 46.75, leaving 3.25 of rim.
    outline(-r * 0.1);
    fillShiny(cr, 0, 0, r, base);
    outline(-r * 0.1);
    setColour(cr, kWhite);
    cairo_set_line_width(cr, std::max(2.0, r * 0.07));
    cairo_stroke(cr);
    cairo_save(cr);
    // A label pushes the icon up and shrinks it from 0.9r to 0.7r. For r = 50 that is 9 units up
    // and a scale of 35, with the label at -27.5. The restore comes before the label so that it
    // isn't shifted too.
    if (!label.empty()) cairo_translate(cr, 0, r * 0.18);
    iconGlyph(cr, e.str("icon", "gear"), label.empty() ? r * 0.9 : r * 0.7, kWhite);
    cairo_restore(cr);
    if (!label.empty()) {
        const double size = fitTextSize(cr, label, r * 1.4, r * 0.36, r * 0.4);
        drawText(cr, label, 0, -r * 0.55, {size, kWhite, shade(base, 0.4), size * 0.08});
    }
}

void board(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba base = e.colour("colour", {0.99, 0.96, 0.86, 1});
    const Rgba border = e.colour("border", {0.35, 0.6, 0.9, 1});
    const double bw = e.num("borderWidth", 14);
    // The shadow lies lower than the panel and peeks out beneath it. With h = 400 and a border of
    // 14, the panel with its border spans -194 to 198 and the shadow -198 to 190, so 4 units show.
    roundedBoxPath(cr, 0, -4, w - 8, h - 12, 36);
    setColour(cr, {0, 0, 0, 0.25});
    cairo_fill(cr);
    // Half of the border falls outside this path, so bw is taken off the size; the outer edge then
    // stays the same for any border width.
    roundedBoxPath(cr, 0, 2, w - bw - 4, h - bw - 8, 32);
    setColour(cr, base);
    cairo_fill_preserve(cr);
    setColour(cr, border);
    cairo_set_line_width(cr, bw);
    cairo_stroke(cr);
    const std::string heading = e.str("title");
    if (!heading.empty()) {
        // The heading plate stops growing at 90 units, which boards taller than 562 reach. For h =
        // 400 and a border of 14 it is 64 high and centred at 200 - 14 - 48 = 138.
        const double rh = std::min(90.0, h * 0.16);
        const double ry = h / 2 - bw - rh * 0.75;
        roundedBoxPath(cr, 0, ry, w * 0.7, rh, rh / 2);
        setColour(cr, border);
        cairo_fill(cr);
        const double s = fitTextSize(cr, heading, w * 0.62, rh * 0.7, rh * 0.7);
        drawText(cr, heading, 0, ry, {s, kWhite, shade(border, 0.5), s * 0.06});
    }
    const double textTop = e.num("textY", 0.18) * h;
    for (int i = 1; i <= 3; ++i) {
        const std::string line = e.str("line" + std::to_string(i));
        // An empty line is skipped but keeps its place, so line3 doesn't move up when line2 is
        // missing.
        if (line.empty()) continue;
        const double s = fitTextSize(cr, line, w * 0.82, h * 0.14, e.num("textSize", 44));
        drawText(cr, line, 0, textTop - (i - 1) * s * 1.5, {s, e.colour("ink", kInk), {0, 0, 0, 0}, 0});
    }
}

// --- bars, badges, markers -----------------------------------------------------------------

void bar(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba base = e.colour("colour", {0.3, 0.8, 0.3, 1});
    const std::string role = e.str("role", "fill");
    if (role == "back") {
        roundedBoxPath(cr, 0, 0, w - 4, h - 4, (h - 4) / 2);
        fillAndStroke(cr, shade(base, 0.6), kWhite, 4);
        // The dark groove is inset 11 units at the sides and 10 at top and bottom, so the picture
        // must be more than 22 wide and 20 high.
        roundedBoxPath(cr, 0, 0, w - 22, h - 20, (h - 20) / 2);
        setColour(cr, {0, 0, 0, 0.35});
        cairo_fill(cr);
    } else {
        roundedBoxPath(cr, 0, 0, w, h, h / 2);
        fillVertical(cr, -h / 2, shade(base, 0.8), h / 2, shade(base, 1.3), true);
        // The kept path becomes the clip, which trims the stripes and the gloss band to the bar's
        // rounded ends.
        cairo_clip(cr);
        setColour(cr, kWhite, 0.25);
        // Slanted stripes half a bar height wide repeat every 1.2 heights: for h = 40 they are 20
        // wide with gaps of 28. Their upper ends lie 0.5h further right than the lower ones.
        for (double x = -w / 2; x < w / 2 + h; x += h * 1.2) {
            cairo_move_to(cr, x, -h / 2);
            cairo_line_to(cr, x + h * 0.5, -h / 2);
            cairo_line_to(cr, x + h, h / 2);
            cairo_line_to(cr, x + h * 0.5, h / 2);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        cairo_rectangle(cr, -w / 2, h * 0.1, w, h * 0.25);
        setColour(cr, kWhite, 0.3);
        cairo_fill(cr);
        // Resetting drops the clip altogether, so later drawing on this context is no longer held
        // to the bar's shape.
        cairo_reset_clip(cr);
    }
}

void spinner(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const int frame = e.integer("frame", 1);
    const Rgba colour = e.colour("colour", kWhite);
    const double r = std::min(w, h) / 2;
    for (int i = 0; i < 8; ++i) {
        // Dot 0 is at the top, and the falling angle makes the index run clockwise, since y points
        // up.
        const double a = M_PI / 2 - i * M_PI / 4;
        // Frames count from 1 and the brightest dot moves on two places per frame, so four frames
        // make a full turn. In C++ the remainder of a negative number is negative, hence the + 8
        // and second % 8: in frame 2, dot 1 gives -1, which becomes 7.
        const int age = ((i - (frame - 1) * 2) % 8 + 8) % 8;
        // Dividing by 9 keeps the oldest dot visible: age 7 still has a fade of 0.22, and its
        // radius is about 69% of the brightest one's.
        const double fade = 1.0 - age / 9.0;
        ellipsePath(cr, std::cos(a) * r * 0.7, std::sin(a) * r * 0.7, r * 0.16 * (0.6 + 0.4 * fade), r * 0.16 * (0.6 + 0.4 * fade));
        setColour(cr, colour, fade);
        cairo_fill(cr);
    }
}

void dot(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba colour = e.colour("colour", kWhite);
    const double rx = w / 2 - 1, ry = h / 2 - 1;
    if (e.flag("soft")) {
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, std::min(rx, ry));
        cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, colour.a);
        cairo_pattern_add_color_stop_rgba(p, 0.5, colour.r, colour.g, colour.b, colour.a * 0.6);
        // The last stop keeps the colour and drops only the alpha, so the edge fades without
        // darkening. Beyond it the gradient continues transparent, so painting the whole surface
        // leaves no visible border.
        cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        // The context holds its own reference to the pattern, so ours can be released here.
        cairo_pattern_destroy(p);
        return;
    }
    ellipsePath(cr, 0, 0, rx, ry);
    if (e.flag("shiny")) fillShiny(cr, 0, 0, std::min(rx, ry), colour, true);
    else setColour(cr, colour);
    cairo_fill_preserve(cr);
    setColour(cr, e.colour("rim", shade(colour, 0.7)));
    cairo_set_line_width(cr, std::max(1.0, std::min(rx, ry) * 0.15));
    cairo_stroke(cr);
}

void softMask(Canvas& c, const Entry& e) {
    // White with a soft edge: used as the alpha mask of a window.
    const auto [cr, w, h] = enterLocalFrame(c);
    const double edge = e.num("edge", 26);
    const int steps = 16;
    for (int i = 0; i < steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // The boxes grow outwards from the inner edge: with an edge of 26 the first is w - 52 wide
        // and the last w - 3.25. Each adds white at 0.1 alpha, so points further in lie under more
        // layers and come out denser.
        roundedBoxPath(cr, 0, 0, w - 2 * edge * (1 - t), h - 2 * edge * (1 - t), 40 * (1 - t) + 20);
        setColour(cr, kWhite, 1.0 / steps * 1.6);
        cairo_fill(cr);
    }
    // Sixteen layers at 0.1 reach only about 81% coverage, so a solid box is needed to make the
    // middle fully opaque.
    roundedBoxPath(cr, 0, 0, w - 2 * edge, h - 2 * edge, 30);
    setColour(cr, kWhite);
    cairo_fill(cr);
}

void adFrame(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba base = e.colour("colour", {1, 0.8, 0.1, 1});
    // Only the border is stroked and the middle stays transparent. The tag comes later because it
    // has to cover the frame's upper right corner.
    roundedBoxPath(cr, 0, 0, w - 6, h - 6, 18);
    setColour(cr, base);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    roundedBoxPath(cr, w / 2 - 24, h / 2 - 16, 36, 24, 6);
    setColour(cr, shade(base, 0.7));
    cairo_fill(cr);
    drawText(cr, "AD", w / 2 - 24, h / 2 - 16, {15, kWhite, {0, 0, 0, 0}, 0});
}

void badge(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba ring = e.colour("colour", {1, 0.55, 0.1, 1});
    const double r = std::min(w, h) / 2 - 2;
    ellipsePath(cr, 0, 0, r, r);
    fillShiny(cr, 0, 0, r, ring);
    // The white disc leaves a ring 0.2r wide: for a 104 unit picture r is 50 and the ring 10.
    ellipsePath(cr, 0, 0, r * 0.8, r * 0.8);
    setColour(cr, kWhite);
    cairo_fill(cr);
}

void hintArrow(Canvas& c, const Entry& e) {
    // Drawn pointing up; the scenes turn it by 180 degrees so that it points down at a target.
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba fill = e.colour("colour", {1, 0.8, 0.1, 1});
    // The outline is inset 4 units because half of the 5 wide stroke falls outside it.
    cairo_move_to(cr, 0, h / 2 - 4);
    cairo_line_to(cr, w / 2 - 4, h * 0.05);
    cairo_line_to(cr, w * 0.2, h * 0.05);
    cairo_line_to(cr, w * 0.2, -h / 2 + 4);
    cairo_line_to(cr, -w * 0.2, -h / 2 + 4);
    cairo_line_to(cr, -w * 0.2, h * 0.05);
    cairo_line_to(cr, -w / 2 + 4, h * 0.05);
    cairo_close_path(cr);
    fillVertical(cr, -h / 2, shade(fill, 0.85), h / 2, shade(fill, 1.3), true);
    setColour(cr, {0.75, 0.25, 0.05, 1});
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void targetRing(Canvas& c, const Entry& e) {
    const auto [cr, w, h] = enterLocalFrame(c);
    const Rgba colour = e.colour("colour", {0.2, 0.9, 0.3, 1});
    const double r = std::min(w, h) / 2 - 4;
    ellipsePath(cr, 0, 0, r, r);
    setColour(cr, colour, 0.18);
    cairo_fill_preserve(cr);
    setColour(cr, colour);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    const double dash[] = {10, 8};
    cairo_set_dash(cr, dash, 2, 0);
    ellipsePath(cr, 0, 0, r * 0.62, r * 0.62);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The dash pattern stays on the context until changed, so it is switched off here to keep
    // later strokes solid.
    cairo_set_dash(cr, nullptr, 0, 0);
    ellipsePath(cr, 0, 0, r * 0.15, r * 0.15);
    cairo_fill(cr);
}

}  // namespace

// These strings are what an entry's kind has to match, and some differ from the function names,
// such as "fill" for flatFill and "arrow" for hintArrow. The drawing functions are local to this
// source, so a new one can't be reached by name until it is added here.
void addUiKinds(Kinds& k) {
    k.add("backdrop", backdrop);
    k.add("fill", flatFill);
    k.add("title", title);
    k.add("button", button);
    k.add("roundbutton", roundButton);
    k.add("board", board);
    k.add("bar", bar);
    k.add("spinner", spinner);
    k.add("dot", dot);
    k.add("softmask", softMask);
    k.add("adframe", adFrame);
    k.add("badge", badge);
    k.add("arrow", hintArrow);
    k.add("targetring", targetRing);
}

}  // namespace assetgen
