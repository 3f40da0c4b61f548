/*
 * Opens an SDL window, turns its events into game touches and keys, and shows the stage with the
 * host's overlays on top. handleEvents drains the queue into handle, which passes presses to
 * pointer and keys to handleKey; each offers its input to the host before the running scene.
 * present draws into m_frame and copies what changed through one texture to the window. It also
 * sets m_picture, which pointer needs to map touches, so a frame must be presented before touches
 * can land. m_dirty asks for a full redraw when something other than the game changed.
 */
#include "hosts/desktop/desktop_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <cairo.h>

#include "engine/nodes/scene.h"
#include "engine/stage/engine.h"
#include "hosts/common/data_locations.h"
#include "hosts/desktop/mixer_audio_player.h"
#include "hosts/desktop/window_icon.h"

namespace {

constexpr float kDesignHeight = 1024.0f;
constexpr int kMouseTouch = 0;

/// An OpenGL renderer whose GL draws on the processor (no graphics card): showing one
/// texture costs it several times what SDL's own software renderer takes.
bool drawsGlOnProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Six letters are compared, so "opengles2" passes as well as "opengl".
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up through SDL, as the renderer may not be a GL one at all. The answer belongs to the
    // current GL context, so ask right after the renderer is created.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */)) : nullptr;
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "Software Rasterizer"));
}

}  // namespace

