/*
 * Moves scenes through four slots: a request parks its scene in m_pending, and the next mainLoop()
 * makes it m_running, directly or by way of m_fadeIn, while m_prepared holds a scene that waits
 * unentered. A frame applies the pending change first, then runs actions, timers and the fade
 * clock. Because changes wait for the frame start, a scene may ask for its own replacement from a
 * callback without being torn down under it. render() changes no stage state and only reads the
 * slots.
 */
#include "engine/stage/director.h"

#include "engine/nodes/scene.h"
#include "engine/stage/engine.h"

namespace engine {

Director::Director() = default;

Director::~Director() {
    // Scenes go first, while the managers they unregister from still exist.
    auto drop = [](std::shared_ptr<Scene>& s) {
        if (!s) return;
        if (s->isRunning()) s->onExit();
        s->cleanup();
        s.reset();
    };
    drop(m_prepared);
    drop(m_pending);
    drop(m_fadeIn);
    drop(m_running);
}

void Director::runWithScene(std::shared_ptr<Scene> scene) { replaceScene(std::move(scene)); }

void Director::prepareScene(std::shared_ptr<Scene> scene) {
    // Without this test, preparing the held scene again would clean it up and then keep it.
    if (scene == m_prepared) return;
    dropPrepared();
    m_prepared = std::move(scene);
}

void Director::dropPrepared() {
    if (!m_prepared) return;
    // Never entered, so there is no onExit; cleaning up stops what it holds.
    m_prepared->cleanup();
    m_prepared.reset();
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    if (m_observer) m_observer->onSceneRequested(*scene, false, 0.0f);
    // The last request before a frame wins, since it overwrites the one waiting here.
    m_pending = std::move(scene);
    m_pendingFade = false;
}

void Director::replaceSceneWithFade(std::shared_ptr<Scene> scene, float duration) {
    if (!scene) return;
    if (m_observer) m_observer->onSceneRequested(*scene, true, duration);
    m_pending = std::move(scene);
    // A duration of zero or less becomes a plain change, which also keeps render() from dividing
    // by a zero half.
    m_pendingFade = duration > 0.0f;
    m_pendingDuration = duration;
}

void Director::pause() {
    if (m_paused) return;
    m_paused = true;
    if (m_observer) m_observer->onEngineOp("pause");
}

void Director::resume() {
    if (!m_paused) return;
    m_paused = false;
    if (m_observer) m_observer->onEngineOp("resume");
}

void Director::stopAnimation() {
    m_animating = false;
    if (m_observer) m_observer->onEngineOp("stop-loop");
}

void Director::startAnimation() {
    m_animating = true;
    if (m_observer) m_observer->onEngineOp("start-loop");
}

void Director::end() {
    if (m_ended) return;
    m_ended = true;
    if (m_observer) m_observer->onEngineOp("quit");
}

void Director::setDesignResolutionSize(Size design) {
    m_design = design;
    m_hasDesign = true;
}

void Director::setInputEnabled(bool on) {
    auto& events = Engine::current().events();
    if (events.isEnabled() == on) return;
    events.setEnabled(on);
    if (m_observer) m_observer->onEngineOp(on ? "input-on" : "input-off");
}

void Director::applyPendingScene() {
    if (!m_pending) return;
    if (m_fadeIn) finishFade();  // a new change cuts a running fade short
    // Emptying m_pending before any onEnter runs lets a scene request another change while
    // entering; that request waits for the next frame.
    std::shared_ptr<Scene> next = std::move(m_pending);
    if (m_prepared == next) m_prepared.reset();  // it runs now
    // With no running scene there is nothing to fade from, so the new one starts at once.
    if (m_pendingFade && m_running) {
        m_fadeIn = std::move(next);
        m_fadeDuration = m_pendingDuration;
        m_fadeElapsed = 0;
        setInputEnabled(false);
        m_fadeIn->onEnter();
        return;
    }
    std::shared_ptr<Scene> old = std::move(m_running);
    if (old) {
        old->onExit();
        old->cleanup();
    }
    m_running = std::move(next);
    m_running->onEnter();
}

void Director::finishFade() {
    std::shared_ptr<Scene> old = std::move(m_running);
    // The incoming scene was entered when the fade began, so only the old one needs a call here.
    m_running = std::move(m_fadeIn);
    if (old) {
        old->onExit();
        old->cleanup();
    }
    setInputEnabled(true);
}

void Director::mainLoop() {
    if (!m_animating || m_ended) return;
    // Runs even when paused, so a scene change still happens then, though a fade stays at its
    // start until resume().
    applyPendingScene();
    const float dt = m_interval;
    if (!m_paused) {
        auto& engine = Engine::current();
        engine.scheduler().beginFrame();
        engine.actions().update(dt);
        engine.scheduler().update(dt);
        if (m_fadeIn) {
            m_fadeElapsed += dt;
            // The tolerance absorbs rounding in the summed steps, which could otherwise add a
            // frame. At 1/60 s a fade of 0.5 s ends on its 30th update.
            if (m_fadeElapsed >= m_fadeDuration - 1e-6) finishFade();
        }
    }
    ++m_frames;
    m_time += dt;
}

void Director::render(DrawList& out) const {
    out.clear();
    Scene* shown = m_running.get();
    // What scenes about to show draw is visited first and moved to `upcoming` (the list's
    // two buffers swap, so a steady frame allocates nothing).
    if (m_prepared) m_prepared->visit(out, Affine::identity(), 255);
    if (m_fadeIn) {
        const double half = m_fadeDuration / 2.0;
        // For a 1 s fade, half is 0.5: at 0.25 s the old scene is half black, at 0.5 s the new one
        // takes over fully black, and at 0.75 s it is half black.
        if (m_fadeElapsed < half) {
            out.fadeToBlack = static_cast<float>(m_fadeElapsed / half);
            m_fadeIn->visit(out, Affine::identity(), 255);
        } else {
            shown = m_fadeIn.get();
            out.fadeToBlack = static_cast<float>(std::max(0.0, 1.0 - (m_fadeElapsed - half) / half));
        }
    }
    out.commands.swap(out.upcoming);
    for (const Scene* scene : {m_prepared.get(), m_fadeIn.get(), m_running.get()})
        if (scene)
            for (const std::string& image : scene->imagesKeptReady()) {
                DrawCommand& named = out.upcoming.emplace_back();
                named.kind = DrawCommand::Kind::Image;
                // Points at the scene's own string, so the list must not be used after that scene
                // is gone.
                named.image = &image;
            }
    if (shown) shown->visit(out, Affine::identity(), 255);
    out.sortByGlobalZ();
}

}  // namespace engine
