// A monkey run that dies still names its seed and event, and ends with status 1.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "hosts/monkey/crash_note.h"

namespace {

TEST(MonkeyCrashNoteDeathTest, ACrashOrAnAbortNamesTheSeedAndEvent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto crash = [] {
        monkey::setCrashNote("seed 9, event 42 (tap) in LevelScreen");
        std::raise(SIGSEGV);
    };
    const auto abort = [] {
        monkey::setCrashNote("seed 3, event 7 (drag) in LevelScreen");
        std::abort();
    };
    EXPECT_EXIT(crash(), ::testing::ExitedWithCode(1), "monkey: seed 9, event 42 \\(tap\\) in LevelScreen: crashed");
    EXPECT_EXIT(abort(), ::testing::ExitedWithCode(1), "monkey: seed 3, event 7 \\(drag\\) in LevelScreen: aborted");
}

}  // namespace