// hardware_concurrency may return 0 when it cannot tell; the clamp turns that into 1 thread, and
// 16 cores into 4.
DesktopWindow::DesktopWindow(const DesktopOptions& options, std::shared_ptr<HostStandIn> host)
    : m_options(options), m_host(std::move(host)) {
    // A large (HiDPI) window has several times the pixels of the design size: spread them over a few cores.
    m_frame.setThreads(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)));
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const DesktopOptions& options, std::shared_ptr<HostStandIn> host,
                                                   std::string& whyNot) {
    // Without a display SDL would quietly pick its invisible drivers; only take those when asked to.
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
#if defined(__linux__)
    // A driver named in SDL_VIDEODRIVER skips this test and the one on the driver's name below, so
    // a run can use the invisible drivers on purpose.
    if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        whyNot = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
        // No window object exists yet to release the subsystems, so it is done by hand here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        whyNot = "SDL found no display, only its " + driver + " driver";
        return nullptr;
    }
    // From here on the object owns what SDL hands out: a later return of null destroys it, and its
    // destructor frees whatever was made so far.
    std::unique_ptr<DesktopWindow> w(new DesktopWindow(options, std::move(host)));
    SDL_Rect usable{0, 0, 768, 1024};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 768 + 16, 1024 + 48};
    const WindowSettings& remembered = options.remembered;
    WindowSize size = initialWindowSize(usable.w, usable.h);
    // Each side is cut on its own: a remembered 900 x 1200 on a usable 1920 x 1040 opens at 900 x
    // 1040. The inner max keeps the limit from falling below the window's minimum size.
    if (remembered.width > 0 && remembered.height > 0)  // as it was, if the screen still has room for it
        size = {std::min(remembered.width, std::max(usable.w, 192)), std::min(remembered.height, std::max(usable.h, 256))};
    // Kept before the window exists, so a launch straight into full screen still has a size to
    // remember and to go back to.
    w->m_windowedSize = size;
    w->m_muted = remembered.muted;
    w->m_window = SDL_CreateWindow("Molar Meadow Clinic", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                   size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                                    (remembered.fullScreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u));
    if (!w->m_window) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->m_window, 192, 256);
    if (const auto icon = iconFile()) setWindowIcon(w->m_window, *icon);
    // Any renderer will do: it only shows one texture. Vsync paces it where the display has one.
    w->m_renderer = SDL_CreateRenderer(w->m_window, -1, SDL_RENDERER_PRESENTVSYNC);
    // A renderer chosen through SDL_RENDER_DRIVER is kept, however slow. Otherwise a GL that draws
    // on the processor is dropped, and the null pointer leads into the same software fallback as a
    // failed creation. The hint has to be set before that second renderer is created.
    if (w->m_renderer && !std::getenv("SDL_RENDER_DRIVER") && drawsGlOnProcessor(w->m_renderer)) {
        SDL_DestroyRenderer(w->m_renderer);
        w->m_renderer = nullptr;
        // Straight into the window's own pixels, not through GL again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!w->m_renderer) w->m_renderer = SDL_CreateRenderer(w->m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!w->m_renderer) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    // Other renderers may leave the back buffer undefined after a present, so for them present
    // must redraw the whole window each time it shows a frame.
    w->m_keepsShownPixels = SDL_GetRendererInfo(w->m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    return w;
}

// Also runs on a window that open gave up halfway, hence the null checks. The texture goes before
// its renderer and the renderer before its window. With no frame read back, no PNG is written.
DesktopWindow::~DesktopWindow() {
    if (m_options.lastFrame && !m_shown.empty()) writeShownFrame(*m_options.lastFrame);
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

double DesktopWindow::now() const {
    // The counter's starting point is arbitrary: only differences between two results mean
    // anything.
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

WindowSize DesktopWindow::size() const {
    WindowSize s;
    SDL_GetWindowSize(m_window, &s.width, &s.height);
    return s;
}

void DesktopWindow::setAudio(MixerAudioPlayer* audio) {
    // Not owned: the player must live for as long as keys are handled, because M calls through
    // this pointer. Null is fine and means there is nothing to mute.
    m_audio = audio;
    if (m_audio) m_audio->setMuted(m_muted);
}

WindowSettings DesktopWindow::settings() const {
    // SDL's desktop full screen flag contains this bit, so the test holds for both kinds of full
    // screen.
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    return {m_windowedSize.width, m_windowedSize.height, full, m_muted};
}

// Empties the whole queue even after a close. Nothing sets m_closed back, so once false the answer
// stays false.
bool DesktopWindow::handleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    return !m_closed;
}

void DesktopWindow::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            m_closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) m_closed = true;
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && onMinimised) onMinimised(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED && onMinimised) onMinimised(false);
            // In full screen the size is the screen's own; storing it would lose the size to go
            // back to.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN))
                m_windowedSize = size();
            // Set for each window event, since the window's old pixels may be gone after one: the
            // next present then repaints bars and picture in full.
            m_dirty = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(e.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches reach us as finger events; the mouse events SDL makes of them are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointer(e.type == SDL_MOUSEBUTTONDOWN ? engine::TouchPhase::Began : engine::TouchPhase::Ended, kMouseTouch,
                    windowToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only with the left button held, as a phone has no hovering.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
            pointer(engine::TouchPhase::Moved, kMouseTouch,
                    windowToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id;
            if (auto it = m_fingers.find(e.tfinger.fingerId); it != m_fingers.end()) {
                id = it->second;
            } else {
                // A move or lift of a finger whose press was not seen has no touch to continue.
                if (e.type != SDL_FINGERDOWN) break;
                id = 1;
                // One above the highest id in use: with 1 and 3 down the next finger gets 4,
                // though 2 is free. Starting from 1 keeps clear of the mouse's 0.
                for (const auto& [_, used] : m_fingers) id = std::max(id, used + 1);
                m_fingers[e.tfinger.fingerId] = id;
            }
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(m_renderer, &w, &h);
            // SDL gives finger positions as fractions of the window, so they scale straight to
            // pixels without windowToDrawable: 0.5 across 1536 pixels is 768.
            const engine::Vec2 p{e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)};
            const auto phase = e.type == SDL_FINGERDOWN   ? engine::TouchPhase::Began
                               : e.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                        : engine::TouchPhase::Moved;
            pointer(phase, id, p);
            if (e.type == SDL_FINGERUP) m_fingers.erase(e.tfinger.fingerId);
            break;
        }
        default:
            break;
    }
}

