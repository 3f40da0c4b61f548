// The asset catalogue (search order, broken files, refused names, sound
// extensions, memory files, the index of files outside the folders) and the
// font metrics behind label sizes.
#include <gtest/gtest.h>

#include "engine/assets/asset_catalogue.h"
#include "engine/assets/font_metrics.h"
#include "engine/nodes/label.h"
#include "engine/stage/engine.h"
#include "svc_support.h"

using namespace engine;

namespace {

// The user folder is added before the project folder, and that order is the search order the tests
// rely on. Members are destroyed in reverse, so the catalogue goes before the two folders it
// points to.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        m_cat.addDirectory(m_user.path());
        m_cat.addDirectory(m_project.path());
    }
    svc::TempDir m_user, m_project;
    AssetCatalogue m_cat;
};

TEST_F(Catalogue, UserFolderIsSearchedFirst) {
    svc::writeFile(m_user / "tooth.png", svc::makePng(10, 20));
    svc::writeFile(m_project / "tooth.png", svc::makePng(30, 40));
    svc::writeFile(m_project / "only-project.png", svc::makePng(5, 6));
    // The two files differ in size, so the size check shows which one was really opened and not
    // just which path was reported.
    EXPECT_EQ(m_cat.resolve("tooth.png"), m_user / "tooth.png");
    EXPECT_EQ(m_cat.imageSize("tooth.png"), Size(10, 20));
    EXPECT_EQ(m_cat.resolve("only-project.png"), m_project / "only-project.png");
    EXPECT_EQ(m_cat.imageSize("only-project.png"), Size(5, 6));
    EXPECT_EQ(m_cat.directories().size(), 2u);
}

TEST_F(Catalogue, NamesMayHaveSpacesAndSubfolders) {
    svc::writeFile(m_project / "particle 1.mp3", "ID3");
    svc::writeFile(m_project / "fonts/ARCO for OSX.otf", "font");
    EXPECT_TRUE(m_cat.resolve("particle 1.mp3"));
    EXPECT_TRUE(m_cat.resolve("fonts/ARCO for OSX.otf"));
}

TEST_F(Catalogue, ABrokenUserImageFallsBackToTheNextFolderWithOneWarning) {
    svc::writeFile(m_user / "chair.png", "this is not a PNG at all, just text in a file");
    svc::writeFile(m_project / "chair.png", svc::makePng(64, 32));
    // Capturing starts before the first request, because that is the one expected to warn; the two
    // repeats must stay silent and still give the project's size.
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_cat.imageSize("chair.png"), Size(64, 32));
    EXPECT_EQ(m_cat.imageSize("chair.png"), Size(64, 32));
    EXPECT_EQ(m_cat.imageSize("chair.png"), Size(64, 32));
    const auto err = svc::lines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(err.size(), 1u) << "one warning, however often it is asked";
    // The warning has to give the full path. The bare name would fit both folders and not tell the
    // user which file is broken.
    EXPECT_NE(err[0].find((m_user / "chair.png").string()), std::string::npos) << err[0];
}

TEST_F(Catalogue, TruncatedAndZeroSizedPngsAreUnreadable) {
    auto png = svc::makePng(4, 4);
    // A PNG begins with 8 signature bytes, then 4 for the chunk length, 4 for its type, and then
    // width and height of 4 bytes each. Twenty bytes end just after the width, so the height is
    // missing. The same layout puts the width at offsets 16 to 19.
    svc::writeFile(m_user / "cut.png", std::vector<uint8_t>(png.begin(), png.begin() + 20));
    auto zero = png;
    zero[16] = zero[17] = zero[18] = zero[19] = 0;  // width 0
    svc::writeFile(m_user / "zero.png", zero);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_cat.imageSize("cut.png"));
    EXPECT_FALSE(m_cat.imageSize("zero.png"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no readable image named \"cut.png\""), std::string::npos) << err;
}

