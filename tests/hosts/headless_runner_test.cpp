// The headless runner driven in-process: touches, keys, lifecycle, host
// settings and dumps, read back from its trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/nodes/layer.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/stage/engine.h"
#include "game/app/game_state.h"
#include "game/app/marblewing.h"
#include "hosts/headless/headless_runner.h"
#include "clinic_run.h"

namespace {

// A 4 x 2 pixel PNG.
const std::vector<uint8_t> kTinyPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x7f, 0xa8, 0x7d, 0x63, 0x00, 0x00, 0x00,
    0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x8f, 0x06, 0x18, 0xd0, 0x05, 0x00, 0x1e, 0x20, 0x1f,
    0xe1, 0x16, 0x9d, 0x85, 0x07, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// One touch callback as the listening layer got it. The phase is 'b', 'm' or 'e' for began, moved
// or ended, and the frame is the engine's counter at that moment, so tests can check timing as
// well as place.
struct SeenTouch {
    char phase;
    engine::Vec2 location;
    uint64_t frame;
};

// Gives each test a reset engine with an empty scene already running. A test hangs its nodes and
// listeners on that scene, plays a script through run, then reads the outcome from touches, from
// events or from the director. Engine, game state and scene factory are shared by the whole
// process, so SetUp and TearDown both have to put them back.
class HeadlessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::reset();
        resetGameState();
        // The runner is under test, not the first screen: launch runs an empty scene.
        setFirstSceneFactory([] {
            auto scene = engine::Scene::create();
            scene->setName("StandIn");
            return scene;
        });
        // Cleared but not created, unlike a ScratchFolder: launch is handed a path that doesn't
        // exist yet.
        dataDir = host_tests::testFolder("mmc-runner-");
        std::filesystem::remove_all(dataDir);
        runner = std::make_unique<HeadlessRunner>(&trace, "test.script");
        CommandLine options;
        options.dataDir = dataDir;
        host = std::make_shared<SimulatedHost>();
        runner->launch(options, host);
        engine::director().mainLoop();  // the first scene comes in
        // Must come after the loop above, because the first scene isn't running before it.
        scene = engine::director().getRunningScene();
    }
    void TearDown() override {
        // The runner goes before the engine it drives is reset and before its data folder is
        // deleted.
        runner.reset();
        setFirstSceneFactory({});
        engine::Engine::reset();
        std::filesystem::remove_all(dataDir);
    }

    // A script that doesn't parse makes std::get throw inside runScript, so a typo fails the test
    // instead of coming back as a status.
    int run(const std::string& script) { return host_tests::runScript(*runner, script); }

    /// A full-screen layer on the running scene that records every touch it gets.
    void listenToTouches() {
        auto* layer = scene->addChild(engine::Layer::create());
        auto listener = std::make_shared<engine::TouchListener>();
        // Builds one callback per phase. The phase is copied into it, while location and frame are
        // read when the touch arrives.
        auto note = [this](char phase) {
            return [this, phase](engine::Touch& t) {
                touches.push_back({phase, t.getLocation(), engine::director().frames()});
            };
        };
        // The callbacks from note return nothing, but this one has to return a value, hence the
        // wrapper.
        listener->onTouchBegan = [note](engine::Touch& t) {
            note('b')(t);
            return true;
        };
        listener->onTouchMoved = note('m');
        listener->onTouchEnded = note('e');
        engine::events().addTouchListener(listener, layer);
    }

    /// The trace lines that came after launch, as JSON.
    std::vector<nlohmann::json> events(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        // Parses the whole stream again on each call, so events from earlier run calls in the same
        // test are included, in the order they were written.
        for (auto& event : host_tests::parseTrace(trace.str()))
            if (event["ev"] == kind) out.push_back(std::move(event));
        return out;
    }

    // Declared before runner, which writes to it through a pointer: members are destroyed in
    // reverse order, so the stream outlives the runner.
    std::ostringstream trace;
    std::filesystem::path dataDir;
    std::unique_ptr<HeadlessRunner> runner;
    std::shared_ptr<SimulatedHost> host;
    engine::Scene* scene = nullptr;
    std::vector<SeenTouch> touches;
};

TEST_F(HeadlessRunnerTest, ScriptPointsReachTheGameInDrawingCoordinates) {
    listenToTouches();
    const uint64_t start = engine::director().frames();
    EXPECT_EQ(run("down 100 200\nmove 110 210\nup 120 1000\ntap 384 512\n"), 0);
    // Began, moved and ended from the three single commands, then began and ended from the tap.
    ASSERT_EQ(touches.size(), 5u);
    EXPECT_EQ(touches[0].phase, 'b');
    EXPECT_EQ(touches[0].location, (engine::Vec2{100, 200}));
    EXPECT_EQ(touches[1].location, (engine::Vec2{110, 210}));
    EXPECT_EQ(touches[2].phase, 'e');
    EXPECT_EQ(touches[2].location, (engine::Vec2{120, 1000}));
    // Single events take no time; a tap lifts the finger one frame after it came down.
    EXPECT_EQ(touches[3].frame, start);
    EXPECT_EQ(touches[4].phase, 'e');
    EXPECT_EQ(touches[4].frame, start + 1);
}