void DesktopWindow::handleKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    if (key.type == SDL_KEYDOWN) {
        // Holding F11 or M down would otherwise flip the setting back and forth with each repeat.
        if (key.repeat) return;
        const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
        if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) toggleFullscreen();
        if (code == SDLK_m && !(key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
            m_muted = !m_muted;
            if (m_audio) m_audio->setMuted(m_muted);
        }
        return;
    }
    // Everything below acts on the release of the key, unlike the window's own shortcuts above.
    if (code != SDLK_ESCAPE && code != SDLK_AC_BACK) return;
    // Back closes a page or dialog first, as on the phone.
    if (m_host->back()) {
        // Closing an overlay changes the picture even if the game draws nothing new.
        m_dirty = true;
        return;
    }
    if (engine::Scene* scene = engine::director().getRunningScene())
        engine::events().dispatchKey(scene, engine::KeyCode::Back, true);
}

void DesktopWindow::toggleFullscreen() {
    // Read before the switch, as the flags change with it; the old state decides whether a
    // windowed size must be restored afterwards.
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Back to the size it had out of full screen (a window opened full screen has no other to go back to).
    if (full) SDL_SetWindowSize(m_window, m_windowedSize.width, m_windowedSize.height);
    m_dirty = true;
}

// Mouse events come in screen units, the picture is placed in pixels: in a window 768 units and
// 1536 pixels wide, x = 100 becomes 200. The max guards the division against a size of 0.
engine::Vec2 DesktopWindow::windowToDrawable(float x, float y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GetRendererOutputSize(m_renderer, &dw, &dh);
    return {x * static_cast<float>(dw) / static_cast<float>(std::max(1, ww)),
            y * static_cast<float>(dh) / static_cast<float>(std::max(1, wh))};
}

// Whoever takes the start of a touch keeps it to the end, as noted in m_touches. A dialog that
// opens during a drag does not steal it from the game, and the release that closes a page does not
// leak through to the game.
void DesktopWindow::pointer(engine::TouchPhase phase, int id, engine::Vec2 drawablePoint) {
    const bool began = phase == engine::TouchPhase::Began;
    auto known = m_touches.find(id);
    if (!began && known == m_touches.end()) return;  // it began outside the picture
    // A touch must begin on the picture; once under way it is held to its edge.
    const auto view = toViewLocation(drawablePoint, m_picture, {768, kDesignHeight}, !began);
    if (!view) return;
    // The host's overlays measure y upwards from the bottom: a point 100 below the top is 924
    // here. The scene gets the unflipped view point along with the height.
    const engine::Vec2 design{view->x, kDesignHeight - view->y};
    // Asking the host about a start already delivers it, which is why only later phases are sent
    // on below. The lookup is valid in the other branch because unknown touches returned above.
    bool toHost = began ? m_host->touch(phase, design) : known->second;
    if (began) m_touches[id] = toHost;
    if (toHost) {
        if (!began) m_host->touch(phase, design);
        m_dirty = true;
    } else if (engine::Scene* scene = engine::director().getRunningScene()) {
        engine::events().dispatchTouch(scene, phase, id, *view, kDesignHeight);
    }
    if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Cancelled) m_touches.erase(id);
}

