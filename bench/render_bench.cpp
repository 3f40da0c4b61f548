// Software renderer cost on a busy frame at the design size, on one core:
// a full background, 60 turned and scaled sprites, outlined labels, a progress
// bar, a burst of 200 small additive tinted sprites and a masked composition.
// For comparison: filling the frame's pixels once.
//
// MMC_BENCH_FRAME_PNG=path writes the busy frame there, to look at it.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/nodes/label.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/render/cairo/cairo_renderer.h"
#include "engine/stage/engine.h"

namespace {

using namespace engine;

// The write callback cairo calls with one chunk of the PNG after another, so each chunk is
// appended. The closure must be the vector passed to the write call; a status other than success
// would end the writing.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

/// Paints a placeholder picture with cairo and registers it as a PNG in memory.
template <class Paint>
void registerPicture(const std::string& name, int w, int h, Paint paint) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    paint(cr, w, h);
    // This drops only the context's own reference to the surface. The caller's reference in s
    // keeps the picture alive for encoding and needs its own destroy below.
    cairo_destroy(cr);
    std::vector<uint8_t> png;
    cairo_surface_write_to_png_stream(s, appendBytes, &png);
    cairo_surface_destroy(s);
    assets().registerMemoryFile(name, std::move(png));
}

// Sprites name these pictures when they are created, so both callers run this after
// Engine::reset() and before they build a scene.
void registerPictures() {
    registerPicture("bench-background.png", 768, 1024, [](cairo_t* cr, int w, int h) {
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.8, 0.95);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.95, 0.9, 0.75);
        cairo_set_source(cr, sky);
        cairo_paint(cr);
        // cairo_set_source took its own reference, so the caller gives up its one here once the
        // painting is done.
        cairo_pattern_destroy(sky);
        cairo_set_source_rgb(cr, 0.6, 0.45, 0.35);
        // Twelve blocks 48 wide at a pitch of 64 leave gaps of 16: the first spans x 8 to 56, the
        // last 712 to 760 of 768. They end at y = 764 + 180 = 944, where the strip below begins.
        for (int i = 0; i < 12; ++i) cairo_rectangle(cr, i * 64 + 8, h - 260, 48, 180);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.9, 0.95, 1.0);
        cairo_rectangle(cr, 0, h - 80, w, 80);
        cairo_fill(cr);
    });
    registerPicture("bench-tooth.png", 96, 96, [](cairo_t* cr, int w, int h) {
        // The inner circle lies up and left of the centre, so the shading is lopsided and a turned
        // or mirrored copy looks different from the plain one.
        cairo_pattern_t* shade = cairo_pattern_create_radial(w * 0.35, h * 0.35, 4, w / 2.0, h / 2.0, w / 2.0);
        cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(shade, 1, 0.75, 0.8, 0.95, 1);
        cairo_set_source(cr, shade);
        // The radius is 46 and the 3 pixel stroke adds 1.5, so the outline reaches 47.5 and is not
        // cut at the picture's edge, 48 from the centre.
        cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 2, 0, 2 * M_PI);
        // Keeps the circle as the current path, since the stroke below outlines the same path; a
        // plain fill would clear it.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(shade);
        cairo_set_source_rgb(cr, 0.2, 0.3, 0.6);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.9, 0.3, 0.3);
        cairo_rectangle(cr, w * 0.3, h * 0.6, w * 0.4, h * 0.1);
        cairo_fill(cr);
    });
    registerPicture("bench-spark.png", 16, 16, [](cairo_t* cr, int w, int h) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2.0, h / 2.0, 0, w / 2.0, h / 2.0, w / 2.0);
        // Alpha falls from 1 at the centre to 0 at radius 8. Beyond that a gradient keeps its last
        // stop, so painting the whole square leaves the corners clear.
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    });
    registerPicture("bench-bar-frame.png", 520, 60, [](cairo_t* cr, int w, int h) {
        cairo_set_source_rgb(cr, 0.25, 0.2, 0.4);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
    });
    registerPicture("bench-bar.png", 500, 40, [](cairo_t* cr, int w, int h) {
        cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgb(fill, 0, 0.3, 0.9, 0.3);
        cairo_pattern_add_color_stop_rgb(fill, 1, 1.0, 0.85, 0.2);
        cairo_set_source(cr, fill);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        cairo_pattern_destroy(fill);
    });
    registerPicture("bench-mask.png", 220, 220, [](cairo_t* cr, int w, int h) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        // A new ARGB surface starts fully transparent, so alpha is 1 inside the circle and 0
        // outside it. The masked composition depends on that alpha.
        cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 4, 0, 2 * M_PI);
        cairo_fill(cr);
    });
    registerPicture("bench-xray.png", 220, 220, [](cairo_t* cr, int, int h) {
        cairo_set_source_rgb(cr, 0.1, 0.15, 0.3);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.8, 0.9, 1.0);
        for (int i = 0; i < 5; ++i) cairo_rectangle(cr, 20 + i * 40, h * 0.3, 26, h * 0.4);
        cairo_fill(cr);
    });
}

