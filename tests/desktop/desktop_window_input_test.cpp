// Input through a real SDL window (SDL's offscreen video driver, so no display
// is needed): mouse and fingers reach the game as touches at the right design
// points, Escape as the back key, and while a host page or dialog is up its
// touches and back key go to the stand-in instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/layer.h"
#include "engine/nodes/scene.h"
#include "engine/stage/engine.h"
#include "hosts/desktop/desktop_window.h"
#include "hosts/desktop/overlay_layout.h"

namespace {

struct Heard {
    std::string what;
    engine::Vec2 at;
};

class DesktopWindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::reset();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        host = std::make_shared<HostStandIn>();
        std::string whyNot;
        window = DesktopWindow::open({}, host, whyNot);
        if (!window) GTEST_SKIP() << "no SDL offscreen video: " << whyNot;

        auto scene = engine::Scene::create();
        auto layer = engine::Layer::create();
        auto touches = std::make_shared<engine::TouchListener>();
        touches->onTouchBegan = [this](engine::Touch& t) { return heard.push_back({"began", t.getLocation()}), true; };
        touches->onTouchMoved = [this](engine::Touch& t) { heard.push_back({"moved", t.getLocation()}); };
        touches->onTouchEnded = [this](engine::Touch& t) { heard.push_back({"ended", t.getLocation()}); };
        auto keys = std::make_shared<engine::KeyListener>();
        keys->onKeyReleased = [this](engine::KeyCode k) {
            if (k == engine::KeyCode::Back) heard.push_back({"back", {}});
        };
        engine::events().addTouchListener(touches, layer.get());
        engine::events().addKeyListener(keys, layer.get());
        scene->addChild(layer);
        engine::director().runWithScene(scene);
        engine::director().mainLoop();
        window->present();  // places the picture in the window
        width = window->size().width;
        height = window->size().height;
    }
    void TearDown() override {
        window.reset();
        SDL_Quit();
        engine::Engine::reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    /// A left-button event at a fraction of the window's width and height.
    void mouse(Uint32 type, float fx, float fy) {
        SDL_Event e{};
        e.type = type;
        const int x = static_cast<int>(fx * width), y = static_cast<int>(fy * height);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
        }
        SDL_PushEvent(&e);
        window->handleEvents();
    }
    void key(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.type = SDL_KEYUP;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
        window->handleEvents();
    }

    std::shared_ptr<HostStandIn> host;
    std::unique_ptr<DesktopWindow> window;
    std::vector<Heard> heard;
    int width = 0, height = 0;
};

TEST_F(DesktopWindowInputTest, MouseDragReachesTheGameAsATouchInDesignUnits) {
    mouse(SDL_MOUSEBUTTONDOWN, 0.5f, 0.25f);
    mouse(SDL_MOUSEMOTION, 0.75f, 0.5f);
    mouse(SDL_MOUSEBUTTONUP, 0.75f, 0.5f);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].what, "began");
    EXPECT_NEAR(heard[0].at.x, 384, 2);
    EXPECT_NEAR(heard[0].at.y, 768, 2);  // a quarter down the window is three quarters up the design
    EXPECT_EQ(heard[1].what, "moved");
    EXPECT_NEAR(heard[1].at.x, 576, 2);
    EXPECT_NEAR(heard[1].at.y, 512, 2);
    EXPECT_EQ(heard[2].what, "ended");
}

TEST_F(DesktopWindowInputTest, FingersReachTheGameToo) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    SDL_PushEvent(&e);
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    window->handleEvents();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].what, "began");
    EXPECT_NEAR(heard[0].at.x, 192, 2);
    EXPECT_NEAR(heard[0].at.y, 256, 2);
    EXPECT_EQ(heard[1].what, "ended");
}

TEST_F(DesktopWindowInputTest, EscapeIsTheBackKey) {
    key(SDLK_ESCAPE);
    key(SDLK_AC_BACK);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].what, "back");
    EXPECT_EQ(heard[1].what, "back");
}

TEST_F(DesktopWindowInputTest, AnOpenDialogTakesTouchesAndTheBackKey) {
    bool quit = false;
    host->onQuit = [&] { quit = true; };
    host->call({"", "AlertDialougeBox", "(I)V", {0}});
    window->present();
    // A click on No closes the dialog without the game hearing it.
    const engine::Rect no = overlay_layout::kNoButton;
    mouse(SDL_MOUSEBUTTONDOWN, no.getMidX() / 768, 1 - no.getMidY() / 1024);
    mouse(SDL_MOUSEBUTTONUP, no.getMidX() / 768, 1 - no.getMidY() / 1024);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(host->modal());
    EXPECT_FALSE(quit);
    // Back closes the next one; only then does back reach the game.
    host->call({"", "AlertDialougeBox", "(I)V", {0}});
    key(SDLK_ESCAPE);
    EXPECT_TRUE(heard.empty());
    key(SDLK_ESCAPE);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].what, "back");
}

}  // namespace
