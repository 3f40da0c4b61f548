#pragma once
// The stage: which scene runs, scene changes (at once or through a fade to
// black), a scene prepared ahead of its change, pausing the engine, stopping
// the frame loop and ending the game. One call of mainLoop() is one frame of
// the fixed-step clock.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/geometry.h"
#include "engine/render/draw_list.h"

namespace engine {

class Scene;

/// Hears what the stage does, for traces.
class StageObserver {
public:
    virtual ~StageObserver() = default;
    virtual void onSceneRequested(const Scene& /*scene*/, bool /*fade*/, float /*duration*/) {}
    /// "pause", "resume", "stop-loop", "start-loop", "input-off", "input-on", "quit".
    virtual void onEngineOp(const char* /*op*/) {}
};

class Director {
public:
    Director();
    ~Director();

    void runWithScene(std::shared_ptr<Scene> scene);
    /// The new scene replaces the running one at the start of the next frame.
    void replaceScene(std::shared_ptr<Scene> scene);
    /// The old scene keeps running and fades to black over duration/2, then the new one
    /// (running from the start of the fade) fades in. Input is off for the whole fade.
    void replaceSceneWithFade(std::shared_ptr<Scene> scene, float duration);
    /// Holds a scene built ahead of its change, neither running nor entered (its actions,
    /// timers and listeners wait), until replaceScene or replaceSceneWithFade is given that
    /// very scene. Meanwhile every frame's draw list names what it would draw (`upcoming`),
    /// so a backend gets its pictures ready before it shows. Preparing another scene (or
    /// none) drops it, cleaned up and never entered; changes to other scenes leave it be.
    void prepareScene(std::shared_ptr<Scene> scene);
    Scene* getPreparedScene() const { return m_prepared.get(); }
    Scene* getRunningScene() const { return m_running.get(); }
    /// The scene being faded in, during a fade.
    Scene* getIncomingScene() const { return m_fadeIn.get(); }
    bool isInTransition() const { return m_fadeIn != nullptr; }

    /// No actions and no timers; input still arrives and drawing goes on.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    /// No frames at all until startAnimation (app in the background).
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    void end();
    bool hasEnded() const { return m_ended; }

    void setAnimationInterval(float seconds) { m_interval = seconds; }
    float getAnimationInterval() const { return m_interval; }
    void setDisplayStats(bool on) { m_displayStats = on; }

    /// Device window size in pixels (before a design resolution is set, the window size query answers this).
    void setFrameSize(Size s) { m_frameSize = s; }
    Size getFrameSize() const { return m_frameSize; }
    /// Exact fit: the design area fills the whole frame; the window size then answers the design size.
    void setDesignResolutionSize(Size design);
    Size getWinSize() const { return m_hasDesign ? m_design : m_frameSize; }
    /// A view location (origin top left, design units) to drawing coordinates (origin bottom left).
    Vec2 convertToGL(Vec2 view) const { return {view.x, getWinSize().height - view.y}; }
    /// Drawing coordinates back to a view location.
    Vec2 convertToUI(Vec2 gl) const { return {gl.x, getWinSize().height - gl.y}; }
    bool hasView() const { return m_hasView; }
    void setView(const std::string& name) { m_hasView = true; m_viewName = name; }

    /// One frame: scene change, then (unless paused) actions, timers and the fade.
    void mainLoop();
    uint64_t frames() const { return m_frames; }
    /// Game time since the first frame, in seconds (frames times the interval).
    double time() const { return m_time; }

    /// Turns the visible scene(s) into draw commands.
    void render(DrawList& out) const;

    void setObserver(StageObserver* o) { m_observer = o; }
    StageObserver* observer() const { return m_observer; }
    /// Input dispatch switch with a trace of its changes.
    void setInputEnabled(bool on);

private:
    void applyPendingScene();
    void finishFade();
    void dropPrepared();
    std::shared_ptr<Scene> m_running;
    std::shared_ptr<Scene> m_prepared;
    std::shared_ptr<Scene> m_pending;
    bool m_pendingFade = false;
    float m_pendingDuration = 0;
    std::shared_ptr<Scene> m_fadeIn;
    double m_fadeElapsed = 0;
    float m_fadeDuration = 0;
    bool m_paused = false;
    bool m_animating = true;
    bool m_ended = false;
    bool m_displayStats = false;
    float m_interval = 1.0f / 60.0f;
    Size m_frameSize{768, 1024};
    Size m_design{768, 1024};
    bool m_hasDesign = false;
    bool m_hasView = false;
    std::string m_viewName;
    uint64_t m_frames = 0;
    double m_time = 0;
    StageObserver* m_observer = nullptr;
};

}  // namespace engine