void DesktopWindow::present() {
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(m_renderer, &dw, &dh);
    m_picture = letterbox(dw, dh);
    // No room for a picture, so nothing is shown; m_dirty keeps its value for a later try.
    if (m_picture.width <= 0 || m_picture.height <= 0) return;
    m_frame.resize(m_picture.width, m_picture.height);
    engine::director().render(m_list);
    // Appended after the stage, so the overlays paint over it and pass through the same search for
    // changes.
    m_overlays.append(m_list, *m_host, engine::director().getFrameSize());
    // Only the rectangles that changed are painted and uploaded; an unchanged frame is not shown again.
    const std::vector<engine::PixelRect>& changed = m_frame.renderChanges(m_list);

    bool fresh = false;
    // A new texture holds no usable pixels, so it needs the whole frame, not just the changes. If
    // creation fails the pointer stays null and the next present tries again.
    if (!m_texture || m_textureWidth != m_picture.width || m_textureHeight != m_picture.height) {
        fresh = true;
        if (m_texture) SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      m_picture.width, m_picture.height);
        m_textureWidth = m_picture.width;
        m_textureHeight = m_picture.height;
        if (m_texture) SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    }
    if (!m_texture) return;
    if (fresh) {
        SDL_UpdateTexture(m_texture, nullptr, m_frame.pixels(), m_frame.stride());
    } else {
        // When only m_dirty is set nothing is uploaded, but the texture is still shown again
        // below.
        if (changed.empty() && !m_dirty) return;
        for (const engine::PixelRect& r : changed) {
            const SDL_Rect area{r.x, r.y, r.width, r.height};
            // The first byte of the rectangle: whole rows down, then 4 bytes per pixel across.
            // With a stride of 3072, a rectangle at (10, 2) starts at 6144 + 40 = 6184.
            SDL_UpdateTexture(m_texture, &area, m_frame.pixels() + static_cast<ptrdiff_t>(r.y) * m_frame.stride() + r.x * 4,
                              m_frame.stride());
        }
    }
    if (fresh || m_dirty || !m_keepsShownPixels) {
        // Clearing to black is what paints the bars around the picture.
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        const SDL_Rect dst{m_picture.x, m_picture.y, m_picture.width, m_picture.height};
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &dst);
    } else {
        // The window still shows the frame before (the bars too): only what changed is copied over it.
        for (const engine::PixelRect& r : changed) {
            const SDL_Rect area{r.x, r.y, r.width, r.height}, dst{m_picture.x + r.x, m_picture.y + r.y, r.width, r.height};
            SDL_RenderCopy(m_renderer, m_texture, &area, &dst);
        }
    }
    if (m_options.lastFrame) {
        // Read back before presenting: afterwards the back buffer is undefined.
        m_shown.resize(static_cast<size_t>(dw) * static_cast<size_t>(dh));
        if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, m_shown.data(), dw * 4) == 0) {
            m_shownWidth = dw;
            m_shownHeight = dh;
        } else {
            // A failed read drops the older frame too, so the PNG cannot show a picture that was
            // no longer the last.
            m_shown.clear();
        }
    }
    SDL_RenderPresent(m_renderer);
    // Cleared only once the frame is really out; the early returns above leave a pending request
    // standing.
    m_dirty = false;
}

// The event is left in the queue for handleEvents. Milliseconds are cut to whole ones but at least
// 1: 16.6 waits 16 and 0.4 waits 1, so this may return slightly early or late, and callers that
// need the exact moment must loop.
void DesktopWindow::waitUntil(double deadline) {
    const double left = deadline - now();
    if (left <= 0) return;
    // Waiting for an event (not just sleeping) lets input in at once.
    SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(left * 1000.0)));
}

// Needs a frame in m_shown, which the destructor checks. RGB24 has the same layout as the ARGB
// pixels read back but ignores the alpha byte. cairo asks for a writable pointer; writing the PNG
// only reads it.
void DesktopWindow::writeShownFrame(const std::filesystem::path& file) const {
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(m_shown.data())), CAIRO_FORMAT_RGB24, m_shownWidth,
        m_shownHeight, m_shownWidth * 4);
    cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
}

// Sleeps at most half a second and returns true even if nothing happened. The waking event stays
// queued, so the caller must go on to handleEvents for a restore or close to take effect.
bool DesktopWindow::idleWhileMinimised() {
    if (!(SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED)) return false;
    SDL_WaitEventTimeout(nullptr, 500);
    return true;
}