TEST_F(Catalogue, AMissingImageGivesOneErrorNamingIt) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_cat.imageSize("p9_nothing.png"));
    // The second request must fail as quietly as a known failure, since a scene may ask for the
    // same picture again and again.
    EXPECT_FALSE(m_cat.imageSize("p9_nothing.png"));
    const auto err = svc::lines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(err.size(), 1u);
    EXPECT_NE(err[0].find("p9_nothing.png"), std::string::npos);
}

TEST_F(Catalogue, NamesThatLeaveTheFoldersAreRefused) {
    svc::writeFile(m_user / "inside/x.png", svc::makePng(1, 1));
    // The file really exists one level above the user folder, so a failed look-up shows a refusal
    // and not just a missing file.
    svc::writeFile(m_user.path().parent_path() / "mmc-svc-outside.png", svc::makePng(2, 2));
    // This name climbs out of the folder and comes back to an existing file inside it. It is
    // refused as well: the step up itself counts, not where the path ends.
    const std::string outside = "../" + m_user.path().filename().string() + "/inside/x.png";
    testing::internal::CaptureStderr();
    for (const std::string& name : {std::string("../mmc-svc-outside.png"), std::string("inside/../../mmc-svc-outside.png"),
                                    outside, std::string("inside/..")}) {
        EXPECT_FALSE(m_cat.resolve(name)) << name;
        EXPECT_FALSE(m_cat.imageSize(name)) << name;
        EXPECT_FALSE(m_cat.loadBytes(name)) << name;
        EXPECT_FALSE(AssetCatalogue::isSafeName(name)) << name;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("refusing"), std::string::npos) << err;
    // This file lies beside the temporary folder, not in it, so the test removes it by hand.
    std::filesystem::remove(m_user.path().parent_path() / "mmc-svc-outside.png");
    // Two dots inside a name are not a step up.
    svc::writeFile(m_user / "dots..png", svc::makePng(3, 3));
    EXPECT_TRUE(m_cat.resolve("dots..png"));
    EXPECT_EQ(m_cat.imageSize("dots..png"), Size(3, 3));
}

TEST_F(Catalogue, AbsolutePathsAreRefusedEvenWhenTheFileExists) {
    // This folder is not added to the catalogue, and the name is the complete path of a file that
    // exists.
    svc::TempDir elsewhere;
    svc::writeFile(elsewhere / "abs.png", svc::makePng(7, 7));
    const std::string absolute = (elsewhere / "abs.png").string();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_cat.resolve(absolute));
    EXPECT_FALSE(m_cat.imageSize(absolute));
    EXPECT_FALSE(m_cat.loadBytes(absolute));
    EXPECT_FALSE(m_cat.resolveSound(absolute));
    EXPECT_FALSE(AssetCatalogue::isSafeName(absolute));
    EXPECT_FALSE(AssetCatalogue::isSafeName(""));
    (void)testing::internal::GetCapturedStderr();
}

TEST_F(Catalogue, SoundNamedMp3AcceptsOggAndWav) {
    svc::writeFile(m_project / "Injection.ogg", "OggS");
    svc::writeFile(m_project / "pop_up_close.wav", "RIFF");
    svc::writeFile(m_project / "both.mp3", "ID3");
    svc::writeFile(m_project / "both.ogg", "OggS");
    EXPECT_EQ(m_cat.resolveSound("Injection.mp3"), m_project / "Injection.ogg");
    EXPECT_EQ(m_cat.resolveSound("pop_up_close.mp3"), m_project / "pop_up_close.wav");
    EXPECT_EQ(m_cat.resolveSound("both.mp3"), m_project / "both.mp3") << "the exact name first";
    // No both.wav exists, so the other extensions are tried in turn; both.mp3 comes before
    // both.ogg.
    EXPECT_EQ(m_cat.resolveSound("both.wav"), m_project / "both.mp3") << "then .mp3, .ogg, .wav";
    EXPECT_FALSE(m_cat.resolveSound("silence.mp3"));
    // A user's sound wins over the project's, whatever its extension.
    svc::writeFile(m_user / "both.ogg", "OggS");
    // The folder order outranks the exact name: the user folder holds only both.ogg, and it still
    // beats the project's both.mp3.
    EXPECT_EQ(m_cat.resolveSound("both.mp3"), m_user / "both.ogg");
}

