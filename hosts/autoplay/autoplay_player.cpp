#include "hosts/autoplay/autoplay_player.h"

#include <cstdio>

#include "engine/input/event_dispatcher.h"
#include "engine/stage/engine.h"

namespace autoplay {

namespace {

// Retries of a tap or key that changed nothing, in frames.
constexpr int kRetryTap = 60;
constexpr int kRetryKey = 90;
// Each visit of the waiting room seats other patients; this many in a row, none of them
// meeting a patient or ending a treatment, mean the player gets nowhere.
constexpr int kMaxRoomVisits = 16;

std::string gameTime(double t, uint64_t frame) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f s of game time (frame %llu)", t, static_cast<unsigned long long>(frame));
    return text;
}

bool busy(const engine::Node* n) { return n && n->getNumberOfRunningActions() > 0; }

}  // namespace

AutoplayPlayer::Kind AutoplayPlayer::classify(const SceneReader& scene) const {
    if (scene.find(indexed("patientFigures", 0))) return Kind::WaitingRoom;
    if (scene.find(indexed("panelTools", 1))) return Kind::Treatment;
    // A patient's scene that has only its settings panel: the patient is not built yet.
    if (scene.find("settingPanel")) return Kind::StandIn;
    return Kind::Interlude;
}

void AutoplayPlayer::enterScene(const SceneReader& scene) {
    const std::string previous = m_sceneName;
    if (m_nextTapped) {
        Patient& left = m_patients[previous];
        left.leftWithNext = true;
        left.nextScene = scene.sceneName();
        m_nextTapped = false;
    }
    m_sceneName = scene.sceneName();
    m_kind = classify(scene);
    m_finger.reset();
    m_tapUpNext = false;
    m_wait = 0;
    m_treatment.reset();
    if (m_kind == Kind::WaitingRoom) ++m_roomVisits;
    if (m_kind == Kind::Treatment || m_kind == Kind::StandIn) {
        if (m_pendingFigure >= 0) {
            if (!m_figureScenes.count(m_pendingFigure)) m_roomVisits = 0;  // a patient met for the first time
            m_figureScenes[m_pendingFigure] = m_sceneName;
        }
        Patient& p = m_patients[m_sceneName];
        p.real = m_kind == Kind::Treatment;
        // With every patient built, Next goes round them all. A patient met again once
        // every one is treated keeps the record (the run is over); met again before
        // that (noise sent the player elsewhere), the patient is treated anew, as a
        // fresh scene shows no Next until its end.
        if (p.real && !(p.ended && everyPatientTreated())) {
            p = Patient{};
            p.real = true;
            p.startTime = engine::director().time();
            p.startFrame = engine::director().frames();
            m_treatment.emplace(planFor(m_sceneName));
        }
    }
    m_pendingFigure = -1;
}

void AutoplayPlayer::tap(const SceneReader& scene, engine::Vec2 at) {
    if (m_finger.down(scene.scene(), at)) m_tapUpNext = true;
    else m_doing += " (off the screen)";
}

void AutoplayPlayer::waitingRoom(const SceneReader& scene) {
    m_figureCount = 0;
    while (scene.find(indexed("patientFigures", m_figureCount))) ++m_figureCount;
    // The room takes no taps while it pans.
    if (busy(scene.find("roomLayer")) || busy(scene.find("roomBackground"))) {
        m_doing = "waiting for the room to settle";
        return;
    }
    // A patient not met yet first, else one that costs least to visit again.
    int choice = -1, rank = 4;
    for (int k = 0; k < m_figureCount; ++k) {
        const engine::Node* figure = scene.find(indexed("patientFigures", k));
        if (!figure->isVisible()) continue;
        const auto known = m_figureScenes.find(k);
        int r = 0;
        if (known != m_figureScenes.end()) {
            const Patient& p = m_patients[known->second];
            r = !p.real ? 1 : (p.ended ? 3 : 2);
        }
        if (r < rank) {
            choice = k;
            rank = r;
        }
    }
    if (choice < 0) {
        m_doing = "no patient is seated";
        return;
    }
    m_doing = "choosing patient " + std::to_string(choice + 1);
    m_pendingFigure = choice;
    tap(scene, scene.toWorld(scene.placeOf(*scene.find(indexed("patientFigures", choice)), Aim::Drawn)));
    m_wait = kRetryTap;
}

void AutoplayPlayer::treatment(const SceneReader& scene) {
    Patient& p = m_patients[m_sceneName];
    if (!p.ended) {
        m_treatment->frame(scene, m_finger);
        // The lit icon moving on is a tool finished.
        if (p.lit != 0 && m_treatment->litTool() != p.lit) {
            char text[48];
            std::snprintf(text, sizeof text, "%s%d at %.2f s", p.toolsFinished.empty() ? "" : ", ", p.lit,
                          engine::director().time());
            p.toolsFinished += text;
        }
        p.lit = m_treatment->litTool();
        return;
    }
    if (m_finger.isDown()) {
        m_finger.up(scene.scene());
        return;
    }
    // Next works once the well-done popup has flown off.
    const engine::Node* next = scene.find("nextButton");
    if (busy(scene.find("wellDoneLayer")) || !next || isParked(*next)) {
        m_doing = "waiting for the well-done popup";
        return;
    }
    m_doing = "tapping Next";
    tap(scene, scene.toWorld(scene.placeOf(*next, Aim::Drawn)));
    m_nextTapped = true;
    m_wait = kRetryTap;
}

