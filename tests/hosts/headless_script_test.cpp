// The script language of the headless runner and the simulated host's settings.
#include <gtest/gtest.h>

#include <sstream>

#include "hosts/common/command_line.h"
#include "hosts/common/simulated_host.h"
#include "hosts/headless/script.h"

namespace {

// Calls the script parser, the simulated host and the command-line parser directly, with no engine
// or runner started. Both parsers return a variant holding either the full result or an error, and
// the tests take out the side they expect; std::get throws if it is the other one. The host's set
// works the other way round from a success flag: what it returns is true when the setting was
// refused.
ParsedScript parse(const std::string& text) {
    std::istringstream in(text);
    return parseScript(in);
}

TEST(HeadlessScript, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    const auto parsed = parse(
        "# a launch\n"
        "wait 2.5   # seconds\n"
        "\n"
        "tap 384 512\n"
        "swipe 1 2 3 4 0.5\n"
        "scrub 300 400 20 1\n"
        "key back\n"
        "host banner-height=50\n"
        "screenshot out.png\n"
        "background\n"
        "   foreground\n"
        "dump\n");
    const auto& commands = std::get<std::vector<ScriptCommand>>(parsed);
    ASSERT_EQ(commands.size(), 10u);
    EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::Wait);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[0].numbers, std::vector<float>{2.5f});
    EXPECT_EQ(commands[1].numbers, (std::vector<float>{384, 512}));
    EXPECT_EQ(commands[2].numbers, (std::vector<float>{1, 2, 3, 4, 0.5f}));
    EXPECT_EQ(commands[4].kind, ScriptCommand::Kind::KeyBack);
    // The setting stays one unsplit string in the command.
    EXPECT_EQ(commands[5].text, "banner-height=50");
    EXPECT_EQ(commands[6].text, "out.png");
    EXPECT_EQ(commands[8].kind, ScriptCommand::Kind::Foreground);
    EXPECT_EQ(commands[9].line, 12);
}

TEST(HeadlessScript, BadLinesAreReportedWithTheirNumber) {
    // The first rows hold wrong argument counts, unknown words and unreadable numbers, with 1e999
    // too large for a float. In the last rows, 86401 is one second over 24 h, and the scrub around
    // x = 5 with radius 20 would reach x = -15.
    const char* bad[] = {"tap 1",       "tap 1 2 3", "wait",        "wait -1",   "wait soon", "wait 1e999",
                         "key home",    "key",       "jump 1 2",    "host",      "host banner", "swipe 1 2 3 4",
                         "down 1 two",  "dump now",  "screenshot",
                         // Numbers the game cannot mean: over 24 h, off the screen, a circle leaving it.
                         "wait 1e9", "wait 86401", "swipe 1 2 3 4 3e7", "tap -1 5", "tap 769 5", "down 5 1025",
                         "move 5 -0.5", "swipe 0 0 800 0 1", "scrub 5 500 20 1", "scrub 300 400 -1 1"};
    for (const char* line : bad) {
        // The bad line sits third, behind a good command and a comment, so the reported number
        // must count both.
        const auto parsed = parse("wait 1\n# fine\n" + std::string(line) + "\nwait 1\n");
        const auto* error = std::get_if<ScriptError>(&parsed);
        ASSERT_NE(error, nullptr) << line;
        EXPECT_EQ(error->line, 3) << line;
        EXPECT_FALSE(error->message.empty()) << line;
    }
}

TEST(SimulatedHostAnswers, DefaultsToNothingLoadedAndANoughtBanner) {
    SimulatedHost host;
    auto ask = [&host](const char* method) {
        // Class and signature are the same for every question, so the method name alone picks the
        // answer.
        return host.call({"any/Class", method, "()Ljava/lang/String;", {}});
    };
    EXPECT_EQ(ask("isLoadinterstitialAd").text, "NO");
    EXPECT_EQ(ask("isIconLoaded").text, "NO");
    EXPECT_EQ(ask("bannerHeight").text, "0");
    // A command without an answer is found but has no text, which sets it apart from a missing
    // method, where found is false.
    const engine::HostResult command = host.call({"any/Class", "interstitialAd", "()V", {}});
    EXPECT_TRUE(command.found);
    EXPECT_FALSE(command.text);

    EXPECT_FALSE(host.set("interstitial=YES"));
    EXPECT_FALSE(host.set("icon=YES"));
    // The height is kept as text exactly as written after the equals sign, leading space and unit
    // included.
    EXPECT_FALSE(host.set("banner-height= 12 px"));
    EXPECT_FALSE(host.set("missing=moreApps"));
    EXPECT_EQ(ask("isLoadinterstitialAd").text, "YES");
    EXPECT_EQ(ask("isIconLoaded").text, "YES");
    EXPECT_EQ(ask("bannerHeight").text, " 12 px");
    EXPECT_FALSE(host.call({"any/Class", "moreApps", "()V", {}}).found);

    // A later setting replaces the earlier one.
    EXPECT_FALSE(host.set("interstitial=NO"));
    EXPECT_EQ(ask("isLoadinterstitialAd").text, "NO");
}

TEST(SimulatedHostAnswers, RejectsUnknownSettings) {
    SimulatedHost host;
    // Values are case-sensitive: "YES" is accepted above, "yes" is not.
    for (const char* setting : {"interstitial=yes", "icon=", "colour=red", "banner-height", "missing="})
        EXPECT_TRUE(host.set(setting)) << setting;
}

TEST(HeadlessCommandLine, ReadsEveryOptionAndRejectsTheRest) {
    const auto parsed = parseCommandLine({"--headless", "--script", "-", "--trace", "t.jsonl", "--data-dir", "/d",
                                          "--assets", "/a", "--seed", "7", "--host", "icon=YES", "--host",
                                          "missing=moreApps", "--phone-host", "--speed", "2.5"});
    const auto& options = std::get<CommandLine>(parsed);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.script, "-");
    EXPECT_EQ(options.trace, "t.jsonl");
    EXPECT_EQ(options.dataDir, "/d");
    EXPECT_EQ(options.assets, "/a");
    EXPECT_EQ(options.seed, 7u);
    // A repeated --host adds to the list in the order given instead of replacing the earlier one.
    EXPECT_EQ(options.hostSettings, (std::vector<std::string>{"icon=YES", "missing=moreApps"}));
    EXPECT_TRUE(options.phoneHost);
    EXPECT_EQ(options.speed, 2.5);

    // Covers unknown options, a missing value and values out of range or unreadable. A failure
    // prints only the option's name, so the four --speed cases look alike in the output.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--fast"}, {"--seed", "-3"}, {"--seed", "x"}, {"--script"},
          {"--speed", "0"}, {"--speed", "-1"}, {"--speed", "fast"}, {"--speed", "1000"}, {"--no-overlays"}})
        EXPECT_TRUE(std::holds_alternative<CommandLineError>(parseCommandLine(bad))) << bad[0];
}

}  // namespace
