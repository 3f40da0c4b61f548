#pragma once
// The desktop window: a portrait, resizable window showing the game's frame
// letterboxed and pixel for pixel (sharp on HiDPI screens: the frame is drawn
// at the drawable's own resolution and streamed as one texture), with the
// host stand-in's overlays on top. Mouse and touch become the game's touches,
// Escape and the Android back key its back key; F11 and Alt+Enter toggle full
// screen, M mutes the sound. Size, full screen and mute are the remembered ones.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/cairo/cairo_renderer.h"
#include "hosts/desktop/host_stand_in.h"
#include "hosts/desktop/overlay_painter.h"
#include "hosts/desktop/view_mapping.h"
#include "hosts/desktop/window_settings.h"

class MixerAudioPlayer;

struct DesktopOptions {
    /// Acts out a phone host's ads, pages and dialogs. Off (the player's default), the host
    /// answers as a phone without advertising and the window shows exactly the headless picture.
    bool phoneHost = false;
    /// Scripts and autoplay run this many times as fast as real time.
    double speed = 1.0;
    /// Writes the last frame shown, read back from the window (its pixel size, bars and all),
    /// to this PNG when the window closes.
    std::optional<std::filesystem::path> lastFrame;
    /// Size, full screen and mute from the last launch (a size of 0 picks one that fits).
    WindowSettings remembered;
};

class DesktopWindow {
public:
    /// Opens the window; null, with the reason, when there is no display.
    static std::unique_ptr<DesktopWindow> open(const DesktopOptions& options, std::shared_ptr<HostStandIn> host,
                                               std::string& whyNot);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// The audio player that M mutes, if there is one; it takes the window's mute.
    void setAudio(MixerAudioPlayer* audio);
    /// What to remember for the next launch: the size out of full screen, full screen, mute.
    WindowSettings settings() const;

    /// Handles waiting input and window events; false once the window was closed.
    bool handleEvents();
    /// Draws the stage and the overlays and shows them.
    void present();
    /// Sleeps until `deadline` (seconds of now()), waking early for input.
    void waitUntil(double deadline);
    /// While minimised, sleeps until something happens; true if it slept.
    bool idleWhileMinimised();
    /// Seconds since some fixed moment.
    double now() const;
    bool closed() const { return m_closed; }
    /// The window's size in screen units (mouse coordinates), not pixels.
    WindowSize size() const;
    /// Something besides the game changed (overlay, size): worth showing even without a new frame.
    bool needsPresent() const { return m_dirty; }

    /// Called when the window is minimised (true) and restored (false).
    std::function<void(bool minimised)> onMinimised;

private:
    DesktopWindow(const DesktopOptions& options, std::shared_ptr<HostStandIn> host);
    void handle(const SDL_Event& e);
    void handleKey(const SDL_KeyboardEvent& key);
    void pointer(engine::TouchPhase phase, int id, engine::Vec2 drawablePoint);
    engine::Vec2 windowToDrawable(float x, float y) const;
    void toggleFullscreen();
    void writeShownFrame(const std::filesystem::path& file) const;

    DesktopOptions m_options;
    std::shared_ptr<HostStandIn> m_host;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0, m_textureHeight = 0;
    /// What the renderer shows stays in the window's pixels from one frame to the next
    /// (SDL's software renderer): a frame need copy there only what changed.
    bool m_keepsShownPixels = false;
    PixelRect m_picture;
    engine::CairoRenderer m_frame{768, 1024};
    engine::DrawList m_list;
    OverlayPainter m_overlays;
    MixerAudioPlayer* m_audio = nullptr;
    std::map<SDL_FingerID, int> m_fingers;  // SDL finger to touch id; the mouse is touch 0
    std::map<int, bool> m_touches;          // touches under way: true for those the overlays took
    std::vector<uint32_t> m_shown;  // the last frame read back, for lastFrame
    int m_shownWidth = 0, m_shownHeight = 0;
    bool m_closed = false;
    bool m_dirty = true;
    bool m_muted = false;
    WindowSize m_windowedSize;  // the size out of full screen, to remember
};
