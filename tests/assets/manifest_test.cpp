// The manifest format: families of names, picked values, defaults and clear errors.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/assetgen/manifest.h"

using assetgen::Entry;
using assetgen::parseManifestText;

// {i} takes the range's number, so the second entry gets seed 2. Values separated by | are dealt
// out by position: the third name takes the third pair, 5,6.
TEST(ManifestFormat, RangesExpandWithTheirNumbersAndPickedValues) {
    const auto e = parseManifestText("dirt_{1..3}.png 60x40 smudge seed={i} at=1,2|3,4|5,6\n", "t");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].name, "dirt_1.png");
    EXPECT_EQ(e[2].name, "dirt_3.png");
    EXPECT_EQ(e[1].str("seed"), "2");
    EXPECT_EQ(e[2].pair("at"), (std::pair<double, double>{5, 6}));
    EXPECT_EQ(e[0].width, 60);
    EXPECT_EQ(e[0].height, 40);
}

// The first range is the outer loop: 1_3, 1_4, 2_3, 2_4. The last entry has i = 2 and j = 4,
// joined to "24".
TEST(ManifestFormat, TwoRangesMakeEveryPair) {
    const auto e = parseManifestText("germ_{1..2}_{3..4}.png 10x10 germ type={i} frame={j}\n", "t");
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[1].name, "germ_1_4.png");
    EXPECT_EQ(e[2].name, "germ_2_3.png");
    EXPECT_EQ(e[3].str("type") + e[3].str("frame"), "24");
}

TEST(ManifestFormat, DefaultsQuotesAndComments) {
    const auto e = parseManifestText(
        "# heading\n@set patient=2 colour=#aabbcc\n\"a b.wav\" tone f=440 # trailing note\nc.png 1x1 dot patient=3\n", "t");
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].name, "a b.wav");
    EXPECT_EQ(e[0].type(), assetgen::AssetType::Sound);
    EXPECT_EQ(e[0].str("patient"), "2");
    EXPECT_DOUBLE_EQ(e[0].colour("colour").b, 0xcc / 255.0);
    EXPECT_EQ(e[1].str("patient"), "3");
    EXPECT_EQ(e[1].line, 4);
}

// Each message must carry the source name passed in, "menus", and a word for the fault. The
// alternatives case gives five values for two names, then two for three; an error about either
// line will do.
TEST(ManifestFormat, BadLinesNameTheirPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"a.png dot\n", "size"},
        {"a.png 0x5 dot\n", "size"},
        {"a.txt 5x5 dot\n", "unknown asset type"},
        {"a_{1..2}.png 5x5 dot at=1|2|3|4|5\nb_{1..3}.png 5x5 dot v=1|2\n", "alternatives"},
        {"\"a.png 5x5 dot\n", "quote"},
        {"a.png 5x5\n", "kind"},
    };
    for (const auto& c : cases) {
        try {
            parseManifestText(c.text, "menus");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& ex) {
            const std::string what = ex.what();
            EXPECT_NE(what.find("menus:"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}
