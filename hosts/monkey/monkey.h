#pragma once
// The monkey: seeded random input for the running game, to find crashes,
// sanitizer reports and soft-locks. Plain, it taps, drags, holds and lifts
// anywhere on the screen, presses the back key, sends the app to the
// background and back, changes the host's answers and waits for varied
// times. Guided, the autoplay plays and the monkey mixes the same kind of
// noise into its play (extra taps near the finger, early lifts, the back
// key, pauses), so that it reaches every patient's later tools. The same seed
// gives the same run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/bridge/analytics.h"
#include "engine/math/geometry.h"
#include "hosts/autoplay/autoplay_player.h"
#include "hosts/autoplay/finger.h"
#include "hosts/monkey/soft_lock_watch.h"

namespace monkey {

struct MonkeyOptions {
    unsigned seed = 0;
    /// How many events to play; plain runs default to 2000, guided ones play until the autoplay is done.
    std::optional<uint64_t> events;
    bool guided = false;
};

/// What the monkey may do to the game beyond touches and keys.
struct Hands {
    std::function<bool()> frame;  // one frame; false once the game has ended
    std::function<void()> background, foreground;
    std::function<void(const std::string&)> host;  // a KEY=VALUE host setting
    std::function<void()> draw;                    // paints the current frame, as the window would
};

class Monkey {
public:
    static constexpr uint64_t kPlainEvents = 2000;

    Monkey(MonkeyOptions options, Hands hands);
    /// Plays the whole run: 0 when nothing went wrong, 1 with a message on standard error.
    int run();
    /// The analytics client the game should talk to while the monkey plays (it listens in).
    std::shared_ptr<engine::Analytics> analytics(std::shared_ptr<engine::Analytics> inner);

private:
    class Tap;
    // One random event of the plain monkey; noise of the guided one.
    void plainEvent();
    void guidedFrame();
    void noise();
    bool closeWhatNoiseOpened();
    // The pieces events are made of.
    void tap(engine::Vec2 at, int finger = 0);
    void drag();
    void hold();
    void back();
    void lifecycle();
    void hostAnswer();
    void wait(int frames);
    bool frame();

    engine::Vec2 anywhere();
    int below(int n);  // uniform in [0, n)
    bool chance(double p);
    void note(const std::string& what);
    bool failed(const std::string& why);

    MonkeyOptions m_options;
    Hands m_hands;
    std::mt19937 m_random;
    uint64_t m_event = 0;
    std::string m_what;
    SoftLockWatch m_watch;
    std::optional<std::string> m_failure;
    std::unique_ptr<autoplay::AutoplayPlayer> m_player;  // guided only
    autoplay::Finger m_noiseFinger;
    int m_pause = 0;  // guided: frames the autoplay sits out
    int m_openFor = 0;  // guided: frames the settings panel or the exit popup has been open
    uint64_t m_noiseEvents = 0;
    std::string m_screen;
};

}  // namespace monkey
