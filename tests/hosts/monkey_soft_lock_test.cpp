// The monkey's watch for a game that no longer lets a child play, against a
// small stand-in treatment scene: a panel icon and the node whose running
// delay locks input.
#include <gtest/gtest.h>

#include "engine/actions/interval_actions.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/stage/engine.h"
#include "hosts/monkey/soft_lock_watch.h"

namespace {

struct LockCase {
    const char* name;
    float lockSeconds;   // how long `background` runs its delay
    bool iconLit;        // panelTools[1] at opacity 255
    bool exitPopup;      // the exit popup is open
    bool ended;          // the treatment has sent its end event
    const char* report;  // what the watch says after 61 s, or "" for nothing
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class SoftLockWatchTest : public ::testing::TestWithParam<LockCase> {
protected:
    void SetUp() override { engine::Engine::reset(); }
    void TearDown() override { engine::Engine::reset(); }
};

TEST_P(SoftLockWatchTest, ReportsOnlyWhatLastsOverAMinute) {
    const LockCase& c = GetParam();
    auto scene = engine::Scene::create();
    scene->setName("mock_patient");
    auto* layer = scene->addChild(engine::Layer::create(), 0, "mock_patient");
    auto* icon = layer->addChild(engine::Sprite::create(), 0, "panelTools[1]");
    icon->setOpacity(c.iconLit ? 255 : 150);
    auto* lock = layer->addChild(engine::Sprite::create(), 0, "background");
    if (c.lockSeconds > 0) lock->runAction(engine::DelayTime::create(c.lockSeconds));
    if (c.exitPopup) scene->addChild(engine::Layer::create(), 5, "Exit_PopUp_Ad_View");
    engine::director().runWithScene(scene);

    monkey::SoftLockWatch watch;
    if (c.ended) watch.treatmentEnded();
    std::optional<std::string> report;
    for (int frame = 0; frame < 61 * 60 && !report; ++frame) {
        engine::director().mainLoop();
        report = watch.check(autoplay::SceneReader(scene.get()), engine::director().time());
        if (c.ended && frame == 0) watch.treatmentEnded();  // the scene was entered at the first check
    }
    if (*c.report == '\0') {
        EXPECT_FALSE(report) << *report;
    } else {
        ASSERT_TRUE(report);
        EXPECT_NE(report->find(c.report), std::string::npos) << *report;
        EXPECT_NE(report->find("mock_patient"), std::string::npos) << *report;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftLockWatchTest,
    ::testing::Values(LockCase{"ToolLitAndFree", 0, true, false, false, ""},
                      LockCase{"ShortLock", 5, true, false, false, ""},
                      LockCase{"LongLock", 120, true, false, false, "input locked"},
                      LockCase{"LongLockInTheExitPopup", 120, true, true, false, ""},
                      LockCase{"NoToolLit", 0, false, false, false, "no tool can be taken"},
                      LockCase{"NoToolLitAfterTheEnd", 0, false, false, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
