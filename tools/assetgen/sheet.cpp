/*
 * Draws two kinds of review picture from finished PNG files and the manifest entries that describe
 * them. writeContactSheet groups the image entries by manifest file, works out the total height,
 * then draws labelled thumbnails in a grid. renderPreview reads a line-based scene description and
 * paints the named pictures in line order, so later lines cover earlier ones. Both load pictures
 * through loadPng, draw on a Canvas's cairo context and save at the very end, so an unreadable
 * picture stops them before any output is written.
 */
#include "tools/assetgen/sheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "tools/assetgen/canvas.h"

namespace assetgen {
namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

SurfacePtr loadPng(const std::filesystem::path& p) {
    SurfacePtr s(cairo_image_surface_create_from_png(p.c_str()), cairo_surface_destroy);
    // Cairo reports a failed load through a surface in an error state, not a null pointer, so the
    // status has to be tested. The smart pointer releases that surface too when this throws.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + p.string());
    return s;
}

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Squares are drawn as long as their start lies inside the area, and the clip cuts the
    // overhang. At width 214 the 18th square starts at 204 and loses its last 2 pixels.
    for (int row = 0; row * 12 < h; ++row)
        for (int col = 0; col * 12 < w; ++col) {
            cairo_rectangle(cr, x + col * 12, y + row * 12, 12, 12);
            const double v = (row + col) % 2 ? 0.78 : 0.9;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

void label(cairo_t* cr, const std::string& text, double x, double y, double size, double maxWidth) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Shrinks the font in proportion instead of cutting the text: a label 428 wide at size 14 with
    // a limit of 214 is drawn at size 7.
    if (ext.x_advance > maxWidth) cairo_set_font_size(cr, size * maxWidth / ext.x_advance);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

void writeContactSheet(const std::vector<Entry>& entries, const std::filesystem::path& assetDir,
                       const std::filesystem::path& out) {
    constexpr int kColumns = 12, kCellW = 230, kThumbW = 214, kThumbH = 170, kCellH = 222, kHeaderH = 46;
    std::vector<std::pair<std::string, std::vector<const Entry*>>> groups;
    for (const auto& e : entries) {
        if (e.type() != AssetType::Image) continue;
        // Compares with the last group only, so it relies on the entries of one file being
        // adjacent, as loadManifestDir delivers them. The groups hold pointers into entries.
        if (groups.empty() || groups.back().first != e.file) groups.push_back({e.file, {}});
        groups.back().second.push_back(&e);
    }
    int height = 10;
    // The canvas size must be known before drawing, so this has to match the steps of y below.
    // Rows are rounded up: 25 pictures need (25 + 11) / 12 = 3 rows, which makes 46 + 3 * 222 =
    // 712.
    for (const auto& g : groups) height += kHeaderH + static_cast<int>((g.second.size() + kColumns - 1) / kColumns) * kCellH;
    Canvas sheet(kColumns * kCellW + 10, height);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    double y = 10;
    for (const auto& [file, list] : groups) {
        cairo_set_source_rgb(cr, 0.1, 0.2, 0.4);
        label(cr, file + "  (" + std::to_string(list.size()) + " pictures)", 10, y + 32, 28, 1e9);
        y += kHeaderH;
        for (size_t i = 0; i < list.size(); ++i) {
            const Entry& e = *list[i];
            // Fills row by row: picture 14 lands in column 2 of row 1, at x = 5 + 460 and 222
            // below the group's first row.
            const double x = 5 + static_cast<double>(i % kColumns) * kCellW, cy = y + static_cast<double>(i / kColumns) * kCellH;
            checkerboard(cr, x + 8, cy, kThumbW, kThumbH);
            auto img = loadPng(assetDir / e.name);
            const double iw = cairo_image_surface_get_width(img.get()), ih = cairo_image_surface_get_height(img.get());
            // The 1.0 keeps small pictures at their own size. A 428 x 170 picture gets scale 0.5
            // and becomes 214 x 85, so the translation below moves it down by 42.5 to centre it.
            const double s = std::min({1.0, kThumbW / iw, kThumbH / ih});
            cairo_save(cr);
            cairo_translate(cr, x + 8 + (kThumbW - iw * s) / 2, cy + (kThumbH - ih * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, img.get(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            label(cr, e.name, x + 8, cy + kThumbH + 18, 14, kThumbW);
            cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
            label(cr, std::to_string(e.width) + " x " + std::to_string(e.height) + "  " + e.kind, x + 8, cy + kThumbH + 36, 12, kThumbW);
        }
        y += static_cast<double>((list.size() + kColumns - 1) / kColumns) * kCellH;
    }
    sheet.writePng(out);
}

void renderPreview(const std::filesystem::path& previewFile, const std::vector<Entry>& entries,
                   const std::filesystem::path& assetDir, const std::filesystem::path& out) {
    std::map<std::string, const Entry*> byName;
    for (const auto& e : entries) byName[e.name] = &e;
    std::ifstream in(previewFile);
    if (!in) throw std::runtime_error("cannot read " + previewFile.string());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reuse the manifest tokenizer by reading every line as an entry-like record.
    std::unique_ptr<Canvas> canvas;
    // Layer settings persist across lines until the next @layer, which sets both anew and falls
    // back to scale 1 and origin 0,0 for whatever it omits.
    double layerSx = 1, layerSy = 1, aboutX = 0, aboutY = 0;
    std::istringstream lines(text);
    int lineNo = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNo;
        if (auto h = line.find('#'); h != std::string::npos && (h == 0 || line[h - 1] == ' ')) line.erase(h);
        std::istringstream ts(line);
        std::vector<std::string> tok;
        for (std::string t; ts >> t;) tok.push_back(t);
        if (tok.empty()) continue;
        std::map<std::string, std::string> kv;
        std::vector<std::string> pos;
        for (size_t i = 1; i < tok.size(); ++i) {
            auto eq = tok[i].find('=');
            if (eq == std::string::npos) pos.push_back(tok[i]);
            else kv[tok[i].substr(0, eq)] = tok[i].substr(eq + 1);
        }
        // Reads "x,y" from this line's key=value tokens; a single number serves for both, and a
        // missing key gives the defaults passed in.
        auto pairOf = [&](const std::string& key, double dx, double dy) {
            if (!kv.count(key)) return std::pair{dx, dy};
            const auto& v = kv[key];
            const auto comma = v.find(',');
            if (comma == std::string::npos) return std::pair{std::stod(v), std::stod(v)};
            return std::pair{std::stod(v.substr(0, comma)), std::stod(v.substr(comma + 1))};
        };
        const auto where = previewFile.filename().string() + ":" + std::to_string(lineNo);
        if (tok[0] == "@canvas") {
            int w = 768, h = 1024;
            // These values stay in force when the line gives no size.
            if (!pos.empty()) std::sscanf(pos[0].c_str(), "%dx%d", &w, &h);
            canvas = std::make_unique<Canvas>(w, h);
            const Rgba bg = kv.count("colour") ? parseColour(kv["colour"]) : Rgba{0.2, 0.2, 0.25, 1};
            cairo_set_source_rgba(canvas->cr(), bg.r, bg.g, bg.b, bg.a);
            cairo_paint(canvas->cr());
            continue;
        }
        // The directives and pictures below need the canvas, both to draw on and for its height.
        if (!canvas) throw std::runtime_error(where + ": @canvas must come first");
        if (tok[0] == "@layer") {
            std::tie(layerSx, layerSy) = pairOf("scale", 1, 1);
            std::tie(aboutX, aboutY) = pairOf("about", 0, 0);
            continue;
        }
        auto it = byName.find(tok[0]);
        if (it == byName.end()) throw std::runtime_error(where + ": \"" + tok[0] + "\" is not in the manifest");
        const Entry& e = *it->second;
        double x, y;
        // Coordinates must be the first two tokens without '=', ahead of flipx or flipy. Without
        // them the manifest's "at" applies, and failing that the centre of a 768 x 1024 canvas.
        if (pos.size() >= 2) {
            x = std::stod(pos[0]);
            y = std::stod(pos[1]);
        } else {
            std::tie(x, y) = e.pair("at", {384, 512});
        }
        // The anchor is a fraction of the picture's size, with 0,0 at its bottom left. This line's
        // value beats the manifest's, which beats the centre.
        const auto [ax, ay] = pairOf("anchor", e.pair("anchor", {0.5, 0.5}).first, e.pair("anchor", {0.5, 0.5}).second);
        const auto [sx, sy] = pairOf("scale", 1, 1);
        const double rotation = kv.count("rotation") ? std::stod(kv["rotation"]) : 0;
        // Opacity is given on a 0..255 scale, so 128 becomes about 0.5.
        const double opacity = kv.count("opacity") ? std::stod(kv["opacity"]) / 255 : 1;
        auto img = loadPng(assetDir / e.name);
        cairo_t* cr = canvas->cr();
        const double H = canvas->height();
        cairo_save(cr);
        // Scene space (y up) onto the canvas, then the layer, then the sprite's own transform.
        cairo_translate(cr, 0, H);
        // Cairo applies transforms to the picture in reverse order of these calls, so their
        // sequence matters. Together with the translation above, this maps scene y to H - y: at
        // height 1024, y 100 lands on canvas row 924.
        cairo_scale(cr, 1, -1);
        // Scales the layer around the "about" point, which itself stays put: with about x 384 and
        // scale 0.5, a sprite at x 584 moves to 384 + 100 = 484.
        cairo_translate(cr, aboutX, aboutY);
        cairo_scale(cr, layerSx, layerSy);
        cairo_translate(cr, -aboutX, -aboutY);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -rotation * M_PI / 180);  // the engine turns clockwise
        // A flip is a negative scale. As the anchor offset comes after it, the picture is mirrored
        // about its anchor and keeps its position.
        cairo_scale(cr, sx * (std::count(pos.begin(), pos.end(), "flipx") ? -1 : 1),
                    sy * (std::count(pos.begin(), pos.end(), "flipy") ? -1 : 1));
        const double w = e.width, h = e.height;
        cairo_translate(cr, -ax * w, -ay * h);
        // Image rows run downwards, so the picture is flipped once more within its own height;
        // without this it would appear upside down in the y-up scene.
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
        cairo_set_source_surface(cr, img.get(), 0, 0);
        cairo_paint_with_alpha(cr, opacity);
        cairo_restore(cr);
    }
    // Reached without a canvas when the file holds nothing but blank lines and comments.
    if (!canvas) throw std::runtime_error(previewFile.string() + ": empty preview");
    canvas->writePng(out);
}

}  // namespace assetgen
