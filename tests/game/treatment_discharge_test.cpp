// The end of a treatment: the discharge, the well-done popup in its two
// styles (patient 1's A; patient 3's B, on its profile) and the Next button.
#include "engine/nodes/layer.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/patients/patient3/patient3_profile.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "tests/game/treatment_fixture.h"

using engine::Vec2;

namespace {

int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// A treatment scene with patient 3's profile and just the nodes the framework
// needs, so that the framework's behaviour for that profile can be seen.
class ProfileOnlyScene : public TreatmentScene {
public:
    ProfileOnlyScene() : TreatmentScene(patient3Profile()) {}

protected:
    void buildPatient() override {
        chairLayer = addChild(engine::Layer::create(), 5, "chairLayer");
        chairLayer->setScale(0.32f);
        seatedPatient = addSprite(chairLayer, "p3_girl2char1.png", 0, "girlSeated", DesignPoint(384, 304), 1);
        characterLayer = addChild(engine::Layer::create(), 10, "characterLayer");
        for (auto member : {&ProfileOnlyScene::charEyeballs, &ProfileOnlyScene::charEyebrows,
                            &ProfileOnlyScene::charOpenEyes, &ProfileOnlyScene::charClosedEyes})
            this->*member = addSprite(characterLayer, "p3_char_eyelash.png", 0, "face", eyeballRestPosition(), 1);
        table = addSprite(this, "p1_table.png", 19, "table", DesignPoint(384, -20), 1);
        toolPanelLayer = addChild(engine::Layer::create(), 20, "toolPanelLayer");
        toolPanel = addSprite(toolPanelLayer, "p1_panel.png", 0, "toolPanel", DesignPoint(384, 35), 1);
        for (int n = 1; n <= profile().toolCount; ++n)
            panelTools[n] = addSprite(toolPanelLayer, "p3_panel_tool_7.png", 0, indexedName("panelTools", n),
                                      DesignPoint(392, 140), 1);
    }
    std::string movingToolImage(int) const override { return "p3_panel_tool_7.png"; }
    void startTool(int, engine::Touch&) override {}
    void dragTool(int, engine::Touch&) override {}
};

}  // namespace

TEST_F(TreatmentTest, DischargeClearsTheWorkplaceZoomsOutAndRunsPopupStyleA) {
    openAfterIntro();
    isPlayAreaPopupOpen = true;  // the last tool's work sets it
    const Vec2 table = boy->table->getPosition();
    const double t0 = engine::director().time();
    auto at = [t0](double t) { advanceTo(t0 + t); };
    boy->startDischarge();

    at(0.8);
    EXPECT_EQ(boy->table->getPosition(), table);
    at(1.3);
    EXPECT_FALSE(boy->boySeated->isVisible());
    at(1.4);
    EXPECT_EQ(boy->table->getPosition(), table - Vec2(0, 1024));
    EXPECT_TRUE(boy->boySeated->isVisible());
    EXPECT_EQ(boy->boySeated->getImageName(), "p1_boy_2_char_3.png");
    EXPECT_EQ(boy->characterLayer->getScale(), 0.0f);
    at(2.3);
    EXPECT_EQ(boy->wellDoneLayer, nullptr);
    at(2.4);
    ASSERT_NE(boy->wellDoneLayer, nullptr);
    EXPECT_EQ(boy->chairLayer->getScale(), 0.32f);
    EXPECT_EQ(boy->wellDoneCharacter->getImageName(), "ws_char_1.png");

    // Popup timeline from 2.35 s: "show" at 1.1 s, "finish" at 1.35 s, gone by 4.35 s.
    at(2.35 + 1.05);
    EXPECT_EQ(boy->wellDoneText->getScale(), 0.0f);
    at(2.35 + 1.3);
    EXPECT_GT(boy->wellDoneText->getScale(), 0.0f);
    EXPECT_EQ(count(analytics->events(), "Phase1Boy1ViewEnd"), 0);
    at(2.35 + 1.4);
    EXPECT_EQ(boy->wellDoneCharacter->getPosition(), Vec2(389, 874));
    EXPECT_EQ(count(analytics->events(), "Phase1Boy1ViewEnd"), 1);
    EXPECT_EQ(boy->settingPanel->nextButton->getPosition(), DesignPoint(690, 700));
    at(2.35 + 3.8);
    EXPECT_EQ(boy->settingPanel->homeButton->getScale(), DesignScale()) << "the settings panel unfolded";
    EXPECT_EQ(boy->wellDoneLayer->getPositionY(), 0.0f);
    EXPECT_TRUE(isPlayAreaPopupOpen);
    at(2.35 + 4.4);
    EXPECT_EQ(boy->wellDoneLayer->getPositionY(), 1024.0f) << "style A stays above the screen";
    EXPECT_FALSE(isPlayAreaPopupOpen);

    // The boy blinks happily in the chair from then on; the end event came once.
    bool blinked = false;
    for (int i = 0; i < 200; ++i, frames(1))
        blinked = blinked || boy->boySeated->getImageName() == "p1_boy_2_char_4.png";
    EXPECT_TRUE(blinked);
    advance(20);
    EXPECT_EQ(count(analytics->events(), "Phase1Boy1ViewEnd"), 1);
}