TEST_F(HeadlessRunnerTest, SwipeAndScrubMoveOncePerFrame) {
    listenToTouches();
    EXPECT_EQ(run("down 0 0\nswipe 0 0 60 120 1\nscrub 300 400 20 0.5\n"), 0);
    // One touch for the down, then 60 moves for the one-second swipe and 30 for the half-second
    // scrub, at 60 frames a second.
    ASSERT_EQ(touches.size(), 1u + 60u + 30u);
    // Move i of the swipe lies i/60 of the way along: the first is at (60/60, 120/60) = (1, 2), so
    // the starting point isn't sent again, and the 60th lands exactly on the end.
    EXPECT_EQ(touches[1].location, (engine::Vec2{1, 2}));
    EXPECT_EQ(touches[60].location, (engine::Vec2{60, 120}));
    for (size_t i = 1; i < touches.size(); ++i) {
        EXPECT_EQ(touches[i].phase, 'm');
        // The first move shares the frame of the down, and no frame is lost between commands: the
        // scrub's first move, entry 61, comes 60 frames after the down.
        EXPECT_EQ(touches[i].frame, touches[0].frame + i - 1);
    }
    // Entries 61 to 90 belong to the scrub. Its first move jumps from (60, 120) straight onto the
    // circle, with the finger still down.
    for (size_t i = 61; i < touches.size(); ++i)
        EXPECT_NEAR(touches[i].location.distance({300, 400}), 20.0f, 1e-3f) << i;
    // Once round the circle in half a second: the last point is where a full turn ends.
    EXPECT_NEAR(touches.back().location.x, 320.0f, 1e-3f);
    EXPECT_NEAR(touches.back().location.y, 400.0f, 1e-3f);
}

TEST_F(HeadlessRunnerTest, BackgroundHoldsTheClockUntilForeground) {
    const uint64_t start = engine::director().frames();
    EXPECT_EQ(run("background\nwait 1\nforeground\nwait 0.5\n"), 0);
    // Only the half second after foreground counts, 0.5 x 60 = 30 frames. The wait in the
    // background would have added another 60.
    EXPECT_EQ(engine::director().frames(), start + 30);
    const auto ops = events("engine");
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0]["op"], "stop-loop");
    EXPECT_EQ(ops[1]["op"], "start-loop");
}

TEST_F(HeadlessRunnerTest, GameQuittingEndsTheScript) {
    auto* layer = scene->addChild(engine::Layer::create());
    auto keys = std::make_shared<engine::KeyListener>();
    keys->onKeyReleased = [](engine::KeyCode key) {
        if (key == engine::KeyCode::Back) engine::director().end();
    };
    engine::events().addKeyListener(keys, layer);

    // The key makes the game end itself through the listener above. The runner then drops the
    // remaining wait and dump, and still reports success.
    EXPECT_EQ(run("wait 0.5\nkey back\nwait 10\ndump\n"), 0);
    EXPECT_EQ(events("engine").back()["op"], "quit");
    EXPECT_TRUE(events("dump").empty());
    // Half a second was played before the key. Had the ten-second wait run, the clock would be
    // past 10.
    EXPECT_LT(engine::director().time(), 1.0);
}

TEST_F(HeadlessRunnerTest, HostCommandChangesAnswersAndCallsAreTraced) {
    EXPECT_FALSE(Marblewing::isInterstitalADLoaded());
    EXPECT_EQ(run("host interstitial=YES\nhost missing=moreApps\n"), 0);
    EXPECT_TRUE(Marblewing::isInterstitalADLoaded());
    Marblewing::showMoreApps();

    const auto calls = events("host");
    // One event for each question to the host and one for showMoreApps. The two host commands in
    // the script add none of this kind.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0]["method"], "isLoadinterstitialAd");
    EXPECT_EQ(calls[0]["sig"], "()Ljava/lang/String;");
    EXPECT_EQ(calls[0]["result"], "NO");
    EXPECT_EQ(calls[1]["result"], "YES");
    EXPECT_EQ(calls[2]["method"], "moreApps");
    EXPECT_TRUE(calls[2]["result"].is_null());
    EXPECT_EQ(calls[2]["missing"], true);
    // The key appears only on calls to a missing method; it isn't written as false on the others.
    EXPECT_FALSE(calls[0].contains("missing"));
}

TEST_F(HeadlessRunnerTest, DumpShowsNamedNodesWithTheirImagesAndPlaces) {
    // Registered before the sprite is created from that name, so no image file is needed on disk.
    engine::assets().registerMemoryFile("tooth.png", kTinyPng);
    auto* board = scene->addChild(engine::Node::create(), 3, "board");
    board->setPosition(100, 200);
    board->setScale(2.0f);
    auto* tooth = board->addChild(engine::Sprite::create("tooth.png"), 1, "panelTools[3]");
    tooth->setPosition(10, 20);
    tooth->setOpacity(150);

    EXPECT_EQ(run("dump\n"), 0);
    const auto dumps = events("dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["scene"], "StandIn");
    const auto& root = dumps[0]["root"];
    EXPECT_EQ(root["type"], "Scene");
    const auto& boardDump = root["children"][0];
    EXPECT_EQ(boardDump["name"], "board");
    EXPECT_EQ(boardDump["z"], 3);
    EXPECT_EQ(boardDump["image"], nullptr);
    const auto& toothDump = boardDump["children"][0];
    EXPECT_EQ(toothDump["name"], "panelTools[3]");
    EXPECT_EQ(toothDump["type"], "Sprite");
    EXPECT_EQ(toothDump["image"], "tooth.png");
    EXPECT_EQ(toothDump["x"], 10.0);
    // The x above is the node's own position; wx and wy include the parent's place and scale: 100
    // + 2 x 10 = 120 and 200 + 2 x 20 = 240.
    EXPECT_EQ(toothDump["wx"], 120.0);
    EXPECT_EQ(toothDump["wy"], 240.0);
    EXPECT_EQ(toothDump["opacity"], 150);
    EXPECT_EQ(toothDump["visible"], true);
    EXPECT_EQ(toothDump["actions"], 0);
    EXPECT_TRUE(toothDump["children"].empty());
}

}  // namespace
