// Particle systems: parsing definition files (all keys, embedded images,
// missing and broken files, wrong types) and the simulation (emission rate,
// stop, reset, duration, motion, drawing, own random source, no per-frame
// allocation).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/nodes/scene.h"
#include "engine/particles/particle_system.h"
#include "engine/stage/engine.h"
#include "engine/util/random.h"
#include "svc_alloc_counter.h"
#include "svc_support.h"

using namespace engine;

namespace {

// Length of one frame in seconds, used for the expected positions and for calling update without
// the director.
constexpr float kDt = 1.0f / 60.0f;

class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        // The particles' own random source is seeded the same way before each test, so tests with
        // variances give the same numbers on every run.
        ParticleSystem::seedRandom(1234);
        assets().addDirectory(m_dir.path());
        svc::writeFile(m_dir / "dot.png", svc::makePng(8, 8));
        m_scene = Scene::create();
        director().runWithScene(m_scene);
        director().mainLoop();  // the scene runs from here
    }
    void TearDown() override { Engine::reset(); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) director().mainLoop();
    }
    /// A plain gravity-mode emitter: no variances, textured with dot.png.
    static svc::Plist basic(int maxParticles, float life, float rate) {
        // No speed, angle or gravity is set, so these particles stay where they are emitted, and a
        // duration of -1 never ends. Tests change a value by setting its key once more on the
        // returned plist, and count on the later value.
        svc::Plist p;
        p.integer("maxParticles", maxParticles)
            .real("particleLifespan", life)
            .real("emissionRate", rate)
            .real("duration", -1)
            .integer("emitterType", 0)
            .real("startParticleSize", 16)
            .real("finishParticleSize", 16)
            .real("startColorRed", 1).real("startColorGreen", 1).real("startColorBlue", 1).real("startColorAlpha", 1)
            .real("finishColorRed", 1).real("finishColorGreen", 1).real("finishColorBlue", 1).real("finishColorAlpha", 1)
            .string("textureFileName", "dot.png");
        return p;
    }
    ParticleSystem* add(const std::string& file, const std::string& text) {
        svc::writeFile(m_dir / file, text);
        // The scene owns the system. The raw pointer is good until the system is removed, unless
        // the test holds a shared pointer of its own.
        return m_scene->addChild(ParticleSystem::create(file));
    }
    /// Centre of each particle as drawn, in design space.
    std::vector<Vec2> drawnCentres() {
        DrawList list;
        director().render(list);
        std::vector<Vec2> out;
        // A command's transform maps the image's own rectangle to design space, so the centre is
        // the image of half its size: (4, 4) for the 8 by 8 dot.
        for (const auto& c : list.commands) out.push_back(c.transform.apply({c.size.width / 2, c.size.height / 2}));
        return out;
    }

    svc::TempDir m_dir;
    std::shared_ptr<Scene> m_scene;
};

// --- parsing -----------------------------------------------------------------------

