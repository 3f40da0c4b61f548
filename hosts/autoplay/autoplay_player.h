#pragma once
// The autoplay: a player that, once a frame, looks at the running scene and
// plays the game as a child would, through plain touch events. It goes from
// launch through the loading screen to the waiting room, taps a seated
// patient, uses every tool in order, waits for the well-done popup and goes
// on with Next; patients whose scene is only a stand-in count as nothing to
// play, and it goes back to meet the others. It knows the game only through
// the scene's named nodes and the analytics it hears (AnalyticsTap).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "hosts/autoplay/finger.h"
#include "hosts/autoplay/scene_reader.h"
#include "hosts/autoplay/treatment_player.h"

namespace autoplay {

class AutoplayPlayer {
public:
    /// How long nothing may move on (game time) before the player gives up.
    static constexpr double kPatience = 60.0;

    /// One frame, before the engine runs it: at most one touch or key.
    void frame();
    /// Every patient that exists has been treated to its end event and left with Next.
    bool finished() const { return m_finished; }
    /// Once stuck: the scene, the tool, what it was doing and the game time.
    const std::optional<std::string>& stuck() const { return m_stuck; }
    /// What was played, with game times and frames.
    std::string summary() const;

    // What the game tells its analytics.
    void screenShown(const std::string& screenName);
    void eventLogged(const std::string& name);

private:
    enum class Kind { Interlude, WaitingRoom, Treatment, StandIn };
    struct Patient {
        bool real = false;
        bool ended = false;
        bool leftWithNext = false;
        std::string nextScene;  // what Next opened
        double startTime = 0, endTime = 0;
        uint64_t startFrame = 0, endFrame = 0;
        int lit = 0;                 // the tool lit at the last frame
        std::string toolsFinished;  // "1 at 34.73 s, 2 at ..."
    };

    Kind classify(const SceneReader& scene) const;
    void enterScene(const SceneReader& scene);
    void waitingRoom(const SceneReader& scene);
    void treatment(const SceneReader& scene);
    void standIn(const SceneReader& scene);
    void tap(const SceneReader& scene, engine::Vec2 at);
    void checkProgress(const SceneReader& scene);
    bool everyPatientTreated() const;
    void checkFinished();

    std::weak_ptr<engine::Node> m_scene;
    std::string m_sceneName;
    Kind m_kind = Kind::Interlude;
    Finger m_finger;
    bool m_tapUpNext = false;
    int m_wait = 0;
    std::optional<TreatmentPlayer> m_treatment;
    bool m_nextTapped = false;
    std::string m_doing;

    std::map<std::string, Patient> m_patients;
    std::map<int, std::string> m_figureScenes;  // waiting-room figure k opens this scene
    int m_figureCount = 0;
    int m_pendingFigure = -1;
    int m_roomVisits = 0;
    std::string m_screen;

    double m_lastProgress = 0;
    float m_lastMark = -1;
    std::optional<std::string> m_stuck;
    bool m_finished = false;
    double m_finishTime = 0;
    uint64_t m_finishFrame = 0;
};

}  // namespace autoplay
