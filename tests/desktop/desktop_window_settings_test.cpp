// The window's own settings file: what one launch leaves (size out of full screen,
// full screen, the M mute) is how the next one opens, and a file that is broken
// or cannot be read is ignored with one warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/stage/engine.h"
#include "hosts/desktop/desktop_window.h"
#include "hosts/desktop/window_settings.h"
#include "tests/hosts/clinic_run.h"

namespace {

namespace fs = std::filesystem;

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(WindowSettingsFile, AFirstStartHasTheDefaultsQuietly) {
    host_tests::ScratchFolder dir("mmc_window_settings_");
    std::ostringstream warnings;
    EXPECT_EQ(loadWindowSettings(windowSettingsFile(dir.path), warnings), WindowSettings{});
    EXPECT_EQ(warnings.str(), "");
}

TEST(WindowSettingsFile, WhatIsSavedIsReadBack) {
    host_tests::ScratchFolder dir("mmc_window_settings_");
    const fs::path file = windowSettingsFile(dir.path / "not yet made");
    const WindowSettings saved{500, 640, true, true};
    std::ostringstream warnings;
    ASSERT_TRUE(saveWindowSettings(file, saved, warnings));
    EXPECT_EQ(loadWindowSettings(file, warnings), saved);
    EXPECT_EQ(warnings.str(), "");
}

TEST(WindowSettingsFile, ABrokenFileGivesTheDefaultsWithOneWarning) {
    host_tests::ScratchFolder dir("mmc_window_settings_");
    const fs::path file = windowSettingsFile(dir.path);
    for (const char* text : {"", "garbage", "[1, 2]", "{\"width\": 500}",
                             R"({"width": "wide", "height": 640, "fullScreen": false, "muted": false})",
                             R"({"width": 0, "height": 640, "fullScreen": false, "muted": false})",
                             R"({"width": 500, "height": 99999999, "fullScreen": false, "muted": false})",
                             R"({"width": 500, "height": 640, "fullScreen": 1, "muted": false})"}) {
        std::ofstream(file) << text;
        std::ostringstream warnings;
        EXPECT_EQ(loadWindowSettings(file, warnings), WindowSettings{}) << text;
        EXPECT_EQ(lineCount(warnings.str()), 1) << text << ": " << warnings.str();
    }
    // One that cannot be read at all (a folder in its place): the same, and saving says it cannot.
    fs::remove(file);
    fs::create_directories(file / "inside");
    std::ostringstream warnings;
    EXPECT_EQ(loadWindowSettings(file, warnings), WindowSettings{});
    EXPECT_FALSE(saveWindowSettings(file, {500, 640, false, false}, warnings));
    EXPECT_EQ(lineCount(warnings.str()), 2) << warnings.str();
}

// Two launches of a real SDL window (offscreen driver): the first is muted, made full
// screen and resized before; the second opens as the first was left.
class WindowSettingsAcrossLaunches : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::reset();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    void TearDown() override {
        SDL_Quit();
        engine::Engine::reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    std::unique_ptr<DesktopWindow> open(const WindowSettings& remembered) {
        DesktopOptions options;
        options.remembered = remembered;
        std::string whyNot;
        auto window = DesktopWindow::open(options, std::make_shared<HostStandIn>(), whyNot);
        if (!window) ADD_FAILURE() << "no SDL offscreen video: " << whyNot;
        return window;
    }
    static void key(DesktopWindow& window, SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
        window.handleEvents();
    }
};

TEST_F(WindowSettingsAcrossLaunches, TheNextLaunchOpensAsTheLastWasLeft) {
    WindowSettings left;
    {
        auto first = open({});
        ASSERT_TRUE(first);
        EXPECT_FALSE(first->settings().muted);
        EXPECT_FALSE(first->settings().fullScreen);
        // Resized by the player (the window manager's resize, as SDL reports it).
        SDL_SetWindowSize(SDL_GetWindowFromID(1), 400, 520);
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        SDL_PushEvent(&resized);
        first->handleEvents();
        key(*first, SDLK_m);
        key(*first, SDLK_F11);
        first->handleEvents();
        left = first->settings();
    }
    EXPECT_EQ(left, (WindowSettings{400, 520, true, true}));

    auto second = open(left);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->settings(), left);
    // Out of full screen it has the size it had before.
    key(*second, SDLK_F11);
    EXPECT_EQ(second->settings(), (WindowSettings{400, 520, false, true}));
    EXPECT_EQ(second->size().width, 400);
    EXPECT_EQ(second->size().height, 520);
}

}  // namespace
