// Each generated placeholder loads: pictures have their manifest size through the engine's
// catalogue, sounds are sane WAV files found by the game's request names, particle files
// are property lists with every key and an existing texture.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <fstream>
#include <set>
#include <vector>

#include "engine/assets/asset_catalogue.h"
#include "engine/particles/particle_definition.h"
#include "tests/assets/support.h"
#include "tools/assetgen/particles.h"

using namespace asset_tests;
using assetgen::AssetType;

namespace {

// Each test gets a fresh catalogue over the generated directory. The ASSERT in SetUp is fatal, so
// without that directory the test body does not run.
class GeneratedAssets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::is_directory(assetDir())) << "generated assets missing: " << assetDir();
        catalogue.addDirectory(assetDir());
    }
    // The pointers refer to the static vector behind manifest(), which lives until the program
    // ends, so tests may keep them.
    std::vector<const assetgen::Entry*> ofType(AssetType t) const {
        std::vector<const assetgen::Entry*> out;
        for (const auto& e : manifest())
            if (e.type() == t) out.push_back(&e);
        return out;
    }
    engine::AssetCatalogue catalogue;
};

// Little-endian: starts at the highest byte and shifts down, so 44 AC 00 00 (hex) gives 0x0000AC44
// = 44100. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the
// others. The caller must make sure that four bytes exist at `at`.
uint32_t le32(const std::vector<char>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}
uint16_t le16(const std::vector<char>& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

}  // namespace

// Other tests look entries up by name alone, so a second entry of the same name would hide the
// first or be checked against the wrong file.
TEST_F(GeneratedAssets, ManifestNamesAreUnique) {
    std::set<std::string> seen;
    for (const auto& e : manifest()) EXPECT_TRUE(seen.insert(e.name).second) << e.name << " (" << e.file << ":" << e.line << ")";
}

TEST_F(GeneratedAssets, PicturesHaveTheirManifestSize) {
    const auto pictures = ofType(AssetType::Image);
    // Without this an empty manifest would let the loop pass with nothing checked.
    ASSERT_FALSE(pictures.empty());
    for (const auto* e : pictures) {
        const auto size = catalogue.imageSize(e->name);
        ASSERT_TRUE(size.has_value()) << e->name;
        EXPECT_EQ(size->width, e->width) << e->name;
        EXPECT_EQ(size->height, e->height) << e->name;
    }
}

TEST_F(GeneratedAssets, SoundsAreFoundByTheirRequestNameAndAreSaneWav) {
    const auto sounds = ofType(AssetType::Sound);
    ASSERT_FALSE(sounds.empty());
    for (const auto* e : sounds) {
        // The request ends in .mp3 whatever the manifest says, so a "x.wav" entry is asked for as
        // "x.mp3" and has to be found by its stem.
        const std::string request = e->name.substr(0, e->name.rfind('.')) + ".mp3";
        const auto path = catalogue.resolveSound(request);
        ASSERT_TRUE(path.has_value()) << request;
        std::ifstream in(*path, std::ios::binary);
        std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The header fields read below end at byte 43, so this must stay a fatal check ahead of
        // them.
        ASSERT_GE(b.size(), 44u) << e->name;
        EXPECT_EQ(std::string(b.data(), 4), "RIFF") << e->name;
        EXPECT_EQ(std::string(b.data() + 8, 8), "WAVEfmt ") << e->name;
        EXPECT_EQ(le16(b, 20), 1) << e->name << ": PCM";
        EXPECT_EQ(le16(b, 22), 1) << e->name << ": mono";
        EXPECT_EQ(le16(b, 34), 16) << e->name << ": 16-bit";
        const uint32_t rate = le32(b, 24), bytes = le32(b, 40);
        EXPECT_EQ(std::string(b.data() + 36, 4), "data") << e->name;
        // The data chunk has to reach exactly to the end of the file: no chunk after it and no
        // truncated samples.
        EXPECT_EQ(bytes + 44, b.size()) << e->name;
        // Two bytes per mono sample: 44100 bytes at 22050 Hz last 1.0 s. A rate of zero gives
        // infinity or NaN, which fails one of the limits below.
        const double seconds = bytes / 2.0 / rate;
        EXPECT_GT(seconds, 0.03) << e->name;
        EXPECT_LT(seconds, 15.0) << e->name;
        // Not silent.
        int peak = 0;
        // Going back to int16_t restores the sign: 0xFFFF counts as -1, not as 65535. The i + 1
        // bound leaves out an odd last byte.
        for (size_t i = 44; i + 1 < b.size(); i += 2) peak = std::max(peak, std::abs(static_cast<int16_t>(le16(b, i))));
        EXPECT_GT(peak, 1000) << e->name;
    }
}

TEST_F(GeneratedAssets, ParticleFilesArePropertyListsWithEveryKey) {
    std::set<std::string> pictures;
    for (const auto* e : ofType(AssetType::Image)) pictures.insert(e->name);
    const auto particles = ofType(AssetType::Particle);
    ASSERT_FALSE(particles.empty());
    for (const auto* e : particles) {
        const auto path = catalogue.resolve(e->name);
        ASSERT_TRUE(path.has_value()) << e->name;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(path->c_str())) << e->name;
        const auto dict = doc.child("plist").child("dict");
        ASSERT_TRUE(dict) << e->name;
        std::map<std::string, pugi::xml_node> values;
        // A property list's dict holds keys and values as alternating siblings, so the node right
        // after a key is its value. pugixml drops whitespace-only text by default, so line breaks
        // between the tags do not get in the way.
        for (auto key = dict.child("key"); key; key = key.next_sibling("key")) values[key.text().get()] = key.next_sibling();
        for (const auto& key : assetgen::particleKeys()) {
            ASSERT_TRUE(values.count(key)) << e->name << " lacks " << key;
            // The element's name is the value's type in a property list; numbers may be written as
            // real or integer.
            const std::string tag = values[key].name();
            if (key == "textureFileName") EXPECT_EQ(tag, "string");
            else EXPECT_TRUE(tag == "real" || tag == "integer") << e->name << ": " << key << " is <" << tag << ">";
        }
        const std::string texture = values["textureFileName"].text().get();
        EXPECT_TRUE(pictures.count(texture)) << e->name << ": texture " << texture << " is not a placeholder";
        // The engine's own parser reads it without complaint.
        std::ifstream in(*path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error, warning;
        // Comparing the parsed texture name with the one read from the XML above shows that both
        // readings agree.
        const auto def = engine::ParticleDefinition::parse(text, e->name, &error, &warning);
        ASSERT_TRUE(def.has_value()) << error;
        EXPECT_EQ(warning, "") << e->name;
        EXPECT_GT(def->maxParticles, 0) << e->name;
        EXPECT_GT(def->life, 0) << e->name;
        EXPECT_EQ(def->textureFileName, texture) << e->name;
    }
}

// Font entries are only a name here: the kind must be system-font, and the catalogue has to lead
// that name to a file that exists on the machine.
TEST_F(GeneratedAssets, TheFontFallsBackToASystemFont) {
    for (const auto* e : ofType(AssetType::Font)) {
        EXPECT_EQ(e->kind, "system-font") << e->name;
        const auto font = catalogue.resolveFont(e->name);
        EXPECT_TRUE(std::filesystem::is_regular_file(font)) << e->name << " -> " << font;
    }
}
