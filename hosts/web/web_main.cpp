// The browser host's entry points, called by the page (page/clinic.js): the
// page tells the asset catalogue what files it has, launches the game, asks
// for one fixed step at a time, hands over touches and keys, and paints the
// draw list this side encodes.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/event_dispatcher.h"
#include "engine/nodes/scene.h"
#include "engine/stage/engine.h"
#include "hosts/web/browser_services.h"
#include "hosts/web/draw_list_encoder.h"
#include "hosts/web/web_session.h"

namespace {

constexpr float kDesignHeight = 1024.0f;

web::WebSession& session() {
    static web::WebSession s;
    return s;
}

web::DrawListEncoder& encoder() {
    static web::DrawListEncoder e;
    return e;
}

std::string& scratch() {
    static std::string s;
    return s;
}

}  // namespace

extern "C" {

/// A file the page can fetch; width and height above 0 for a picture.
EMSCRIPTEN_KEEPALIVE void mmc_index_file(const char* name, int width, int height) {
    std::optional<engine::Size> size;
    if (width > 0 && height > 0) size = engine::Size{static_cast<float>(width), static_cast<float>(height)};
    engine::assets().indexFile(name, size);
}

/// A file the game reads itself (particle definitions), copied in.
EMSCRIPTEN_KEEPALIVE void mmc_add_file(const char* name, const unsigned char* bytes, int size) {
    engine::assets().registerMemoryFile(name, std::vector<uint8_t>(bytes, bytes + size));
}

/// A setting of the simulated phone host ("interstitial=YES"); 0 and a message on the console if it is wrong.
EMSCRIPTEN_KEEPALIVE int mmc_host_setting(const char* keyEqualsValue) {
    if (auto error = session().setHost(keyEqualsValue)) {
        std::fprintf(stderr, "host: %s\n", error->c_str());
        return 0;
    }
    return 1;
}

/// The bytes of a file the game made itself (a picture embedded in a particle file), or null.
EMSCRIPTEN_KEEPALIVE const unsigned char* mmc_memory_file(const char* name, int* size) {
    static std::vector<uint8_t> bytes;
    auto found = engine::assets().loadBytes(name);
    if (!found) return nullptr;
    bytes = std::move(*found);
    *size = static_cast<int>(bytes.size());
    return bytes.data();
}

/// seed < 0: the C library's generator is left unseeded.
EMSCRIPTEN_KEEPALIVE void mmc_launch(int seed, int autoplay) {
    engine::Engine::current().setTextMeasure(web::measureOnPage);
    session().launch(seed >= 0 ? std::optional<unsigned>(static_cast<unsigned>(seed)) : std::nullopt, autoplay != 0,
                     std::make_shared<web::PageAudioPlayer>(), std::make_unique<web::PageStorageMedium>());
}

/// One fixed step; 0 running, 1 autoplay finished, 2 autoplay stuck, 3 the game quit.
EMSCRIPTEN_KEEPALIVE int mmc_frame() { return static_cast<int>(session().frame()); }

EMSCRIPTEN_KEEPALIVE int mmc_is_animating() { return engine::director().isAnimating() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE double mmc_frames() { return static_cast<double>(engine::director().frames()); }
EMSCRIPTEN_KEEPALIVE double mmc_time() { return engine::director().time(); }

EMSCRIPTEN_KEEPALIVE const char* mmc_scene_name() {
    engine::Scene* scene = engine::director().getRunningScene();
    scratch() = !scene ? std::string() : scene->getName().empty() ? std::string(scene->typeName()) : scene->getName();
    return scratch().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* mmc_autoplay_report() {
    scratch() = session().autoplayReport();
    return scratch().c_str();
}

/// phase: 0 began, 1 moved, 2 ended, 3 cancelled; x, y in design units from the top left.
EMSCRIPTEN_KEEPALIVE void mmc_touch(int phase, int id, float x, float y) {
    engine::Scene* scene = engine::director().getRunningScene();
    if (!scene || phase < 0 || phase > 3) return;
    engine::events().dispatchTouch(scene, static_cast<engine::TouchPhase>(phase), id, {x, y}, kDesignHeight);
}

EMSCRIPTEN_KEEPALIVE void mmc_key_back() {
    if (engine::Scene* scene = engine::director().getRunningScene())
        engine::events().dispatchKey(scene, engine::KeyCode::Back, true);
}

EMSCRIPTEN_KEEPALIVE void mmc_background(int away) {
    if (away) session().enterBackground();
    else session().enterForeground();
}

/// Encodes the current frame; returns the first number (see draw_list_encoder.h).
EMSCRIPTEN_KEEPALIVE const float* mmc_render() {
    static engine::DrawList list;
    list.clear();
    engine::director().render(list);
    encoder().encode(list);
    return encoder().buffer().data();
}

EMSCRIPTEN_KEEPALIVE int mmc_render_size() { return static_cast<int>(encoder().buffer().size()); }

EMSCRIPTEN_KEEPALIVE const char* mmc_text(int id) { return encoder().text(id).c_str(); }

}  // extern "C"
