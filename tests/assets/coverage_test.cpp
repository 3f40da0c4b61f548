// Every asset name the game's code uses has a placeholder in the manifest.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "tests/assets/asset_names.h"
#include "tests/assets/support.h"

using namespace asset_tests;

namespace {

// The names go into a set because covered() looks up exact names and scans the rest.
std::set<std::string> manifestNames() {
    std::set<std::string> names;
    for (const auto& e : manifest()) names.insert(e.name);
    return names;
}

}  // namespace

// The scan knows nothing of comments, so "not an asset" is read as a literal too and falls out
// only for lack of an extension. The joined pieces "_1.png" and ".png" fall out by their first
// character. Escapes are not decoded: the backslash before the inner quote stays in the result.
TEST(AssetNames, LiteralsAndFormatsAreFoundInSource) {
    const std::string source = R"src(
        auto a = Sprite::create("p1_bg.png");  // "not an asset"
        play("Tool Entry & Exit 1.mp3"); const char* f = "p1_panel_tool_%d.png";
        auto s = "escaped \" quote.png"; auto n = "readme.txt"; auto piece = base + "_1.png" + ".png";
    )src";
    EXPECT_EQ(assetLiterals(source),
              (std::vector<std::string>{"p1_bg.png", "Tool Entry & Exit 1.mp3", "p1_panel_tool_%d.png", "escaped \\\" quote.png"}));
}

// "p1_panel_tool_%d.png" becomes a pattern with [0-9]+ and meets tool_1, while the p2 format meets
// no name. "a b.png" fails although "a b.wav" exists, since stems are compared only between
// sounds.
TEST(AssetNames, CoverageRules) {
    const std::set<std::string> names = {"p1_panel_tool_1.png", "p1_panel_tool_2.png", "a b.wav", "x.plist", "p1_x.png"};
    struct Case {
        const char* used;
        bool expected;
    };
    const Case cases[] = {
        {"p1_panel_tool_2.png", true}, {"p1_panel_tool_3.png", false}, {"p1_panel_tool_%d.png", true},
        {"p2_panel_tool_%d.png", false}, {"a b.mp3", true},  // a sound request is met by any of its extensions
        {"a b.ogg", true}, {"a c.mp3", false}, {"x.plist", true}, {"p1_%s.png", true}, {"a b.png", false},
    };
    for (const auto& c : cases) EXPECT_EQ(covered(c.used, names), c.expected) << c.used;
}

TEST(AssetCoverage, EveryNameInTheGameCodeIsInTheManifest) {
    const auto gameDir = sourceDir() / "game";
    ASSERT_TRUE(std::filesystem::is_directory(gameDir)) << gameDir;
    const auto names = manifestNames();
    int checked = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(gameDir)) {
        const auto ext = f.path().extension();
        if (!f.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(f.path());
        std::stringstream text;
        text << in.rdbuf();
        // Names in code comments count as used as well. The check below is an EXPECT, so one run
        // lists all the uncovered names.
        for (const auto& used : assetLiterals(text.str())) {
            ++checked;
            EXPECT_TRUE(covered(used, names)) << "\"" << used << "\" (" << f.path().lexically_relative(sourceDir()).string()
                                              << ") has no placeholder in assets/";
        }
    }
    RecordProperty("names_checked", checked);
}
