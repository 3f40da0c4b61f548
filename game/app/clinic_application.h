#pragma once
// The application object. The host creates one at start-up and the engine
// calls it when the app has finished launching, goes to the background and
// comes back to the foreground.
#include <functional>
#include <memory>

namespace engine {
class Layer;
class Scene;
}  // namespace engine

/// What the drawing surface is asked for before it is created.
struct DrawingSurfaceAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

class ClinicApplication {
public:
    static DrawingSurfaceAttributes drawingSurfaceAttributes() { return {}; }

    /// Prepares the stage, starts the silent music and the analytics client and
    /// runs the branded loading screen. Always succeeds.
    bool applicationDidFinishLaunching();
    /// Stops the frame loop; the audio is left alone.
    void applicationDidEnterBackground();
    /// Restarts the frame loop; nothing else.
    void applicationWillEnterForeground();

    /// Squeezes a treatment scene's layer below the top banner: anchored at the
    /// middle of its bottom edge, its height shrinks by the banner's share of the
    /// screen. A layer already squeezed (vertical scale not 1) is left alone.
    /// Before the launch has recorded the device height the scale stays 1. A banner
    /// height outside 0 to a quarter of the screen is clamped into it, with one warning.
    static void GetBannerHeight(engine::Layer* layer);
};

/// Makes the first scene the launch runs: the branded loading screen. Tests may install
/// another factory; an empty one restores the default.
using FirstSceneFactory = std::function<std::shared_ptr<engine::Scene>()>;
void setFirstSceneFactory(FirstSceneFactory factory);
std::shared_ptr<engine::Scene> createFirstScene();
