#pragma once
// A fresh engine with recording services for the screens' tests, and the
// moves a player makes: frames of game time, taps at design points, keys.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/scene.h"
#include "engine/stage/engine.h"
#include "game/app/clinic_application.h"
#include "game/app/game_state.h"
#include "game/app/host_classes.h"
#include "tests/game/app_fixture.h"

/// Every scene change asked for, with the game time of the request.
struct SceneRequest {
    std::string name;
    bool fade = false;
    float duration = 0;
    double time = 0;
};

class SceneRecorder : public engine::StageObserver {
public:
    void onSceneRequested(const engine::Scene& scene, bool fade, float duration) override {
        requests.push_back({scene.getName(), fade, duration, engine::director().time()});
    }
    void onEngineOp(const char* op) override { ops.push_back({op, engine::director().time()}); }
    struct Op {
        std::string op;
        double time;
    };
    std::vector<SceneRequest> requests;
    std::vector<Op> ops;
};

class ScreensTest : public AppShellTest {
protected:
    void SetUp() override {
        AppShellTest::SetUp();
        if (const char* dir = std::getenv("MMC_ASSET_DIR")) engine::assets().addDirectory(dir);
        engine::director().setObserver(&stage);
        // What the launch records: treatment scenes squeeze themselves by the banner's share of it.
        ResolutionSize = engine::director().getFrameSize();
        Device_Resosultion_Height = ResolutionSize.height;
    }
    void TearDown() override {
        engine::director().setObserver(nullptr);
        AppShellTest::TearDown();
    }

    /// Runs the scene and lets its first frame pass; scene requests are recorded from then on.
    engine::Scene* start(std::shared_ptr<engine::Scene> scene) {
        engine::director().runWithScene(std::move(scene));
        frames(1);
        stage.requests.clear();
        return engine::director().getRunningScene();
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) engine::director().mainLoop();
    }
    /// Game time: whole frames of 1/60 s.
    static void advance(double seconds) { frames(static_cast<int>(std::lround(seconds * 60.0))); }
    /// Runs frames until the game time has reached the given time since the first frame.
    static void advanceTo(double time) {
        while (engine::director().time() < time - 1e-9) engine::director().mainLoop();
    }

    /// A touch down and up at a point in drawing coordinates (design units, origin bottom left).
    static void tap(engine::Vec2 point) {
        touch(engine::TouchPhase::Began, point);
        touch(engine::TouchPhase::Ended, point);
    }
    static void touch(engine::TouchPhase phase, engine::Vec2 point) {
        const float height = engine::director().getWinSize().height;
        engine::events().dispatchTouch(engine::director().getRunningScene(), phase, 0, {point.x, height - point.y},
                                       height);
    }
    static void releaseKey(engine::KeyCode key) {
        engine::events().dispatchKey(engine::director().getRunningScene(), key, true);
    }
    /// A node's position in drawing coordinates.
    static engine::Vec2 onScreen(const engine::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }

    /// The first layer of the running scene, as the screen class.
    template <class T>
    static T* screen() {
        engine::Scene* scene = engine::director().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }

    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> files;
        for (const auto& e : audio->events(engine::AudioEvent::Kind::PlayEffect)) files.push_back(e.file);
        return files;
    }
    /// Game time at which the effect was first started, or -1.
    double timeOfEffect(const std::string& file) const {
        for (const auto& e : audio->events(engine::AudioEvent::Kind::PlayEffect))
            if (e.file == file) return e.time;
        return -1;
    }
    double timeOfOp(const std::string& op) const {
        for (const auto& o : stage.ops)
            if (o.op == op) return o.time;
        return -1;
    }

    SceneRecorder stage;
};