// One bit for each piece, so pieces can be combined with | and tested with &. kEverything is the
// sum 1 + 2 + 4 + 8 + 16 + 32; a new piece needs the next free bit and a larger kEverything.
enum Piece : unsigned {
    kBackground = 1, kSprites = 2, kLabels = 4, kBar = 8, kSparks = 16, kMasked = 32, kEverything = 63,
};

/// Builds the busy frame (or some of its pieces) as a running scene and keeps handles to what moves.
struct BusyScene {
    // These handles do not own their nodes: the scene tree does, so they are good only while this
    // scene is alive. They stay empty or null for pieces that were not asked for.
    std::vector<Sprite*> sprites;
    std::vector<Sprite*> sparks;
    ProgressTimer* bar = nullptr;
    std::shared_ptr<Composition> masked;
    // The masked draw commands point at these two strings, so the object must stay in place and
    // outlive the painting. In a copy, the commands would still point at the first object's
    // strings.
    std::string maskName = "bench-mask.png", pictureName = "bench-xray.png";

    explicit BusyScene(unsigned pieces = kEverything) {
        Engine::reset();
        registerPictures();
        auto scene = Scene::create();
        if (pieces & kBackground) {
        auto background = Sprite::create("bench-background.png");
        background->setPosition(384, 512);
        scene->addChild(background, -10);
        }

        // Ten columns and six rows: i / 10 is an integer division giving the row, so the last
        // sprite, i = 59, stands at x = 60 + 9 * 72 = 708 and y = 200 + 5 * 110 = 750. Without the
        // kSprites bit the loop ends at once.
        for (int i = 0; i < 60 && (pieces & kSprites); ++i) {
            auto s = Sprite::create("bench-tooth.png");
            s->setPosition(60.0f + (i % 10) * 72.0f, 200.0f + (i / 10) * 110.0f);
            s->setRotation(i * 23.0f);
            // The two factors cycle with periods 5 and 3, so most sprites are stretched unevenly:
            // x runs from 0.6 to 1.4 and y from 0.6 to 1.1.
            s->setScale(0.6f + (i % 5) * 0.2f, 0.6f + (i % 3) * 0.25f);
            s->setFlippedX(i % 4 == 0);
            if (i % 7 == 0) s->setOpacity(160);
            sprites.push_back(scene->addChild(s, 1));
        }

        const char* texts[] = {"Well done!", "Next", "Home", "Patient 3", "Score 1200", "Brush the teeth"};
        for (int i = 0; i < 6 && (pieces & kLabels); ++i) {
            auto l = Label::createWithTTF(texts[i], "ARCO for OSX.otf", i == 0 ? 72.0f : 40.0f);
            l->setTextColor({255, 230, 90, 255});
            l->enableOutline({90, 40, 20, 255}, 3);
            l->setPosition(384, 940.0f - i * 70.0f);
            scene->addChild(l, 5);
        }

        if (pieces & kBar) {
        // The frame is 520 x 60 and the bar 500 x 40 about the same centre, which leaves a border
        // of 10 all round. The bar's higher order, 4 against 3, puts it on top.
        auto frame = Sprite::create("bench-bar-frame.png");
        frame->setPosition(384, 130);
        scene->addChild(frame, 3);
        auto timer = ProgressTimer::create(Sprite::create("bench-bar.png"));
        timer->setMidpoint({0, 0.5f});
        timer->setBarChangeRate({1, 0});
        timer->setPercentage(60);
        timer->setPosition(384, 130);
        bar = scene->addChild(timer, 4);
        }

        for (int i = 0; i < 200 && (pieces & kSparks); ++i) {
            auto p = Sprite::create("bench-spark.png");
            // The radius grows from 20 to 176 over 40 sparks and then starts again, while the
            // angle runs on by 0.7 radians, so the 200 sparks overlap around the centre at (384,
            // 560).
            const float a = i * 0.7f, r = 20.0f + (i % 40) * 4.0f;
            p->setPosition(384 + r * std::cos(a), 560 + r * std::sin(a));
            p->setBlendFunc(BlendFunc::additive());
            // The remainders keep the sums within a byte: green is at most 120 + 119 = 239 and
            // blue at most 40 + 79 = 119. Opacity below falls from 255 to 56.
            p->setColor({255, static_cast<uint8_t>(120 + i % 120), static_cast<uint8_t>(40 + i % 80)});
            p->setOpacity(static_cast<uint8_t>(255 - i));
            p->setScale(0.5f + (i % 4) * 0.3f);
            sparks.push_back(scene->addChild(p, 6));
        }

        if (pieces & kMasked) {
        masked = std::make_shared<Composition>();
        masked->size = {220, 220};
        DrawCommand mask;
        mask.image = &maskName;
        mask.source = {0, 0, 220, 220};
        mask.size = {220, 220};
        // One and Zero replace whatever is there, so this command leaves the mask's own alpha
        // behind for the next one to read.
        mask.blend = {BlendFactor::One, BlendFactor::Zero};
        // Copied only after the source and size are set, so both commands cover the same area;
        // just the image and the blend differ.
        DrawCommand picture = mask;
        picture.image = &pictureName;
        // The picture is multiplied by the alpha already there and the old colour is dropped: full
        // inside the circle, half where the mask's edge has alpha 0.5, nothing outside.
        picture.blend = {BlendFactor::DstAlpha, BlendFactor::Zero};
        // The order matters: the picture's blend reads the alpha that the mask has just written.
        masked->commands = {mask, picture};
        auto lens = Sprite::createWithComposition(masked);
        lens->setPosition(600, 330);
        lens->setRotation(-12);
        scene->addChild(lens, 7);
        }

        director().runWithScene(std::move(scene));
        // Plays one frame so that the scene is on stage before a benchmark asks the director to
        // render it.
        director().mainLoop();
    }

