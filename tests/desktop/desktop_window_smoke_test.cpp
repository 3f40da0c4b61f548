// molar-clinic in its window, run under a virtual X server as a player would
// start it: scripted input kept to (a multiple of) real time, a clean exit, and
// a last frame that is exactly the headless screenshot of the same moment.
// Without a display it says how to run headless instead of starting.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/hosts/same_picture.h"

namespace {

namespace fs = std::filesystem;

int run(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

bool onPath(const std::string& program) { return run("command -v " + program + " >/dev/null 2>&1") == 0; }

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("mmc_window_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string binary() const { return std::string("'") + MMC_CLINIC_BINARY + "'"; }
    fs::path dir;
};

// The player's window answers as a phone without advertising: its frame is the headless
// picture of a host with an interstitial ready and no banner, here in a treatment scene
// (squeezed below a banner, if there were one), reached faster than real time.
TEST_F(DesktopWindowTest, DefaultWindowShowsTheHeadlessPictureOfAPhoneWithoutAds) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    // The loading screen's short path, the waiting room, a drag on the way and patient 2 called in.
    const std::string moves = "wait 11.5\ndown 200 200\nmove 300 300\nup 300 300\ntap 195 545\nwait 9\n";
    std::ofstream(dir / "window.script") << moves;
    std::ofstream(dir / "headless.script") << moves << "screenshot " << (dir / "headless.png").string() << "\n";

    const std::string common = " --seed 7 --assets '" + dir.string() + "'";
    ASSERT_EQ(run(binary() + " --headless --host interstitial=YES --host banner-height=0 --script '" +
                  (dir / "headless.script").string() + "' --data-dir '" + (dir / "data-headless").string() + "'" +
                  common),
              0);
    // A screen large enough that the window opens at the design size, 768 x 1024.
    // (In sanitizer builds the system's graphics libraries keep memory past exit; see leak_checking.cpp.)
    const std::string window = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s '-screen 0 1280x1280x24' " + binary() +
                               " --speed 4 --script '" + (dir / "window.script").string() + "' --data-dir '" +
                               (dir / "data-window").string() + "'" + common + " --trace '" +
                               (dir / "trace.jsonl").string() + "' --last-frame '" + (dir / "window.png").string() +
                               "' 2>'" + (dir / "errors.txt").string() + "'";
    ASSERT_EQ(run(window), 0) << slurp(dir / "errors.txt");
    ASSERT_TRUE(fs::exists(dir / "window.png")) << slurp(dir / "errors.txt");
    host_tests::expectSamePicture(dir / "window.png", dir / "headless.png");
    // Nothing was acted out, but the game still asked for all of it.
    const std::string trace = slurp(dir / "trace.jsonl");
    for (const char* method : {"AppOpenMethod", "interstitialAd", "bannerAdTop"})
        EXPECT_NE(trace.find(std::string("\"method\":\"") + method + "\""), std::string::npos) << method;
}

// A sound device that cannot be opened (as on a machine without a sound card): the sound
// library's own complaints stay unprinted, one line of the game's says it plays silently.
TEST_F(DesktopWindowTest, WithoutASoundDeviceOneLineSaysItPlaysSilently) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    std::ofstream(dir / "short.script") << "wait 0.1\n";
    const fs::path errors = dir / "errors.txt";
    ASSERT_EQ(run("SDL_AUDIODRIVER=alsa AUDIODEV=no_such_sound_device ASAN_OPTIONS=detect_leaks=0 timeout 60 xvfb-run -a " +
                  binary() + " --script '" + (dir / "short.script").string() + "' --data-dir '" +
                  (dir / "data").string() + "' 2>'" + errors.string() + "'"),
              0);
    const std::string message = slurp(errors);
    EXPECT_NE(message.find("playing silently"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

// The program reads the window's settings file at launch and writes it when the window
// closes: a remembered size is the window's size (its last frame is that size), and a
// broken file costs one warning and is replaced by good settings.
TEST_F(DesktopWindowTest, TheSettingsFileIsReadAtLaunchAndWrittenAtTheEnd) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    std::ofstream(dir / "short.script") << "wait 0.1\n";
    const struct {
        const char* file;
        int width, height, warnings;
    } cases[] = {
        {R"({"width": 384, "height": 512, "fullScreen": false, "muted": true})", 384, 512, 0},
        {"{\"width\": 38", 768, 1024, 1},
    };
    for (const auto& c : cases) {
        const fs::path data = dir / "data", settings = data / "window.json", frame = dir / "frame.png";
        fs::remove_all(data);
        fs::create_directories(data);
        std::ofstream(settings) << c.file;
        const fs::path errors = dir / "errors.txt";
        ASSERT_EQ(run("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 60 xvfb-run -a -s '-screen 0 1280x1280x24' " +
                      binary() + " --script '" + (dir / "short.script").string() + "' --data-dir '" + data.string() +
                      "' --last-frame '" + frame.string() + "' 2>'" + errors.string() + "'"),
                  0)
            << c.file;
        const std::string message = slurp(errors);
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), c.warnings) << c.file << ": " << message;
        std::ifstream png(frame, std::ios::binary);
        unsigned char header[24] = {};
        png.read(reinterpret_cast<char*>(header), sizeof header);
        const auto be32 = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
        EXPECT_EQ(be32(16), c.width) << c.file;
        EXPECT_EQ(be32(20), c.height) << c.file;
        const std::string written = slurp(settings);
        EXPECT_NE(written.find("\"width\": " + std::to_string(c.width)), std::string::npos) << written;
        EXPECT_NE(written.find("\"muted\": " + std::string(c.warnings ? "false" : "true")), std::string::npos) << written;
    }
}

TEST_F(DesktopWindowTest, WithoutADisplayItSaysHowToRunHeadless) {
    const fs::path errors = dir / "errors.txt";
    const int status = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 " + binary() +
                           " --data-dir '" + (dir / "data").string() + "' 2>'" + errors.string() + "'");
    EXPECT_EQ(status, 1);
    const std::string message = slurp(errors);
    EXPECT_NE(message.find("--headless"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

}  // namespace