TEST_F(Catalogue, MemoryFilesComeFirst) {
    svc::writeFile(m_user / "shared.png", svc::makePng(9, 9));
    const auto png = svc::makePng(2, 3);
    // The memory file is 2 by 3 and the one on disk 9 by 9, so the size tells which was used. The
    // second name has the form that particle files give their embedded images.
    m_cat.registerMemoryFile("shared.png", png);
    m_cat.registerMemoryFile("fx.plist#texture.png", png);
    EXPECT_EQ(m_cat.imageSize("shared.png"), Size(2, 3));
    EXPECT_EQ(m_cat.loadBytes("shared.png"), png);
    EXPECT_EQ(m_cat.imageSize("fx.plist#texture.png"), Size(2, 3));
    EXPECT_EQ(m_cat.loadBytes("fx.plist#texture.png"), png);
    EXPECT_FALSE(m_cat.resolve("fx.plist#texture.png")) << "memory files have no path";
}

TEST_F(Catalogue, LoadBytesReadsTheWholeFile) {
    std::string text(100000, 'a');
    // A zero byte near the front would cut the data short if it were handled as a C string at some
    // point; the comparison below covers all 100000 bytes.
    text[5] = '\0';
    svc::writeFile(m_project / "big.bin", text);
    const auto bytes = m_cat.loadBytes("big.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
    // An absent file gives an empty optional, which a caller can tell from a file with no bytes.
    EXPECT_FALSE(m_cat.loadBytes("absent.bin"));
}

TEST_F(Catalogue, IndexedFilesAreFoundAfterTheFoldersWithTheirSizes) {
    // A browser's catalogue: no folders hold the pictures, the host lists them with their sizes.
    svc::writeFile(m_project / "tooth.png", svc::makePng(30, 40));
    // The listed size of 1 by 2 is deliberately not the size on disk, so the check below shows
    // that the folder was asked first.
    m_cat.indexFile("tooth.png", Size{1, 2});
    m_cat.indexFile("particle_star.png", Size{32, 32});
    m_cat.indexFile("tap_item.wav");
    m_cat.indexFile("../outside.png", Size{5, 5});
    EXPECT_EQ(m_cat.imageSize("tooth.png"), Size(30, 40)) << "a file in a folder wins";
    // An indexed file has no folder, so its path is just the listed name.
    EXPECT_EQ(m_cat.resolve("particle_star.png"), std::filesystem::path("particle_star.png"));
    EXPECT_EQ(m_cat.imageSize("particle_star.png"), Size(32, 32));
    // The search through sound extensions covers the index too: tap_item.mp3 is asked for and
    // tap_item.wav is listed.
    EXPECT_EQ(m_cat.resolveSound("tap_item.mp3"), std::filesystem::path("tap_item.wav"));
    EXPECT_FALSE(m_cat.imageSize("tap_item.wav")) << "listed, but not as a picture";
    EXPECT_FALSE(m_cat.resolve("../outside.png")) << "the index refuses what the folders refuse";
    EXPECT_FALSE(m_cat.resolve("missing.png"));
}

TEST_F(Catalogue, FoldersCanBeCleared) {
    svc::writeFile(m_user / "a.png", svc::makePng(1, 1));
    // The file stays on disk; only the list of folders to search is emptied.
    m_cat.clearDirectories();
    EXPECT_FALSE(m_cat.resolve("a.png"));
}

TEST_F(Catalogue, MissingFontFallsBackToAFreeFont) {
    const auto font = m_cat.resolveFont("ARCO for OSX.otf");
    // The fallback needs a font installed on the machine. Without this one the test is skipped,
    // not failed.
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) GTEST_SKIP() << "no DejaVu fonts";
    EXPECT_FALSE(font.empty());
    EXPECT_TRUE(std::filesystem::exists(font));
}