    /// Moves things a little, as a running frame would.
    void step(int frame) {
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setRotation(sprites[i]->getRotation() + 1.0f + i % 3);
        for (size_t i = 0; i < sparks.size(); ++i) {
            Vec2 p = sparks[i]->getPosition();
            // Up for a second, then down again: the burst stays where it is however many frames run.
            sparks[i]->setPosition(p.x + ((frame + i) % 3) - 1.0f, p.y + (frame % 120 < 60 ? 0.5f : -0.5f));
            sparks[i]->setColor({255, static_cast<uint8_t>((120 + i + frame) % 255), 60});
        }
        if (bar) bar->setPercentage(static_cast<float>(frame % 100));
    }
};

/// Each iteration moves the busy scene on by a frame, walks it and paints it;
/// returns the last frame's number of draw commands.
size_t stepAndPaint(benchmark::State& state, BusyScene& busy, CairoRenderer& renderer) {
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        busy.step(frame++);
        director().render(list);
        renderer.render(list);
        // Makes the pixels count as used, so the compiler cannot treat the painting as work
        // without a result.
        benchmark::DoNotOptimize(renderer.pixels());
    }
    return list.commands.size();
}

/// Each iteration paints the running scene's current draw list again, without walking the scene.
void paintAgain(benchmark::State& state, CairoRenderer& renderer) {
    DrawList list;
    // Rendered once before the timed loop, so the figure holds painting alone.
    director().render(list);
    for (auto _ : state) {
        renderer.render(list);
        benchmark::DoNotOptimize(renderer.pixels());
    }
}