TEST_F(TreatmentTest, NextWaitsUntilTheWellDonePopupHasFlownOff) {
    openAfterIntro();
    isPlayAreaPopupOpen = true;
    const double t0 = engine::director().time();
    boy->startDischarge();
    advanceTo(t0 + 2.35 + 2.0);
    tap(centreOf(boy->settingPanel->nextButton));
    frames(2);
    EXPECT_TRUE(stage.requests.empty()) << "Next is on screen but inert while the popup is up";
    advanceTo(t0 + 2.35 + 4.4);
    tap(centreOf(boy->settingPanel->nextButton));
    ASSERT_FALSE(stage.requests.empty());
    EXPECT_EQ(stage.requests.back().name, "LoadingScreen");
}

TEST_F(TreatmentTest, PopupStyleBBouncesInWaitsLongerFliesHigherAndGoes) {
    start(createTreatmentScene<ProfileOnlyScene>());
    auto* girl = screen<ProfileOnlyScene>();
    ASSERT_NE(girl, nullptr);
    const double t0 = engine::director().time();
    auto at = [t0](double t) { advanceTo(t0 + t); };
    girl->welldone_popup();
    engine::Node* popup = girl->wellDoneLayer;
    EXPECT_EQ(popup->getLocalZOrder(), 100);
    EXPECT_EQ(girl->wellDoneCharacter->getImageName(), "ws_char_3.png");

    at(0.75);
    EXPECT_EQ(girl->wellDoneText->getScale(), 0.0f);
    at(0.85);
    EXPECT_GT(girl->wellDoneText->getScale(), 0.0f) << "\"show\" at 0.8 s";
    at(1.0);
    EXPECT_EQ(count(analytics->events(), "Phase3GirlInjuryViewEnd"), 0);
    at(1.1);
    EXPECT_EQ(count(analytics->events(), "Phase3GirlInjuryViewEnd"), 1) << "\"finish\" at 1.05 s";
    at(5.0);
    EXPECT_EQ(popup->getPositionY(), 0.0f);
    at(5.5);
    EXPECT_NE(popup->getPositionY(), 0.0f);
    at(5.6);
    EXPECT_FALSE(isPlayAreaPopupOpen);
    EXPECT_EQ(girl->wellDoneLayer, nullptr) << "style B takes the popup away";
    for (const auto& child : girl->getChildren()) EXPECT_NE(child->getName(), "wellDoneLayer");
    advance(10);
    EXPECT_EQ(count(analytics->events(), "Phase3GirlInjuryViewEnd"), 1);
}