void AutoplayPlayer::standIn(const SceneReader& scene) {
    // Nothing to treat here: back to the waiting room.
    m_doing = "not built yet; going back";
    engine::events().dispatchKey(scene.scene(), engine::KeyCode::Back, true);
    m_wait = kRetryKey;
}

void AutoplayPlayer::frame() {
    if (m_finished || m_stuck) return;
    engine::Director& director = engine::director();
    engine::Scene* running = director.getRunningScene();
    const SceneReader scene(running);
    if (!running || director.isInTransition()) {
        m_finger.reset();
        checkProgress(scene);
        return;
    }
    if (m_scene.expired() || m_scene.lock().get() != running) {
        m_scene = running->weak_from_this();
        enterScene(scene);
        m_lastProgress = director.time();
    }
    checkFinished();
    if (m_finished) return;
    checkProgress(scene);
    if (m_stuck) return;

    if (m_tapUpNext) {
        m_finger.up(running);
        m_tapUpNext = false;
        return;
    }
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    switch (m_kind) {
        case Kind::WaitingRoom: waitingRoom(scene); break;
        case Kind::Treatment: treatment(scene); break;
        case Kind::StandIn: standIn(scene); break;
        case Kind::Interlude: m_doing = "waiting"; break;
    }
}

void AutoplayPlayer::checkProgress(const SceneReader& scene) {
    const double now = engine::director().time();
    float mark = scene.progressBarsSum();
    if (m_treatment && m_kind == Kind::Treatment) mark += m_treatment->progressMark(scene);
    if (mark != m_lastMark) {
        m_lastMark = mark;
        m_lastProgress = now;
    }
    std::string where = m_sceneName.empty() ? scene.sceneName() : m_sceneName;
    std::string what = m_doing;
    if (m_kind == Kind::Treatment && m_treatment && !m_patients[m_sceneName].ended) what = m_treatment->doing();
    if (m_roomVisits > kMaxRoomVisits) {
        m_stuck = "autoplay: stuck in " + where + ": met only " + std::to_string(m_figureScenes.size()) + " of " +
                  std::to_string(m_figureCount) + " patients in " + std::to_string(kMaxRoomVisits) +
                  " visits of the waiting room in a row that met or treated no one, at " + gameTime(now, engine::director().frames());
    } else if (now - m_lastProgress > kPatience) {
        m_stuck = "autoplay: stuck in " + where + " at " + what + ", at " + gameTime(now, engine::director().frames()) +
                  ": nothing moved on for 60 s";
    }
}

bool AutoplayPlayer::everyPatientTreated() const {
    // Every seated figure's patient met, in the waiting room or through Next.
    if (m_figureCount == 0 || static_cast<int>(m_patients.size()) < m_figureCount) return false;
    for (const auto& [name, p] : m_patients)
        if (p.real && !(p.ended && p.leftWithNext)) return false;
    return true;
}

void AutoplayPlayer::checkFinished() {
    // The level loading screen after the last Next is seen through to the patient it opens.
    if (m_kind == Kind::Interlude || !everyPatientTreated()) return;
    m_finished = true;
    m_finishTime = engine::director().time();
    m_finishFrame = engine::director().frames();
}

void AutoplayPlayer::screenShown(const std::string& screenName) { m_screen = screenName; }

void AutoplayPlayer::eventLogged(const std::string& name) {
    // A treatment's end event is its screen name followed by "End".
    if (m_screen.empty() || name != m_screen + "End" || m_kind != Kind::Treatment) return;
    Patient& p = m_patients[m_sceneName];
    p.ended = true;
    m_roomVisits = 0;
    p.endTime = engine::director().time();
    p.endFrame = engine::director().frames();
    m_lastProgress = p.endTime;
}

std::string AutoplayPlayer::summary() const {
    std::string out = "autoplay: done at " + gameTime(m_finishTime, m_finishFrame) + "\n";
    for (const auto& [name, p] : m_patients) {
        if (!p.real) {
            out += "  " + name + ": not built yet, nothing to play\n";
            continue;
        }
        char text[160];
        std::snprintf(text, sizeof text, "  %s: treated in %.2f s of game time (%llu frames), end event at %s", name.c_str(),
                      p.endTime - p.startTime, static_cast<unsigned long long>(p.endFrame - p.startFrame),
                      gameTime(p.endTime, p.endFrame).c_str());
        out += text;
        out += "; Next opened " + p.nextScene + "\n";
        if (!p.toolsFinished.empty()) out += "    tools finished: " + p.toolsFinished + "\n";
    }
    return out;
}

}  // namespace autoplay
