// The host bridge, the analytics client and the random sources.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/bridge/recording_analytics.h"
#include "engine/bridge/scripted_host.h"
#include "engine/stage/engine.h"
#include "engine/util/random.h"

using namespace engine;

namespace {

// A host method is named as in JNI, by class, method and signature; this one takes no arguments
// and returns a string. The tests share it as a ready call and as the source of the class name.
const HostCall kBannerHeight{"com/sdk/marblewing/MarbleWing", "bannerHeight", "()Ljava/lang/String;", {}};

TEST(HostBridge, TheAbsentHostFailsEveryLookUp) {
    AbsentHost host;
    const HostResult r = host.call(kBannerHeight);
    EXPECT_FALSE(r.found);
    EXPECT_FALSE(r.text);
    EXPECT_FALSE(host.call({"org/example/HostActivity", "AlertDialougeBox", "(I)V", {0}}).found);
}

TEST(HostBridge, TheEngineStartsWithTheAbsentHost) {
    Engine::reset();
    EXPECT_FALSE(host().call(kBannerHeight).found);
    // The cast to a pointer gives null when the host is of another type, so this checks which
    // class the engine installed and not just how it answers.
    EXPECT_NE(dynamic_cast<AbsentHost*>(&host()), nullptr);
    auto scripted = std::make_shared<ScriptedHost>();
    Engine::current().setHost(scripted);
    EXPECT_EQ(&host(), scripted.get());
    Engine::reset();
    EXPECT_NE(dynamic_cast<AbsentHost*>(&host()), nullptr) << "a reset restores the default";
}

TEST(HostBridge, AScriptedHostAnswersOnlyTheMethodsItHas) {
    ScriptedHost host;
    host.defineAnswer(kBannerHeight.className, "bannerHeight", "()Ljava/lang/String;", "  50px");
    host.defineAnswer(kBannerHeight.className, "interstitialAd", "()V");
    std::vector<int> shown;
    // The handler writes to shown by reference while host.call runs, so shown has to live as long
    // as the handler may be called. std::get<int> throws if an argument is not an int.
    host.define(kBannerHeight.className, "showIconAd", "(IIII)V", [&](const HostCall& c) {
        for (const auto& a : c.args) shown.push_back(std::get<int>(a));
        return std::nullopt;
    });

    const HostResult height = host.call(kBannerHeight);
    EXPECT_TRUE(height.found);
    EXPECT_EQ(height.text, "  50px");
    const HostResult ad = host.call({kBannerHeight.className, "interstitialAd", "()V", {}});
    EXPECT_TRUE(ad.found);
    // A method can be found and still have no text. That is the answer of a method defined without
    // one, and of a handler that returns nullopt.
    EXPECT_FALSE(ad.text);
    EXPECT_TRUE(host.call({kBannerHeight.className, "showIconAd", "(IIII)V", {1, 2, 3, 4}}).found);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4}));

    // The look-up is by class, name and signature together.
    EXPECT_FALSE(host.call({kBannerHeight.className, "bannerHeight", "()V", {}}).found);
    EXPECT_FALSE(host.call({"other/Class", "bannerHeight", "()Ljava/lang/String;", {}}).found);
    EXPECT_FALSE(host.call({kBannerHeight.className, "moreApps", "()V", {}}).found);
    // Removal names the same three parts as the definition, and the next call then fails like one
    // for a method that was never defined.
    host.remove(kBannerHeight.className, "bannerHeight", "()Ljava/lang/String;");
    EXPECT_FALSE(host.call(kBannerHeight).found);

    ASSERT_EQ(host.calls().size(), 7u) << "every call is recorded, found or not";
    EXPECT_EQ(host.calls()[0].method, "bannerHeight");
    // count goes by method name alone. The four are the first answered call, the one with the
    // wrong signature, the one with the wrong class and the one after the removal.
    EXPECT_EQ(host.count("bannerHeight"), 4u);
    host.clearCalls();
    EXPECT_TRUE(host.calls().empty());
}

// Engine code may report screens and events without first checking whether a client was installed.
TEST(Analytics, TheDefaultClientIgnoresEverything) {
    Engine::reset();
    EXPECT_NO_THROW(analytics().setCurrentScreen("Phase1Boy1View", "Phase1Boy1View"));
    EXPECT_NO_THROW(analytics().logEvent("Phase1Boy1ViewStart"));
}

TEST(Analytics, TheRecordingClientKeepsScreensAndEventsInOrder) {
    RecordingAnalytics a;
    a.start();
    a.setCurrentScreen("Phase2BoyView", "Phase2BoyView");
    a.logEvent("Phase2BoyViewStart");
    a.logEvent("Phase2BoyViewEnd");
    EXPECT_TRUE(a.started());
    EXPECT_EQ(a.screens(), std::vector<std::string>{"Phase2BoyView"});
    EXPECT_EQ(a.events(), (std::vector<std::string>{"Phase2BoyViewStart", "Phase2BoyViewEnd"}));
    // Start is an entry as well: index 0 is the start, 1 the screen, 2 and 3 the events.
    ASSERT_EQ(a.entries().size(), 4u);
    EXPECT_EQ(a.entries()[1].screenClass, "Phase2BoyView");
    a.clear();
    // Clearing takes back the started state together with the entries.
    EXPECT_FALSE(a.started());
}

TEST(Random, SeedingTheCGeneratorReproducesItsSequence) {
    random::seedC(2024);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(random::cRand());
    random::seedC(2024);
    std::vector<int> second;
    for (int i = 0; i < 20; ++i) second.push_back(random::cRand());
    EXPECT_EQ(first, second);
    // It is the C library's own generator: the game's rand() calls see the same sequence.
    std::srand(2024);
    // first was drawn through cRand after seedC(2024), so equal numbers here show that both names
    // lead to one generator with one state.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(std::rand(), first[static_cast<size_t>(i)]);
    random::seedC(2025);
    std::vector<int> other;
    for (int i = 0; i < 20; ++i) other.push_back(random::cRand());
    EXPECT_NE(first, other);
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, RAND_MAX);
    }
}

TEST(Random, SeedingThe32BitSourceReproducesItsSequence) {
    random::seed32(7);
    std::vector<uint32_t> first;
    for (int i = 0; i < 20; ++i) first.push_back(random::random32());
    random::seed32(7);
    std::vector<uint32_t> second;
    for (int i = 0; i < 20; ++i) second.push_back(random::random32());
    EXPECT_EQ(first, second);
    // Values use the whole 32 bits.
    bool high = false;
    // A value above 0x80000000 has its top bit set, so one such draw among the twenty is enough.
    // With the fixed seed the outcome is the same on every run.
    for (uint32_t v : first) high |= v > 0x80000000u;
    EXPECT_TRUE(high);
}

// The first number after seed 11 is drawn as the reference. After seeding again, a hundred 32-bit
// draws come in between, and the next cRand must still be that first number.
TEST(Random, The32BitSourceLeavesTheCGeneratorAlone) {
    random::seedC(11);
    const int expected = random::cRand();
    random::seedC(11);
    for (int i = 0; i < 100; ++i) random::random32();
    EXPECT_EQ(random::cRand(), expected);
}

}  // namespace