TEST_F(Particles, ParsesEveryKey) {
    // Most keys get a value not used by their neighbours, so a value that lands in the wrong field
    // shows up.
    svc::Plist p;
    p.integer("maxParticles", 120).real("duration", 2.5).real("emissionRate", 33)
        .real("particleLifespan", 1.5).real("particleLifespanVariance", 0.25)
        .real("angle", 90).real("angleVariance", 10)
        .real("sourcePositionx", 160).real("sourcePositiony", 240)
        .real("sourcePositionVariancex", 7).real("sourcePositionVariancey", 8)
        .real("startParticleSize", 32).real("startParticleSizeVariance", 4)
        .real("finishParticleSize", 12).real("finishParticleSizeVariance", 2)
        .real("rotationStart", 15).real("rotationStartVariance", 5)
        .real("rotationEnd", 180).real("rotationEndVariance", 20)
        .real("startColorRed", 0.1).real("startColorGreen", 0.2).real("startColorBlue", 0.3).real("startColorAlpha", 0.4)
        .real("startColorVarianceRed", 0.01).real("startColorVarianceGreen", 0.02)
        .real("startColorVarianceBlue", 0.03).real("startColorVarianceAlpha", 0.04)
        .real("finishColorRed", 0.5).real("finishColorGreen", 0.6).real("finishColorBlue", 0.7).real("finishColorAlpha", 0.8)
        .real("finishColorVarianceRed", 0.05).real("finishColorVarianceGreen", 0.06)
        .real("finishColorVarianceBlue", 0.07).real("finishColorVarianceAlpha", 0.08)
        .integer("blendFuncSource", 770).integer("blendFuncDestination", 1)
        .integer("emitterType", 1)
        .real("gravityx", -3).real("gravityy", -9.5)
        .real("speed", 150).real("speedVariance", 30)
        .real("radialAcceleration", -40).real("radialAccelVariance", 4)
        .real("tangentialAcceleration", 25).real("tangentialAccelVariance", 2.5)
        .raw("rotationIsDir", "<true/>")
        .real("maxRadius", 200).real("maxRadiusVariance", 20)
        .real("minRadius", 10).real("minRadiusVariance", 1)
        .real("rotatePerSecond", 45).real("rotatePerSecondVariance", 9)
        .integer("positionType", 2)
        .integer("yCoordFlipped", -1)
        .string("configName", "editor setting, not ours")
        .string("textureFileName", "dot.png")
        .string("textureImageData", "AAAA");
    std::string error, warning;
    // Parsing works on text alone and touches no file. The error and warning outputs are optional;
    // other tests pass null or leave the warning out.
    const auto def = ParticleDefinition::parse(p.text(), "every.plist", &error, &warning);
    ASSERT_TRUE(def) << error;
    // configName is a key the engine has no use for, and it must be passed over without a warning.
    EXPECT_EQ(warning, "");
    const ParticleDefinition& d = *def;
    EXPECT_EQ(d.maxParticles, 120);
    EXPECT_FLOAT_EQ(d.duration, 2.5f);
    EXPECT_FLOAT_EQ(d.emissionRate, 33);
    EXPECT_FLOAT_EQ(d.life, 1.5f);
    EXPECT_FLOAT_EQ(d.lifeVariance, 0.25f);
    EXPECT_FLOAT_EQ(d.angle, 90);
    EXPECT_FLOAT_EQ(d.angleVariance, 10);
    EXPECT_EQ(d.sourcePosition, Vec2(160, 240));
    EXPECT_EQ(d.sourcePositionVariance, Vec2(7, 8));
    EXPECT_FLOAT_EQ(d.startSize, 32);
    EXPECT_FLOAT_EQ(d.startSizeVariance, 4);
    EXPECT_FLOAT_EQ(d.endSize, 12);
    EXPECT_FLOAT_EQ(d.endSizeVariance, 2);
    EXPECT_FLOAT_EQ(d.rotationStart, 15);
    EXPECT_FLOAT_EQ(d.rotationStartVariance, 5);
    EXPECT_FLOAT_EQ(d.rotationEnd, 180);
    EXPECT_FLOAT_EQ(d.rotationEndVariance, 20);
    EXPECT_EQ(d.startColor, (Color4F{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(d.startColorVariance, (Color4F{0.01f, 0.02f, 0.03f, 0.04f}));
    EXPECT_EQ(d.endColor, (Color4F{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(d.endColorVariance, (Color4F{0.05f, 0.06f, 0.07f, 0.08f}));
    // 770 is 0x302, the GL value for source alpha, and 1 is the GL value for one.
    EXPECT_EQ(d.blend, (BlendFunc{BlendFactor::SrcAlpha, BlendFactor::One}));
    EXPECT_EQ(d.mode, EmitterMode::Radius);
    EXPECT_EQ(d.gravity, Vec2(-3, -9.5f));
    EXPECT_FLOAT_EQ(d.speed, 150);
    EXPECT_FLOAT_EQ(d.speedVariance, 30);
    EXPECT_FLOAT_EQ(d.radialAccel, -40);
    EXPECT_FLOAT_EQ(d.radialAccelVariance, 4);
    EXPECT_FLOAT_EQ(d.tangentialAccel, 25);
    EXPECT_FLOAT_EQ(d.tangentialAccelVariance, 2.5f);
    EXPECT_TRUE(d.rotationIsDir);
    // The radius keys change their names on the way in: maxRadius is where a particle starts and
    // minRadius where it ends.
    EXPECT_FLOAT_EQ(d.startRadius, 200);
    EXPECT_FLOAT_EQ(d.startRadiusVariance, 20);
    EXPECT_FLOAT_EQ(d.endRadius, 10);
    EXPECT_FLOAT_EQ(d.endRadiusVariance, 1);
    EXPECT_FLOAT_EQ(d.rotatePerSecond, 45);
    EXPECT_FLOAT_EQ(d.rotatePerSecondVariance, 9);
    EXPECT_EQ(d.positionType, ParticlePositionType::Grouped);
    EXPECT_FLOAT_EQ(d.yCoordFlipped, -1);
    EXPECT_EQ(d.textureFileName, "dot.png");
    // The embedded image stays as text here; it is decoded when a system is created.
    EXPECT_EQ(d.textureImageData, "AAAA");
}

TEST_F(Particles, AllBlendFactorsReadFromTheirGlValues) {
    const std::pair<int, BlendFactor> table[] = {
        {0, BlendFactor::Zero}, {1, BlendFactor::One},
        {0x300, BlendFactor::SrcColor}, {0x301, BlendFactor::OneMinusSrcColor},
        {0x302, BlendFactor::SrcAlpha}, {0x303, BlendFactor::OneMinusSrcAlpha},
        {0x304, BlendFactor::DstAlpha}, {0x305, BlendFactor::OneMinusDstAlpha},
        {0x306, BlendFactor::DstColor}, {0x307, BlendFactor::OneMinusDstColor},
    };
    for (const auto& [gl, factor] : table) {
        svc::Plist p;
        // Each value is used for source and destination at once, so both fields are checked
        // against the whole table.
        p.integer("blendFuncSource", gl).integer("blendFuncDestination", gl);
        const auto def = ParticleDefinition::parse(p.text(), "b.plist", nullptr);
        ASSERT_TRUE(def);
        EXPECT_EQ(def->blend.src, factor) << gl;
        EXPECT_EQ(def->blend.dst, factor) << gl;
    }
}

TEST_F(Particles, EmissionRateDefaultsToMaxParticlesOverLife) {
    svc::Plist p;
    p.integer("maxParticles", 50).real("particleLifespan", 2);
    const auto def = ParticleDefinition::parse(p.text(), "r.plist", nullptr);
    ASSERT_TRUE(def);
    // With no emissionRate in the file, the rate is the one that keeps the pool full: 50 particles
    // over 2 seconds are 25 per second.
    EXPECT_FLOAT_EQ(def->emissionRate, 25);
    EXPECT_FLOAT_EQ(def->duration, ParticleDefinition::kForever);  // absent: for ever
    EXPECT_EQ(def->blend, BlendFunc::normal());                     // absent: normal blending
}

TEST_F(Particles, WrongTypesAreSkippedWithOneWarning) {
    // A value of the wrong type costs only its own key. The field keeps its default, the key is
    // named in the warning, and parsing goes on to the next.
    svc::Plist p;
    p.string("maxParticles", "25")           // a number in a string is still a number
        .string("angle", "straight up")     // not a number
        .raw("speed", "<dict><key>x</key><real>1</real></dict>")
        .integer("textureFileName", 3)      // a number where a name belongs
        .integer("emitterType", 7)          // no such emitter
        .integer("blendFuncSource", 12345)  // no such factor
        .raw("rotationIsDir", "<false/>")
        .real("particleLifespan", 1);
    std::string error, warning;
    const auto def = ParticleDefinition::parse(p.text(), "typed.plist", &error, &warning);
    ASSERT_TRUE(def) << error;
    EXPECT_EQ(def->maxParticles, 25);
    EXPECT_FLOAT_EQ(def->angle, 0);
    EXPECT_FLOAT_EQ(def->speed, 0);
    EXPECT_EQ(def->textureFileName, "");
    EXPECT_EQ(def->mode, EmitterMode::Gravity);
    EXPECT_EQ(def->blend.src, BlendFunc::normal().src);
    EXPECT_FALSE(def->rotationIsDir);
    EXPECT_NE(warning.find("typed.plist"), std::string::npos) << warning;
    for (const char* key : {"angle", "speed", "textureFileName", "emitterType", "blendFuncSource"})
        EXPECT_NE(warning.find(key), std::string::npos) << key << " in: " << warning;
    // The number written as a string was accepted, so its key must not be named among the faulty
    // ones.
    EXPECT_EQ(warning.find("maxParticles"), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line";

    testing::internal::CaptureStderr();
    // Loading the same text through a file takes it through the whole system, which has to print
    // the warning to stderr itself.
    auto* ps = add("typed.plist", p.text());
    const auto err = svc::lines(testing::internal::GetCapturedStderr());
    ASSERT_FALSE(err.empty());
    EXPECT_NE(err[0].find("typed.plist"), std::string::npos);
    EXPECT_EQ(ps->getTotalParticles(), 25);
}

TEST_F(Particles, TooManyParticlesAreCapped) {
    svc::Plist p;
    p.integer("maxParticles", 5000000).real("particleLifespan", 1);
    std::string warning;
    const auto def = ParticleDefinition::parse(p.text(), "huge.plist", nullptr, &warning);
    ASSERT_TRUE(def);
    // The cap bounds how large a pool a file can ask for. The rest of the definition is kept and
    // the warning names the key.
    EXPECT_LE(def->maxParticles, 10000);
    EXPECT_NE(warning.find("maxParticles"), std::string::npos);
}

// Numbers no effect can mean would overflow the emitter or its conversions to integers.
TEST_F(Particles, NumbersOutOfRangeAreReportedAndTheDefaultKept) {
    // Each number here fits the type its key expects but lies outside the range allowed for it.
    // The angle and the lifespan are ordinary values and must survive beside them.
    svc::Plist p;
    p.real("blendFuncSource", 1e300)
        .real("blendFuncDestination", -1)
        .real("speed", 1e30)
        .real("startParticleSize", -2e6)
        .real("positionType", 1e300)
        .integer("maxParticles", -5)
        .real("angle", 45)
        .real("particleLifespan", 1);
    std::string error, warning;
    const auto def = ParticleDefinition::parse(p.text(), "wild.plist", &error, &warning);
    ASSERT_TRUE(def) << error;
    // A default-made definition supplies the expected values, so the test keeps holding when a
    // default is changed.
    const ParticleDefinition defaults;
    EXPECT_EQ(def->blend.src, defaults.blend.src);
    EXPECT_EQ(def->blend.dst, defaults.blend.dst);
    EXPECT_FLOAT_EQ(def->speed, defaults.speed);
    EXPECT_FLOAT_EQ(def->startSize, defaults.startSize);
    EXPECT_EQ(def->positionType, defaults.positionType);
    // A negative count comes out as 0, which is an empty pool.
    EXPECT_EQ(def->maxParticles, 0);
    EXPECT_FLOAT_EQ(def->angle, 45);
    for (const char* key :
         {"blendFuncSource", "blendFuncDestination", "speed", "startParticleSize", "positionType", "maxParticles"})
        EXPECT_NE(warning.find(key), std::string::npos) << key << " in: " << warning;
    EXPECT_EQ(warning.find("angle"), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line";
}

TEST_F(Particles, MissingFileGivesOneErrorAndAnEmptySystem) {
    testing::internal::CaptureStderr();
    auto ps = ParticleSystem::create("no such effect.plist");
    const auto err = svc::lines(testing::internal::GetCapturedStderr());
    // A failed load still gives a system, so callers can add, move, start and stop it without
    // checking for null.
    ASSERT_NE(ps, nullptr);
    ASSERT_EQ(err.size(), 1u);
    EXPECT_NE(err[0].find("no such effect.plist"), std::string::npos) << err[0];
    EXPECT_TRUE(ps->isEmpty());
    EXPECT_FALSE(ps->isActive());
    m_scene->addChild(ps);
    // A reset must not wake an empty system: after 30 frames there are still no particles.
    ps->resetSystem();
    ps->setPosition(10, 10);
    frames(30);
    ps->stopSystem();
    frames(2);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_TRUE(drawnCentres().empty());
}

TEST_F(Particles, MalformedFilesGiveOneErrorAndAnEmptySystem) {
    const std::string good = basic(10, 1, 10).text();
    // The cases range from text that is cut off to files that are no plist at all. The last three
    // are well-formed XML in which keys and values do not pair up.
    const std::pair<const char*, std::string> cases[] = {
        {"truncated.plist", good.substr(0, good.size() / 2)},
        {"not-xml.plist", std::string("\x89PNG\r\n\x1a\n binary junk \x01\x02", 24)},
        {"empty.plist", ""},
        {"html.plist", "<html><body>hello</body></html>"},
        {"no-value.plist", "<plist><dict><key>angle</key><key>speed</key><real>1</real></dict></plist>"},
        {"last-key-alone.plist", "<plist><dict><key>angle</key></dict></plist>"},
        {"stray.plist", "<plist><dict><real>1</real></dict></plist>"},
    };
    for (const auto& [name, text] : cases) {
        testing::internal::CaptureStderr();
        auto* ps = add(name, text);
        // The capture covers loading alone, so the single line has to come from there and not from
        // the frames that follow.
        const auto err = svc::lines(testing::internal::GetCapturedStderr());
        ASSERT_EQ(err.size(), 1u) << name;
        EXPECT_NE(err[0].find(name), std::string::npos) << err[0];
        EXPECT_TRUE(ps->isEmpty()) << name;
        frames(3);
        EXPECT_EQ(ps->getParticleCount(), 0) << name;
    }
    // The line number of the fault is given for XML that does not parse.
    testing::internal::CaptureStderr();
    // The closing tag that does not match stands on the fourth line, after those of plist, dict
    // and key.
    add("broken-line.plist", "<plist>\n<dict>\n<key>angle</key>\n<real>1</rea>\n</dict></plist>");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 4"), std::string::npos) << err;
}

// --- textures ------------------------------------------------------------------------

TEST_F(Particles, TextureFileNameIsFoundThroughTheCatalogue) {
    auto* ps = add("plain.plist", basic(5, 1, 5).text());
    EXPECT_EQ(ps->getTexture(), "dot.png");
    EXPECT_EQ(ps->getTextureSize(), Size(8, 8));
}

TEST_F(Particles, EmbeddedGzipImageIsDecodedAndRegistered) {
    const auto png = svc::makePng(4, 6, 255, 0, 0, 255);
    // The same image is packed once as gzip and once as zlib. The file does not say which, so the
    // loader has to tell from the data.
    for (bool gzip : {true, false}) {
        const std::string file = gzip ? "gz.plist" : "zlib.plist";
        auto p = basic(5, 1, 5);
        // basic() names dot.png, which is on disk and would be used first. The new name exists
        // nowhere, so the embedded image is needed.
        p.string("textureFileName", "not-on-disk.png").string("textureImageData", svc::base64(svc::deflateBytes(png, gzip)));
        testing::internal::CaptureStderr();
        auto* ps = add(file, p.text());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // The decoded image becomes a memory file called after the plist and the texture, so two
        // effects that use the same texture name do not share one entry.
        EXPECT_EQ(ps->getTexture(), file + "#not-on-disk.png");
        EXPECT_EQ(ps->getTextureSize(), Size(4, 6));
        const auto bytes = assets().loadBytes(ps->getTexture());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, png);
    }
}

TEST_F(Particles, EmbeddedImageWithoutAFileNameGetsOne) {
    svc::Plist p;
    p.integer("maxParticles", 3).real("particleLifespan", 1)
        .string("textureImageData", svc::base64(svc::deflateBytes(svc::makePng(2, 2))));
    auto* ps = add("anon.plist", p.text());
    // With no name in the file, texture.png takes its place after the plist's name.
    EXPECT_EQ(ps->getTexture(), "anon.plist#texture.png");
    EXPECT_EQ(ps->getTextureSize(), Size(2, 2));
}

TEST_F(Particles, AFileOnDiskWinsOverTheEmbeddedImage) {
    auto p = basic(5, 1, 5);
    // basic() already names dot.png at 8 by 8. The embedded image is 3 by 3, so the size shows
    // which was taken.
    p.string("textureImageData", svc::base64(svc::deflateBytes(svc::makePng(3, 3))));
    auto* ps = add("both.plist", p.text());
    EXPECT_EQ(ps->getTexture(), "dot.png");
    EXPECT_EQ(ps->getTextureSize(), Size(8, 8));
}

TEST_F(Particles, BrokenEmbeddedImageGivesOneErrorAndDrawsNothing) {
    // Each case fails at a later step: the first is no base64, the second has a gzip header
    // followed by bytes that do not unpack, and the third unpacks to something that is not a PNG.
    const std::pair<const char*, std::string> cases[] = {
        {"bad-base64.plist", "!!!! not base64 ????"},
        {"bad-gzip.plist", svc::base64({0x1f, 0x8b, 8, 0, 1, 2, 3, 4, 5, 6, 7})},
        {"not-png.plist", svc::base64(svc::deflateBytes({'G', 'I', 'F', '8', '9', 'a'}))},
    };
    for (const auto& [name, data] : cases) {
        auto p = basic(5, 1, 50);
        // The named file is missing too, so neither way gives a texture, yet only one error may
        // appear.
        p.string("textureFileName", "missing.png").string("textureImageData", data);
        testing::internal::CaptureStderr();
        auto* ps = add(name, p.text());
        const auto err = svc::lines(testing::internal::GetCapturedStderr());
        ASSERT_EQ(err.size(), 1u) << name;
        EXPECT_NE(err[0].find(name), std::string::npos) << err[0];
        // Ten frames at 50 per second ask for about 8 particles and the pool holds 5, so there is
        // something alive that could be drawn.
        frames(10);
        EXPECT_GT(ps->getParticleCount(), 0) << "it still simulates";
        EXPECT_TRUE(drawnCentres().empty()) << name;
        // The system is taken out so that the next case draws and checks only its own.
        ps->removeFromParent();
    }
}

TEST_F(Particles, MissingTextureIsNamedInOneError) {
    auto p = basic(5, 1, 50);
    p.string("textureFileName", "nowhere.png");
    testing::internal::CaptureStderr();
    add("lost.plist", p.text());
    const auto err = svc::lines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(err.size(), 1u);
    EXPECT_NE(err[0].find("nowhere.png"), std::string::npos) << err[0];
    // The message needs both names: the picture that is missing and the effect that asks for it.
    EXPECT_NE(err[0].find("lost.plist"), std::string::npos) << err[0];
}

// --- simulation ----------------------------------------------------------------------

TEST_F(Particles, CountGrowsWithTheEmissionRateUpToTheMaximum) {
    // A life of 100 seconds means that no particle dies during the test, so the count shows
    // emission alone.
    auto* ps = add("grow.plist", basic(50, 100, 10).text());
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0);
    frames(60);  // 1 s at 10 per second
    // The tolerance of 1 is for the fraction of a particle that may be due at the moment of
    // counting.
    EXPECT_NEAR(ps->getParticleCount(), 10, 1);
    frames(120);  // 3 s
    EXPECT_NEAR(ps->getParticleCount(), 30, 1);
    // By now 60 particles would be due, but the pool ends at 50 and emission waits without the
    // system becoming inactive.
    frames(180);  // 6 s: capped at 50
    EXPECT_EQ(ps->getParticleCount(), 50);
    frames(60);
    EXPECT_EQ(ps->getParticleCount(), 50);
    EXPECT_TRUE(ps->isActive());
}

TEST_F(Particles, SteadyStateIsRateTimesLife) {
    // At 60 per second and half a second of life, 30 are alive at once, far below the pool's 500.
    // The 120 frames span four lifetimes, so deaths have long balanced births.
    auto* ps = add("steady.plist", basic(500, 0.5f, 60).text());
    frames(120);
    EXPECT_NEAR(ps->getParticleCount(), 30, 1);
}

TEST_F(Particles, StopLetsLiveParticlesFinish) {
    auto* ps = add("stop.plist", basic(100, 1.0f, 30).text());
    frames(30);
    const int alive = ps->getParticleCount();
    ASSERT_GT(alive, 10);
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), alive) << "stopping removes nothing";
    int last = alive;
    // The youngest particle was born at the stop and lives 60 frames, so 70 are enough for the
    // last one to go.
    for (int i = 0; i < 70; ++i) {
        frames(1);
        EXPECT_LE(ps->getParticleCount(), last) << "no new particles after stop";
        last = ps->getParticleCount();
    }
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_FALSE(ps->isActive());
}

TEST_F(Particles, ResetRestartsEmissionAndClearsLiveParticles) {
    auto* ps = add("reset.plist", basic(100, 10, 30).text());
    frames(30);
    ASSERT_GT(ps->getParticleCount(), 10);
    ps->stopSystem();
    frames(10);
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0);
    frames(60);
    // One second at 30 per second gives 30. The earlier particles live 10 seconds, so had the
    // reset left them in place the count would be about 45.
    EXPECT_NEAR(ps->getParticleCount(), 30, 1);
}

TEST_F(Particles, DurationEndsEmission) {
    auto p = basic(100, 1, 60);
    p.real("duration", 0.5);
    auto* ps = add("burst.plist", p.text());
    // Half a second is 30 frames: the system is still active after 29, and three more take it past
    // the end. By then it has emitted 60 * 0.5 = 30 particles.
    frames(29);
    EXPECT_TRUE(ps->isActive());
    frames(3);
    EXPECT_FALSE(ps->isActive()) << "stopped after 0.5 s";
    EXPECT_NEAR(ps->getParticleCount(), 30, 2);
    frames(70);
    EXPECT_EQ(ps->getParticleCount(), 0);
    // The reset also sets the elapsed time back; otherwise emission would end again at once.
    ps->resetSystem();
    frames(10);
    EXPECT_TRUE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0) << "a reset runs the duration again";
}

TEST_F(Particles, WaitsForItsSceneAndPausesWithTheEngine) {
    svc::writeFile(m_dir / "wait.plist", basic(100, 100, 60).text());
    auto other = Scene::create();
    auto* ps = other->addChild(ParticleSystem::create("wait.plist"));
    // The other scene only exists so far, and frames of the running scene must not advance a
    // system in it.
    frames(30);
    EXPECT_EQ(ps->getParticleCount(), 0) << "its scene is not running";
    director().replaceScene(other);
    // At 60 per second each frame adds one particle, so 31 frames give about 30 even if one of
    // them goes to the change of scene.
    frames(31);
    const int running = ps->getParticleCount();
    EXPECT_NEAR(running, 30, 1);
    director().pause();
    // The main loop still runs while the director is paused, but the particles must neither age
    // nor increase.
    frames(30);
    EXPECT_EQ(ps->getParticleCount(), running);
    director().resume();
    frames(30);
    EXPECT_GT(ps->getParticleCount(), running);
}

TEST_F(Particles, RemovedAndAddedAgainItStillSimulates) {
    auto* ps = add("again.plist", basic(100, 100, 60).text());
    // The scene's pointer goes away with removeFromParent. Without this second owner ps would be
    // left pointing to a destroyed system.
    auto held = std::static_pointer_cast<ParticleSystem>(ps->shared_from_this());
    frames(10);
    ps->removeFromParent();  // clean-up drops its timer
    m_scene->addChild(held);
    const int before = ps->getParticleCount();
    frames(10);
    // Coming back into a running scene has to set the timer up again; ten frames then add about
    // ten particles.
    EXPECT_GT(ps->getParticleCount(), before);
}

TEST_F(Particles, GravityModeMotion) {
    ParticleDefinition d;
    // The high rate makes the single particle appear in the first frame, and its life of 100
    // seconds keeps it there, so index 0 is the same particle throughout.
    d.maxParticles = 1;
    d.life = 100;
    d.emissionRate = 1000;
    d.speed = 100;
    d.angle = 0;
    d.gravity = {0, -10};
    auto* ps = m_scene->addChild(ParticleSystem::createWithDefinition(d));
    const int n = 60;
    frames(n);
    ASSERT_EQ(ps->getParticleCount(), 1);
    const auto& p = ps->particle(0);
    // Velocity first, then position, each frame (semi-implicit Euler).
    EXPECT_NEAR(p.pos.x, 100.0f * n * kDt, 1e-2);
    // After n steps the fall is g * dt * dt * n * (n + 1) / 2: for 60 frames, -10 * 1830 / 3600 =
    // -5.083. Moving before changing the velocity would give n * (n - 1) / 2 and -4.917, well
    // outside the tolerance.
    EXPECT_NEAR(p.pos.y, -10.0f * kDt * kDt * n * (n + 1) / 2, 1e-3);
    EXPECT_NEAR(p.dir.y, -10.0f * n * kDt, 1e-3);
}

TEST_F(Particles, RadialAndTangentialAcceleration) {
    ParticleDefinition d;
    d.maxParticles = 1;
    d.life = 100;
    d.emissionRate = 1000;
    d.sourcePositionVariance = {0, 0};
    d.speed = 0;
    d.radialAccel = 50;
    // The particle sits on the emitter with speed 0, so the direction away from the emitter has
    // length zero and must not be divided by.
    auto* ps = m_scene->addChild(ParticleSystem::createWithDefinition(d));
    frames(2);
    // At the emitter (pos 0) there is no radial direction: the particle stays.
    EXPECT_EQ(ps->particle(0).pos, Vec2(0, 0));

    // Tangential acceleration also needs a direction away from the emitter, so this time the
    // particle gets a speed that takes it to the right first.
    d.speed = 10;
    d.angle = 0;
    d.radialAccel = 0;
    d.tangentialAccel = 60;
    // A new definition starts the pool over. The one slot holds a particle with 100 seconds to
    // live, which would otherwise keep its old speed of 0.
    ps->setDefinition(d);
    frames(30);
    const auto& p = ps->particle(0);
    EXPECT_GT(p.pos.x, 0);
    EXPECT_GT(p.pos.y, 0) << "tangential acceleration turns counter-clockwise";
}

TEST_F(Particles, RadiusModeMovesFromMaxToMinRadius) {
    ParticleDefinition d;
    d.mode = EmitterMode::Radius;
    d.maxParticles = 1;
    d.life = 1;
    d.emissionRate = 1000;
    d.angle = 0;
    d.startRadius = 100;
    d.endRadius = 0;
    d.rotatePerSecond = 90;
    auto* ps = m_scene->addChild(ParticleSystem::createWithDefinition(d));
    // Thirty frames are half of the one-second life, so the radius has gone from 100 to 50 and the
    // turn of 90 degrees per second has reached 45.
    frames(30);
    ASSERT_EQ(ps->getParticleCount(), 1);
    const auto& p = ps->particle(0);
    EXPECT_NEAR(p.radius, 50, 0.5);
    // The definition gives angles in degrees, the live particle holds radians.
    EXPECT_NEAR(p.angle, 45 * 3.14159265f / 180, 1e-3);
    // The position is the negated cosine and sine times the radius, so at 45 degrees and radius 50
    // the particle is near (-35.4, -35.4), on the far side of the emitter from its angle.
    EXPECT_NEAR(p.pos.x, -std::cos(p.angle) * p.radius, 1e-3);
    EXPECT_NEAR(p.pos.y, -std::sin(p.angle) * p.radius, 1e-3);
}

TEST_F(Particles, SizeColourAndSpinChangeOverLife) {
    ParticleDefinition d;
    d.maxParticles = 1;
    d.life = 1;
    d.emissionRate = 1000;
    d.startSize = 10;
    d.endSize = 30;
    d.startColor = {1, 0, 0, 1};
    d.endColor = {0, 0, 1, 0};
    d.rotationStart = 0;
    d.rotationEnd = 90;
    auto* ps = m_scene->addChild(ParticleSystem::createWithDefinition(d));
    // Half the life has passed, so each value is midway: size 20 between 10 and 30, red, blue and
    // alpha 0.5, rotation 45 of 90 degrees.
    frames(30);
    const auto& p = ps->particle(0);
    EXPECT_NEAR(p.size, 20, 0.5);
    EXPECT_NEAR(p.color.r, 0.5, 0.02);
    EXPECT_NEAR(p.color.b, 0.5, 0.02);
    EXPECT_NEAR(p.color.a, 0.5, 0.02);
    EXPECT_NEAR(p.rotation, 45, 1);

    // kSameAsStart is a marker and not a size: the particle keeps its start size of 10 and does
    // not shrink or grow towards the marker's value.
    d.endSize = ParticleDefinition::kSameAsStart;
    ps->setDefinition(d);
    frames(30);
    EXPECT_FLOAT_EQ(ps->particle(0).size, 10);
}

TEST_F(Particles, VariancesSpreadTheParticles) {
    auto p = basic(200, 10, 200);
    // Speeds range from 10 to 90 in every direction and sizes from 8 to 24 around 16. About 100
    // particles are alive after 30 frames, enough to reach all four sides and a size spread above
    // 4.
    p.real("speed", 50).real("speedVariance", 40).real("angleVariance", 180).real("startParticleSizeVariance", 8);
    auto* ps = add("spread.plist", p.text());
    frames(30);
    ASSERT_GT(ps->getParticleCount(), 50);
    // The extremes start outside the possible sizes, so the first particle replaces both.
    float minSize = 1e9f, maxSize = 0;
    bool left = false, right = false, up = false, down = false;
    for (int i = 0; i < ps->getParticleCount(); ++i) {
        const auto& q = ps->particle(i);
        minSize = std::min(minSize, q.size);
        maxSize = std::max(maxSize, q.size);
        left |= q.pos.x < 0;
        right |= q.pos.x > 0;
        down |= q.pos.y < 0;
        up |= q.pos.y > 0;
    }
    EXPECT_TRUE(left && right && up && down);
    EXPECT_GT(maxSize - minSize, 4);
}

TEST_F(Particles, DoesNotDrawFromTheCLibraryGenerator) {
    random::seedC(4242);
    // The expected numbers are drawn first. Both sources are then seeded again as before, so any
    // draw made by the particles in between would shift the numbers that follow.
    std::vector<int> expected;
    for (int i = 0; i < 8; ++i) expected.push_back(random::cRand());
    random::seed32(99);
    const uint32_t expected32 = random::random32();

    random::seedC(4242);
    random::seed32(99);
    auto p = basic(300, 0.5f, 300);
    // Variances are what makes an emitter ask for random numbers, so several are set; without them
    // the test would show little.
    p.real("speedVariance", 30).real("angleVariance", 180).real("particleLifespanVariance", 0.2)
        .real("startColorVarianceRed", 0.5).real("startParticleSizeVariance", 4);
    auto* ps = add("random.plist", p.text());
    frames(90);
    ps->resetSystem();
    frames(30);
    // Particles must really have been made, or the unchanged sequences would prove nothing.
    ASSERT_GT(ps->getParticleCount(), 50);
    std::vector<int> after;
    for (int i = 0; i < 8; ++i) after.push_back(random::cRand());
    EXPECT_EQ(after, expected) << "particles must not move the game's rand() sequence";
    EXPECT_EQ(random::random32(), expected32) << "nor the 32-bit source";
}

TEST_F(Particles, SameSeedSameParticles) {
    auto run = [&](const char* name) {
        // The seed is set before the file is loaded, so each run starts from the same state
        // whichever of the two is evaluated first.
        ParticleSystem::seedRandom(77);
        auto p = basic(50, 10, 50);
        p.real("speed", 20).real("speedVariance", 20).real("angleVariance", 180);
        auto* ps = add(name, p.text());
        frames(20);
        std::vector<float> xs;
        for (int i = 0; i < ps->getParticleCount(); ++i) xs.push_back(ps->particle(i).pos.x);
        // Seeding applies to the class and not to one system. A system left in the scene would go
        // on drawing numbers during the second run and change its result.
        ps->removeFromParent();
        return xs;
    };
    EXPECT_EQ(run("a.plist"), run("b.plist"));
}

TEST_F(Particles, ExtremeRatesAndLivesAreNoCrash) {
    ParticleDefinition d;
    d.maxParticles = 20;
    d.life = 1e-30f;  // rate max/life overflows to infinity
    d.emissionRate = static_cast<float>(d.maxParticles) / d.life;
    auto* ps = m_scene->addChild(ParticleSystem::createWithDefinition(d));
    frames(3);
    EXPECT_LE(ps->getParticleCount(), 20);
    d.life = 10;
    ps->setDefinition(d);
    // An infinite rate makes the number of particles due infinite too. It has to be limited by the
    // free places in the pool before it becomes an integer.
    ps->setEmissionRate(std::numeric_limits<float>::infinity());
    frames(1);
    EXPECT_EQ(ps->getParticleCount(), 20) << "an infinite rate fills the pool at once";
    // Comparisons with a NaN are false and sums with it stay NaN, so this rate needs care of its
    // own. The reset clears the 20 particles, so the count of 0 shows that no new ones came.
    ps->setEmissionRate(std::numeric_limits<float>::quiet_NaN());
    ps->resetSystem();
    frames(3);
    EXPECT_EQ(ps->getParticleCount(), 0) << "a rate that is not a number emits nothing";
    // A life of 10 with a variance of 50 lies between -40 and 60, and a size of 1 with a variance
    // of 100 can fall to -99. Live particles must still have time left and a size of at least 0.
    d.lifeVariance = 50;  // some lives come out negative: those particles go at once
    d.startSize = 1;
    d.startSizeVariance = 100;
    // The definition carries a rate of its own, which takes the place of the NaN set on the
    // system.
    d.emissionRate = 600;
    ps->setDefinition(d);
    frames(10);
    for (int i = 0; i < ps->getParticleCount(); ++i) {
        EXPECT_GE(ps->particle(i).size, 0);
        EXPECT_GT(ps->particle(i).timeToLive, 0);
    }
}

TEST_F(Particles, CodeMadeSystemsAreQuietAndTakeATextureByName) {
    ParticleDefinition d;
    d.maxParticles = 3;
    d.life = 10;
    d.emissionRate = 100;
    d.startSize = 4;
    d.endSize = ParticleDefinition::kSameAsStart;
    testing::internal::CaptureStderr();
    // The second argument is a name for the system, not a file to open, and having no texture yet
    // is no error here.
    auto* ps = m_scene->addChild(ParticleSystem::createWithDefinition(d, "made in code"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ps->getFileName(), "made in code");
    frames(2);
    EXPECT_TRUE(drawnCentres().empty()) << "no texture yet";
    // The texture applies to particles already alive: no frame passes between this call and the
    // drawing, and all three appear.
    ps->setTexture("dot.png");
    EXPECT_EQ(drawnCentres().size(), 3u);
}

// --- drawing -----------------------------------------------------------------------

TEST_F(Particles, DrawsOneImagePerParticleWithItsColourBlendAndSize) {
    auto p = basic(10, 100, 1000);
    p.real("startColorRed", 1).real("startColorGreen", 0.5).real("startColorBlue", 0)
        .real("finishColorRed", 1).real("finishColorGreen", 0.5).real("finishColorBlue", 0)
        .integer("blendFuncSource", 770).integer("blendFuncDestination", 1);
    auto* ps = add("look.plist", p.text());
    ps->setPosition(100, 200);
    // At 1000 per second a single frame asks for about 16 particles, so the pool of 10 is full at
    // once.
    frames(1);
    ASSERT_EQ(ps->getParticleCount(), 10);
    // Opacity multiplies the particle's alpha: 1 * 128 gives 128. The colour channels are left
    // alone, so green is 0.5 * 255 = 127.5, rounded to 128.
    ps->setOpacity(128);
    DrawList list;
    director().render(list);
    ASSERT_EQ(list.commands.size(), 10u);
    for (const auto& c : list.commands) {
        EXPECT_EQ(c.kind, DrawCommand::Kind::Image);
        ASSERT_NE(c.image, nullptr);
        EXPECT_EQ(*c.image, "dot.png");
        EXPECT_EQ(c.size, Size(8, 8));
        EXPECT_EQ(c.source, Rect(0, 0, 8, 8));
        EXPECT_EQ(c.blend, (BlendFunc{BlendFactor::SrcAlpha, BlendFactor::One}));
        EXPECT_EQ(c.color.r, 255);
        EXPECT_EQ(c.color.g, 128);
        EXPECT_EQ(c.color.b, 0);
        EXPECT_EQ(c.color.a, 128);
        EXPECT_NEAR(c.transform.a, 2.0f, 1e-5) << "16-pixel particles from an 8-pixel image";
        EXPECT_NEAR(c.transform.d, 2.0f, 1e-5);
        const Vec2 centre = c.transform.apply({4, 4});
        EXPECT_NEAR(centre.x, 100, 1e-3);
        EXPECT_NEAR(centre.y, 200, 1e-3);
    }
    ps->setBlendFunc(BlendFunc::normal());
    // Rendering starts the list afresh, so index 0 is a new command. The last check relies on this
    // too, since it expects an empty list after ten commands.
    director().render(list);
    EXPECT_EQ(list.commands[0].blend, BlendFunc::normal());
    // At opacity 0 the particles stay alive but give no draw commands.
    ps->setOpacity(0);
    director().render(list);
    EXPECT_TRUE(list.commands.empty());
}

TEST_F(Particles, ScaleAndMirroringApplyToTheParticles) {
    auto p = basic(1, 100, 1000);
    p.real("speed", 60).real("angle", 0);
    auto* ps = add("mirror.plist", p.text());
    ps->setPosition(300, 300);
    ps->setScale(-2.0f, 0.5f);
    frames(60);  // 1 s at 60 per second to the right, in the emitter's axes
    const auto centres = drawnCentres();
    ASSERT_EQ(centres.size(), 1u);
    // The particle has gone 60 to the right in the emitter's axes. A horizontal scale of -2 makes
    // that 120 to the left of 300, which is 180.
    EXPECT_NEAR(centres[0].x, 300 - 2 * 60, 0.5) << "mirrored and doubled";
    EXPECT_NEAR(centres[0].y, 300, 1e-3);
    DrawList list;
    director().render(list);
    // The particle's own scale of 16 / 8 = 2 is multiplied by the emitter's: 2 * -2 = -4 across
    // and 2 * 0.5 = 1 upwards.
    EXPECT_NEAR(list.commands[0].transform.a, -4.0f, 1e-4);
    EXPECT_NEAR(list.commands[0].transform.d, 1.0f, 1e-4);
}

TEST_F(Particles, FreeParticlesStayWhereTheyWereEmitted) {
    auto* ps = add("free.plist", basic(5, 100, 1000).text());
    ps->setPosition(100, 100);
    frames(1);
    // After the stop no new particles can appear, so whatever is drawn was emitted at the old
    // place.
    ps->stopSystem();
    // No frame passes before drawing, so the emitter's move has to be cancelled when the particles
    // are drawn.
    ps->setPosition(400, 100);
    for (const Vec2& c : drawnCentres()) {
        EXPECT_NEAR(c.x, 100, 1e-3);
        EXPECT_NEAR(c.y, 100, 1e-3);
    }
    ps->resetSystem();
    frames(1);
    for (const Vec2& c : drawnCentres()) EXPECT_NEAR(c.x, 400, 1e-3) << "new ones start at the new place";
}

TEST_F(Particles, FreeParticlesFollowNoParentMoveEither) {
    auto parent = Node::create();
    auto* holder = m_scene->addChild(parent);
    svc::writeFile(m_dir / "parented.plist", basic(5, 100, 1000).text());
    auto* ps = holder->addChild(ParticleSystem::create("parented.plist"));
    ps->setPosition(10, 10);
    holder->setPosition(100, 0);
    frames(1);
    ps->stopSystem();
    holder->setPosition(200, 0);
    // Emission happened at 100 + 10 = 110. Had the particles followed the parent to 200, they
    // would be drawn at 210.
    for (const Vec2& c : drawnCentres()) EXPECT_NEAR(c.x, 110, 1e-3);
}

TEST_F(Particles, GroupedParticlesMoveWithTheEmitter) {
    auto* ps = add("grouped.plist", basic(5, 100, 1000).text());
    ps->setPositionType(ParticlePositionType::Grouped);
    ps->setPosition(100, 100);
    frames(1);
    // The move comes after emission and no frame follows it, so the particles have to take up the
    // emitter's present position in the drawing.
    ps->setPosition(400, 150);
    for (const Vec2& c : drawnCentres()) {
        EXPECT_NEAR(c.x, 400, 1e-3);
        EXPECT_NEAR(c.y, 150, 1e-3);
    }
}

TEST_F(Particles, RelativeParticlesFollowTheParentNotTheEmitter) {
    auto parent = Node::create();
    auto* holder = m_scene->addChild(parent);
    svc::writeFile(m_dir / "relative.plist", basic(5, 100, 1000).text());
    auto* ps = holder->addChild(ParticleSystem::create("relative.plist"));
    ps->setPositionType(ParticlePositionType::Relative);
    ps->setPosition(10, 10);
    frames(1);
    ps->stopSystem();
    ps->setPosition(50, 10);      // the emitter moves: they stay
    holder->setPosition(100, 0);  // the parent moves: they follow
    // They were emitted at 10 with the parent at 0, so the parent's move puts them at 110.
    // Following the emitter as well would give 150, following neither would leave them at 10.
    for (const Vec2& c : drawnCentres()) EXPECT_NEAR(c.x, 110, 1e-3);
}

TEST_F(Particles, FileSourcePositionPlacesTheEmitter) {
    auto p = basic(5, 1, 5);
    p.real("sourcePositionx", 160).real("sourcePositiony", 240);
    auto* ps = add("placed.plist", p.text());
    // The position in the file becomes the node's own position at creation, before a frame has
    // run.
    EXPECT_EQ(ps->getPosition(), Vec2(160, 240));
}

TEST_F(Particles, NoHeapAllocationPerFrameInSteadyState) {
    // With another operator new in use the count would stand still, and the final comparison would
    // succeed without having measured anything.
    if (!svc::allocationCounterActive()) GTEST_SKIP() << "another counting operator new is linked in";
    auto p = basic(400, 0.5f, 400);
    p.real("speedVariance", 30).real("angleVariance", 180).real("particleLifespanVariance", 0.25);
    auto* ps = add("churn.plist", p.text());
    DrawList list;
    // The list belongs to the test. Its room is made beforehand, more than the 400 particles need,
    // so that its growth is not counted against the system.
    list.commands.reserve(500);
    for (int i = 0; i < 120; ++i) {
        // update and visit are called directly, without the director, so that the count covers the
        // particle system and not the rest of a frame.
        ps->update(kDt);
        list.clear();
        ps->visit(list, Affine::identity(), 255);
    }
    // About 400 * 0.5 = 200 should be alive. The check makes sure that births and deaths are going
    // on during the measured frames.
    ASSERT_GT(ps->getParticleCount(), 100);
    const size_t before = svc::allocationCount();
    for (int i = 0; i < 300; ++i) {
        ps->update(kDt);
        list.clear();
        ps->visit(list, Affine::identity(), 255);
        // A reset in the middle of the measured stretch must reuse the pool as well, and so must
        // the refilling after it.
        if (i == 150) ps->resetSystem();
    }
    EXPECT_EQ(svc::allocationCount() - before, 0u);
}

}  // namespace