TEST(FontMetrics, MeasuresTextWithARealFont) {
    const std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "no DejaVu fonts";
    const Size one = measureText(font, 40, "Level");
    const Size two = measureText(font, 40, "Level Level");
    const Size big = measureText(font, 80, "Level");
    const Size lines = measureText(font, 40, "Level\nLevel");
    EXPECT_GT(one.width, 40);
    EXPECT_GT(one.height, 40);
    // The second text holds the word twice plus a space, so it must be more than twice as wide.
    EXPECT_GT(two.width, 2 * one.width);
    // Twice the pixel size should give about twice the width. The 15 percent leave room for glyph
    // widths that do not scale exactly.
    EXPECT_NEAR(big.width, 2 * one.width, one.width * 0.15);
    // The width of a text is that of its widest line, and each line adds one line height.
    EXPECT_NEAR(lines.width, one.width, 0.5);
    EXPECT_NEAR(lines.height, 2 * one.height, 0.5);
    EXPECT_EQ(measureText(font, 40, "").width, 0);
    EXPECT_GT(measureText(font, 40, "\xc3\xa9t\xc3\xa9").width, 0) << "UTF-8";
}

TEST(FontMetrics, LabelsMeasureThroughTheEnginesSeamAndAddTheirOutline) {
    // A browser measures with its canvas; the label's own rules (the outline around the text) stay.
    Engine::reset();
    std::string asked;
    // The function keeps a reference to asked, so it must be taken out of the engine before this
    // test returns. An empty function does that further down.
    Engine::current().setTextMeasure([&](const std::string& font, float px, const std::string& text) {
        asked = font + "|" + std::to_string(static_cast<int>(px)) + "|" + text;
        return Size{100, 20};
    });
    auto label = Label::createWithTTF("Level 1", "ARCO for OSX.otf", 30);
    // Creating the label already measures it, with the font name as given and not as a resolved
    // path.
    EXPECT_EQ(asked, "ARCO for OSX.otf|30|Level 1");
    EXPECT_EQ(label->getContentSize(), Size(100, 20));
    label->enableOutline({0, 0, 0, 255}, 3);
    // The outline adds 3 on each side: 100 + 2 * 3 = 106 wide and 20 + 2 * 3 = 26 high. The
    // measuring function knows nothing of it.
    EXPECT_EQ(label->getContentSize(), Size(106, 26));

    Engine::current().setTextMeasure({});
    EXPECT_NE(Label::createWithTTF("Level 1", "ARCO for OSX.otf", 30)->getContentSize(), Size(100, 20))
        << "an empty function brings the built-in measuring back";
    Engine::reset();
}

TEST(FontMetrics, AnUnreadableFontIsEstimatedPerCharacter) {
    const Size s = measureText("/nonexistent/font.ttf", 20, "abcd");
    // Without a font each character counts as 0.55 of the pixel size and each line as 1.2 of it:
    // four characters at 20 are 44 wide and 24 high.
    EXPECT_FLOAT_EQ(s.width, 0.55f * 20 * 4);
    EXPECT_FLOAT_EQ(s.height, 1.2f * 20);
    const Size accents = measureText("/nonexistent/font.ttf", 20, "\xc3\xa9\xc3\xa9");
    // The text is two accented letters of two bytes each. Counted as code points it is 22 wide;
    // counted as bytes it would be 44.
    EXPECT_FLOAT_EQ(accents.width, 0.55f * 20 * 2) << "code points, not bytes";
    const Size two = measureText("/nonexistent/font.ttf", 20, "ab\nabc");
    // The longer line of three characters sets the width, 33, and two lines give a height of 48.
    EXPECT_FLOAT_EQ(two.width, 0.55f * 20 * 3);
    EXPECT_FLOAT_EQ(two.height, 2 * 1.2f * 20);
}

}  // namespace
