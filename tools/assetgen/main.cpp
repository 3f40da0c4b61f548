// assetgen: makes the project's placeholder pictures, sounds and particle files from the
// manifest in assets/, and the review pictures (contact sheet, scene previews).
//
//   assetgen generate <manifest dir> <output dir> [<stamp file>]
//   assetgen sheet <manifest dir> <asset dir> <contact sheet.png> [<preview dir> <preview output dir>]
//   assetgen icon <manifest dir> <asset dir> <composition.txt> <icon.png>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/kinds.h"
#include "tools/assetgen/manifest.h"
#include "tools/assetgen/particles.h"
#include "tools/assetgen/sheet.h"
#include "tools/assetgen/sound.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Parses the whole manifest before making anything, so a syntax error stops the run without any
// output. After that the first failing entry ends the run by exception, and files made before it
// stay in the output directory.
int generate(const fs::path& manifestDir, const fs::path& outDir, const fs::path& stamp) {
    const auto start = std::chrono::steady_clock::now();
    const auto entries = loadManifestDir(manifestDir);
    fs::create_directories(outDir);
    const Kinds kinds = allKinds();
    std::set<std::string> seen;
    int images = 0, sounds = 0, particles = 0, fonts = 0;
    for (const auto& e : entries) {
        // Names are checked after ranges are expanded and across manifest files, because each name
        // is also the output file's name and a second entry would overwrite the first. For
        // example, "a_{1..3}.png" and a separate "a_2.png" collide.
        if (!seen.insert(e.name).second) throw std::runtime_error(e.file + ":" + std::to_string(e.line) + ": \"" + e.name + "\" is listed twice");
        try {
            switch (e.type()) {
                case AssetType::Image: {
                    const DrawFunction* draw = kinds.find(e.kind);
                    if (!draw) throw std::runtime_error("unknown picture kind \"" + e.kind + "\"");
                    Canvas canvas(e.width, e.height);
                    (*draw)(canvas, e);
                    // Cairo drawing calls return no status; the first error sticks to the context
                    // and later calls on it do nothing. One check after the drawing function is
                    // therefore enough, and it has to come before writePng so a half-drawn picture
                    // is not saved.
                    if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS)
                        throw std::runtime_error(std::string("drawing failed: ") + cairo_status_to_string(cairo_status(canvas.cr())));
                    canvas.writePng(outDir / e.name);
                    ++images;
                    break;
                }
                case AssetType::Sound:
                    writeWav(outDir / e.name, synthesize(e));
                    ++sounds;
                    break;
                case AssetType::Particle:
                    writeParticle(e, outDir / e.name);
                    ++particles;
                    break;
                case AssetType::Font:
                    // Fonts are not generated: the engine falls back to a system font.
                    if (e.kind != "system-font") throw std::runtime_error("fonts can only be \"system-font\"");
                    ++fonts;
                    break;
                // The parser already rejects names of this type, so entries from loadManifestDir
                // do not get here.
                case AssetType::Other: throw std::runtime_error("unknown asset type");
            }
        } catch (const std::exception& ex) {
            // Adds the manifest position to errors from drawing, synthesis or writing. The name is
            // needed too, since entries expanded from one range share the same line.
            throw std::runtime_error(e.file + ":" + std::to_string(e.line) + ": " + e.name + ": " + ex.what());
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %d pictures, %d sounds, %d particle files, %d fonts (system) in %.2f s\n", images, sounds, particles,
                fonts, seconds);
    // Written last, so a run that throws leaves an existing stamp untouched.
    if (!stamp.empty()) std::ofstream(stamp) << entries.size() << " assets\n";
    return 0;
}

// Needs the pictures of an earlier generate run in assetDir: the manifest supplies names and
// sizes, the pixels are read from the files.
int sheet(int argc, char** argv) {
    const fs::path manifestDir = argv[2], assetDir = argv[3], out = argv[4];
    const auto entries = loadManifestDir(manifestDir);
    writeContactSheet(entries, assetDir, out);
    std::printf("assetgen: contact sheet %s\n", out.c_str());
    // main lets through an argc of 5 or 7, so the two preview directories come together or not at
    // all.
    if (argc >= 7) {
        const fs::path previewDir = argv[5], previewOut = argv[6];
        fs::create_directories(previewOut);
        for (const auto& p : manifestFiles(previewDir)) {
            // The entries loaded for the contact sheet are reused, and the output takes the stem:
            // "scene.txt" becomes "scene.png".
            renderPreview(p, entries, assetDir, previewOut / (p.stem().string() + ".png"));
            std::printf("assetgen: preview %s\n", (previewOut / (p.stem().string() + ".png")).c_str());
        }
    }
    return 0;
}

// The icon is a composition in the preview format, drawn from the generated pictures.
int icon(char** argv) {
    // The manifest is needed because a composition can name only listed pictures and takes their
    // sizes and default placement from it.
    const auto entries = loadManifestDir(argv[2]);
    renderPreview(argv[4], entries, argv[3], argv[5]);
    std::printf("assetgen: icon %s\n", argv[5]);
    return 0;
}

}  // namespace

// Exit status is 0 on success, 1 when an exception reaches this level and 2 when the mode or its
// argument count does not match. Counts include the program name and the mode, so generate with
// two directories has argc 4.
int main(int argc, char** argv) {
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "generate" && (argc == 4 || argc == 5)) return generate(argv[2], argv[3], argc == 5 ? argv[4] : "");
        if (mode == "sheet" && (argc == 5 || argc == 7)) return sheet(argc, argv);
        if (mode == "icon" && argc == 6) return icon(argv);
        std::fprintf(stderr,
                     "usage: assetgen generate <manifest dir> <output dir> [<stamp>]\n"
                     "       assetgen sheet <manifest dir> <asset dir> <sheet.png> [<preview dir> <preview out dir>]\n"
                     "       assetgen icon <manifest dir> <asset dir> <composition.txt> <icon.png>\n");
        return 2;
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "assetgen: %s\n", ex.what());
        return 1;
    }
}
