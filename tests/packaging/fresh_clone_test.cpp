// The README's way in, as a new user takes it: the tracked files alone (no build
// folder), `scripts/play` builds the game with its art and runs it; then the game
// installed into a prefix runs with the checkout and its build folder gone. Each
// shows the waiting room exactly as this build does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/hosts/clinic_run.h"
#include "tests/hosts/same_picture.h"

namespace {

namespace fs = std::filesystem;
using host_tests::exitStatus;

using host_tests::slurp;

// The waiting room, reached on the short path a phone without ads takes.
const std::string kHost = " --host interstitial=YES --host banner-height=0";

fs::path screenshotScript(const fs::path& dir, const std::string& name) {
    const fs::path script = dir / (name + ".script");
    std::ofstream(script) << "wait 12\nscreenshot " << (dir / (name + ".png")).string() << "\n";
    return script;
}

TEST(FreshClone, PlayShowsTheArtAndTheInstalledGameRunsWithoutTheBuild) {
    const char* source = std::getenv("MMC_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    if (exitStatus("git -C " + host_tests::quoted(source) + " rev-parse --git-dir >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the source is not a git checkout";
    host_tests::ScratchFolder scratch("mmc_fresh_clone_");
    const fs::path& dir = scratch.path;
    const fs::path clone = dir / "clone", prefix = dir / "prefix";
    fs::create_directories(clone);

    // The tracked files as they stand now (committed or not), nothing else.
    ASSERT_EQ(exitStatus("cd " + host_tests::quoted(source) + " && commit=$(git stash create) && git archive \"${commit:-HEAD}\" | tar -x -C " +
                         host_tests::quoted(clone)),
              0);
    ASSERT_FALSE(fs::exists(clone / "build"));

    const std::string reference = host_tests::quoted(MMC_CLINIC_BINARY) + " --headless" + kHost + " --data-dir " +
                                  host_tests::quoted(dir / "data-reference") + " --script " + host_tests::quoted(screenshotScript(dir, "reference")) +
                                  " 2>" + host_tests::quoted(dir / "reference.err");
    ASSERT_EQ(exitStatus(reference), 0) << slurp(dir / "reference.err");

    // The game's own art, not a build folder's: MMC_ASSET_DIR (set for the tests) would say otherwise.
    const std::string play = "cd " + host_tests::quoted(clone) + " && env -u MMC_ASSET_DIR CMAKE_BUILD_PARALLEL_LEVEL=6 scripts/play --headless" +
                             kHost + " --data-dir " + host_tests::quoted(dir / "data-clone") + " --script " +
                             host_tests::quoted(screenshotScript(dir, "clone")) + " >" + host_tests::quoted(dir / "play.log") + " 2>&1";
    ASSERT_EQ(exitStatus(play), 0) << slurp(dir / "play.log");
    EXPECT_EQ(slurp(dir / "play.log").find("no image named"), std::string::npos) << slurp(dir / "play.log");
    host_tests::expectSamePicture(dir / "clone.png", dir / "reference.png");

    ASSERT_EQ(exitStatus("cmake --install " + host_tests::quoted(clone / "build") + " --prefix " + host_tests::quoted(prefix) + " >" +
                         host_tests::quoted(dir / "install.log") + " 2>&1"),
              0)
        << slurp(dir / "install.log");
    fs::remove_all(clone);
    const std::string installed = "env -u MMC_ASSET_DIR " + host_tests::quoted(prefix / "bin" / "molar-clinic") + " --headless" + kHost +
                                  " --data-dir " + host_tests::quoted(dir / "data-installed") + " --script " +
                                  host_tests::quoted(screenshotScript(dir, "installed")) + " 2>" + host_tests::quoted(dir / "installed.err");
    ASSERT_EQ(exitStatus(installed), 0) << slurp(dir / "installed.err");
    EXPECT_EQ(slurp(dir / "installed.err"), "");
    host_tests::expectSamePicture(dir / "installed.png", dir / "reference.png");
}

}  // namespace
