#include "hosts/monkey/monkey.h"

#include <cstdio>
#include <iostream>

#include "engine/input/event_dispatcher.h"
#include "engine/nodes/scene.h"
#include "engine/stage/engine.h"
#include "engine/util/random.h"
#include "hosts/autoplay/analytics_tap.h"
#include "hosts/monkey/crash_note.h"

namespace monkey {

namespace {

constexpr float kWidth = 768.0f;
constexpr float kHeight = 1024.0f;
// Touches of a second finger, beside the one that works a tool.
constexpr int kOtherFinger = 1;
// The back key on the branded loading screen quits the game, which ends a run early.
const char* const kQuittingScreen = "LodingScreen_PortraitQuillbay";
// In guided mode, on average one noise event every this many frames.
constexpr double kNoiseEvery = 150.0;
// Guided, what a stray tap opened (the settings panel, the exit popup) stays open this many
// frames, then the monkey closes it as a child would: the autoplay knows neither.
constexpr int kOpenFrames = 90;
// Guided, a frame is painted this often (plain, after every event): painting is what
// turns a wild scale or position into a renderer fault, and it costs far more than a step.
constexpr uint64_t kPaintEvery = 20;

// Host answers the monkey gives: sensible ones and ones no banner can mean.
const char* const kHostAnswers[] = {
    "interstitial=YES", "interstitial=NO",     "icon=YES",           "icon=NO",
    "banner-height=0",  "banner-height=50",    "banner-height=256",  "banner-height=-5",
    "banner-height=2000", "banner-height=-99999999999", "banner-height=abc", "banner-height= 90px",
};

engine::Scene* runningScene() { return engine::director().getRunningScene(); }

void touch(engine::TouchPhase phase, engine::Vec2 at, int id) {
    engine::Scene* scene = runningScene();
    if (!scene) return;
    // The engine takes view locations, whose origin is the top left.
    engine::events().dispatchTouch(scene, phase, id, {at.x, kHeight - at.y}, kHeight);
}

std::string sceneName() {
    const engine::Scene* scene = runningScene();
    if (!scene) return "";
    return scene->getName().empty() ? std::string(scene->typeName()) : scene->getName();
}

}  // namespace

// Listens to the game's analytics: the running treatment's end event tells the
// watch that it now waits for Next; guided, the autoplay hears everything too.
class Monkey::Tap : public engine::Analytics {
public:
    Tap(std::shared_ptr<engine::Analytics> inner, Monkey& monkey) : m_inner(std::move(inner)), m_monkey(monkey) {}
    void start() override { m_inner->start(); }
    void setCurrentScreen(const std::string& screenName, const std::string& screenClass) override {
        m_inner->setCurrentScreen(screenName, screenClass);
        m_monkey.m_screen = screenName;
    }
    void logEvent(const std::string& name) override {
        m_inner->logEvent(name);
        if (!m_monkey.m_screen.empty() && name == m_monkey.m_screen + "End") m_monkey.m_watch.treatmentEnded();
    }

private:
    std::shared_ptr<engine::Analytics> m_inner;
    Monkey& m_monkey;
};

Monkey::Monkey(MonkeyOptions options, Hands hands)
    : m_options(options), m_hands(std::move(hands)), m_random(options.seed) {
    if (m_options.guided) m_player = std::make_unique<autoplay::AutoplayPlayer>();
}

std::shared_ptr<engine::Analytics> Monkey::analytics(std::shared_ptr<engine::Analytics> inner) {
    if (m_player) inner = std::make_shared<autoplay::AnalyticsTap>(std::move(inner), *m_player);
    return std::make_shared<Tap>(std::move(inner), *this);
}

int Monkey::below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

bool Monkey::chance(double p) { return std::bernoulli_distribution(p)(m_random); }

engine::Vec2 Monkey::anywhere() {
    // Now and then exactly on an edge or a corner, where rounding goes wrong.
    auto along = [&](float size) {
        const int k = below(40);
        if (k == 0) return 0.0f;
        if (k == 1) return size;
        return std::uniform_real_distribution<float>(0.0f, size)(m_random);
    };
    return {along(kWidth), along(kHeight)};
}

void Monkey::note(const std::string& what) {
    m_what = what;
    setCrashNote("seed " + std::to_string(m_options.seed) + ", event " + std::to_string(m_event) + " (" + what +
                 ") in " + sceneName());
}

bool Monkey::failed(const std::string& why) {
    if (!m_failure) m_failure = why;
    return false;
}

bool Monkey::frame() {
    if (m_failure) return false;
    if (!m_hands.frame()) return false;
    const autoplay::SceneReader scene(runningScene());
    if (auto lock = m_watch.check(scene, engine::director().time())) return failed(*lock);
    return true;
}

void Monkey::wait(int frames) {
    for (int i = 0; i < frames && frame(); ++i) {
    }
}

void Monkey::tap(engine::Vec2 at, int finger) {
    touch(engine::TouchPhase::Began, at, finger);
    if (frame()) touch(engine::TouchPhase::Ended, at, finger);
}

void Monkey::drag() {
    const engine::Vec2 from = anywhere(), to = anywhere();
    const int frames = 1 + below(90);
    touch(engine::TouchPhase::Began, from, 0);
    std::normal_distribution<float> jitter(0.0f, 4.0f);
    for (int i = 1; i <= frames; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(frames);
        engine::Vec2 p = from + (to - from) * f + engine::Vec2{jitter(m_random), jitter(m_random)};
        p = autoplay::clampToScreen(p);
        touch(engine::TouchPhase::Moved, p, 0);
        if (!frame()) return;
        // A lift at an odd moment, half-way.
        if (chance(0.005)) {
            touch(engine::TouchPhase::Ended, p, 0);
            return;
        }
    }
    const int end = below(10);
    if (end == 0) return;  // the finger stays down
    touch(engine::TouchPhase::Ended, end == 1 ? anywhere() : to, 0);
}

void Monkey::hold() {
    const engine::Vec2 at = anywhere();
    touch(engine::TouchPhase::Began, at, 0);
    wait(30 + below(370));
    touch(engine::TouchPhase::Ended, at, 0);
}

void Monkey::back() {
    if (sceneName() == kQuittingScreen) return;
    if (engine::Scene* scene = runningScene()) engine::events().dispatchKey(scene, engine::KeyCode::Back, true);
}

void Monkey::lifecycle() {
    m_hands.background();
    // Touches and keys while in the background reach a stopped game.
    if (chance(0.3)) touch(engine::TouchPhase::Began, anywhere(), 0);
    m_hands.foreground();
}

void Monkey::hostAnswer() {
    const int n = static_cast<int>(std::size(kHostAnswers));
    m_hands.host(kHostAnswers[below(n)]);
}

void Monkey::plainEvent() {
    const int k = below(100);
    if (k < 30) {
        note("tap");
        tap(anywhere(), chance(0.05) ? kOtherFinger : 0);
    } else if (k < 55) {
        note("drag");
        drag();
    } else if (k < 61) {
        note("long hold");
        hold();
    } else if (k < 66) {
        note("lift");
        touch(engine::TouchPhase::Ended, anywhere(), 0);
    } else if (k < 70) {
        note("back key");
        back();
    } else if (k < 73) {
        note("background and foreground");
        lifecycle();
    } else if (k < 79) {
        note("host answer");
        hostAnswer();
    } else {
        // Mostly short waits, sometimes long ones: locks must end by themselves.
        const int r = below(50);
        const int frames = r == 0 ? 1800 + below(2400) : r < 5 ? 60 + below(540) : 1 + below(30);
        note("wait " + std::to_string(frames) + " frames");
        wait(frames);
    }
}

void Monkey::noise() {
    ++m_noiseEvents;
    // The back key takes the child out of a treatment, which then starts over: rare, so that
    // every patient still gets finished.
    const int k = below(1000) < 3 ? 100 : below(100);
    if (k < 40) {
        // Another finger taps where the child is working, or anywhere now and then.
        const engine::Node* probe = runningScene() ? autoplay::SceneReader(runningScene()).find("touchProbe") : nullptr;
        engine::Vec2 at = anywhere();
        if (probe && !autoplay::isParked(*probe) && chance(0.8)) {
            std::normal_distribution<float> near(0.0f, 60.0f);
            const engine::Vec2 p = autoplay::SceneReader(runningScene()).toWorld(probe->getPosition());
            at = autoplay::clampToScreen(p + engine::Vec2{near(m_random), near(m_random)});
        }
        note("extra tap");
        tap(at, kOtherFinger);
    } else if (k < 65) {
        note("early lift");
        touch(engine::TouchPhase::Ended, anywhere(), 0);
    } else if (k < 82) {
        m_pause = 12 + below(290);
        note("pause of " + std::to_string(m_pause) + " frames");
    } else if (k < 90) {
        note("background and foreground");
        lifecycle();
    } else if (k < 100) {
        note("host answer");
        hostAnswer();
    } else {
        note("back key");
        back();
    }
}

bool Monkey::closeWhatNoiseOpened() {
    const autoplay::SceneReader scene(runningScene());
    // The settings button shows 254 while its panel is open; the exit popup has a No.
    const engine::Node* settings = scene.find("settingsButton");
    const engine::Node* no = scene.find("Exit_PopUp_Ad_View") ? scene.find("noButton") : nullptr;
    const bool panelOpen = settings && settings->getOpacity() == 254;
    if (!panelOpen && !no) {
        m_openFor = 0;
        return false;
    }
    if (++m_openFor < kOpenFrames) return false;
    const engine::Node* button = no ? no : settings;
    if (button->getNumberOfRunningActions() > 0) return false;
    m_openFor = 0;
    ++m_event;
    ++m_noiseEvents;
    note(no ? "closing the exit popup" : "closing the settings panel");
    tap(scene.toWorld(scene.placeOf(*button, autoplay::Aim::Drawn)), kOtherFinger);
    return true;
}

void Monkey::guidedFrame() {
    if (closeWhatNoiseOpened() || m_failure) return;
    if (chance(1.0 / kNoiseEvery)) {
        ++m_event;
        noise();
        if (m_failure) return;
    }
    ++m_event;
    note("autoplay");
    if (m_pause > 0) --m_pause;
    else m_player->frame();
    if (m_player->stuck()) {
        failed("a patient not finished: " + *m_player->stuck());
        return;
    }
    if (!m_player->finished()) frame();
}

int Monkey::run() {
    engine::random::seed32(m_options.seed);
    const uint64_t limit = m_options.events.value_or(m_player ? UINT64_MAX : kPlainEvents);
    const auto ended = [] { return engine::director().hasEnded(); };
    while (m_event < limit && !m_failure && !ended() && !(m_player && m_player->finished())) {
        if (m_player) {
            guidedFrame();
            if (m_event % kPaintEvery == 0) m_hands.draw();
        } else {
            ++m_event;
            plainEvent();
            m_hands.draw();
        }
    }
    const std::string who = "monkey: seed " + std::to_string(m_options.seed);
    char times[128];
    std::snprintf(times, sizeof times, "%.2f s of game time (%llu frames)", engine::director().time(),
                  static_cast<unsigned long long>(engine::director().frames()));
    if (!m_failure && m_player && ended() && !m_player->finished())
        m_failure = "a patient not finished: the game quit first";
    if (m_failure) {
        std::cerr << who << ", event " << m_event << " (" << m_what << ") in " << sceneName() << " at " << times
                  << ": " << *m_failure << "\n";
        return 1;
    }
    std::cerr << who << ": " << m_event << " events";
    if (m_player) std::cerr << " (" << m_noiseEvents << " of them noise)";
    std::cerr << ", " << times << (ended() ? ", the game quit by itself" : "") << ": nothing went wrong\n";
    if (m_player && m_player->finished()) std::cerr << m_player->summary();
    return 0;
}

}  // namespace monkey