// The scene and the renderer are built before the timed loop and the PNG is written after it, so
// neither counts in the figure. The whole function runs again for each repetition, the PNG
// included.
void BM_BusyFrame(benchmark::State& state) {
    BusyScene busy;
    CairoRenderer renderer(768, 1024);
    state.counters["commands"] = static_cast<double>(stepAndPaint(state, busy, renderer));
    if (const char* png = std::getenv("MMC_BENCH_FRAME_PNG")) renderer.writePng(png);
}
// Five repetitions of at least a second each; only their aggregates, such as mean, median and
// deviation, are printed.
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

/// The busy frame painted in bands on several threads (as the window does), for comparison.
void BM_BusyFrameThreads(benchmark::State& state) {
    BusyScene busy;
    CairoRenderer renderer(768, 1024);
    renderer.setThreads(static_cast<int>(state.range(0)));
    stepAndPaint(state, busy, renderer);
}
// Timed by the wall clock, because the main thread's processor time would leave out what the other
// threads do.
BENCHMARK(BM_BusyFrameThreads)->ArgName("threads")->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same frame's draw list painted again without walking the scene.
void BM_BusyFramePaintOnly(benchmark::State& state) {
    BusyScene busy;
    CairoRenderer renderer(768, 1024);
    paintAgain(state, renderer);
}
BENCHMARK(BM_BusyFramePaintOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

/// One piece of the busy frame alone, to see where the time goes.
void BM_BusyFramePiece(benchmark::State& state) {
    // The argument holds Piece bits; 0 builds an empty scene.
    BusyScene busy(static_cast<unsigned>(state.range(0)));
    CairoRenderer renderer(768, 1024);
    stepAndPaint(state, busy, renderer);
}
// Argument 0 paints a frame with no pieces, which shows the cost the single pieces share.
BENCHMARK(BM_BusyFramePiece)
    ->ArgName("piece")
    ->Arg(0)
    ->Arg(kBackground)
    ->Arg(kSprites)
    ->Arg(kLabels)
    ->Arg(kBar)
    ->Arg(kSparks)
    ->Arg(kMasked)
    ->Unit(benchmark::kMillisecond);

/// Writing every pixel of a 768 x 1024 frame once: the floor any renderer pays.
void BM_FillFrame(benchmark::State& state) {
    std::vector<uint32_t> pixels(768 * 1024);
    uint32_t colour = 0xFF000000u;
    for (auto _ : state) {
        // A new colour each time, so no fill repeats the values already in memory; unsigned
        // overflow simply wraps.
        std::fill(pixels.begin(), pixels.end(), colour++);
        benchmark::DoNotOptimize(pixels.data());
        // Together with the escaped pointer above, this forces the writes out to memory, so the
        // fill cannot be dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

/// The full background alone, drawn through the renderer (an opaque copy of the whole frame).
void BM_BackgroundOnly(benchmark::State& state) {
    Engine::reset();
    registerPictures();
    auto scene = Scene::create();
    scene->addChild(Sprite::create("bench-background.png"))->setPosition(384, 512);
    director().runWithScene(std::move(scene));
    director().mainLoop();
    CairoRenderer renderer(768, 1024);
    paintAgain(state, renderer);
}
BENCHMARK(BM_BackgroundOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
