// The end of a treatment: the discharge, the well-done popup in its two
// styles (patient 1's A; patient 3's B, on its profile) and the Next button.
#include "engine/nodes/layer.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/patients/patient3/patient3_profile.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "tests/game/bare_treatment_scene.h"
#include "tests/game/treatment_fixture.h"

using engine::Vec2;

namespace {

// Counts exact name matches over the whole event log, so a test can tell an event that was sent
// once from one that was repeated or has not come yet.
int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}


}  // namespace

TEST_F(TreatmentTest, DischargeClearsTheWorkplaceZoomsOutAndRunsPopupStyleA) {
    openAfterIntro();
    // Set by hand because this test works no tool; without it the final check that the flag has
    // dropped would pass even if the popup never cleared it.
    isPlayAreaPopupOpen = true;  // the last tool's work sets it
    const Vec2 table = scene->table->getPosition();
    const double t0 = engine::director().time();
    // Takes an offset from t0, not a step: at(1.3) and then at(1.4) lets 0.1 s pass. Offsets must
    // therefore rise through the test.
    auto at = [t0](double t) { advanceTo(t0 + t); };
    scene->startDischarge();

    // The table is still in place at 0.8 s and a full 1024 lower by 1.4 s. In between the seated
    // patient is hidden, and comes back with the new image.
    at(0.8);
    EXPECT_EQ(scene->table->getPosition(), table);
    at(1.3);
    EXPECT_FALSE(scene->seatedPatient->isVisible());
    at(1.4);
    EXPECT_EQ(scene->table->getPosition(), table - Vec2(0, 1024));
    EXPECT_TRUE(scene->seatedPatient->isVisible());
    EXPECT_EQ(scene->seatedPatient->getImageName(), "p1_boy_2_char_3.png");
    EXPECT_EQ(scene->characterLayer->getScale(), 0.0f);
    at(2.3);
    // The checks at 2.3 s and 2.4 s bracket the popup's creation at 2.35 s, the zero of the popup
    // times below. The assertion stops the test before a null layer is used.
    EXPECT_EQ(scene->wellDoneLayer, nullptr);
    at(2.4);
    ASSERT_NE(scene->wellDoneLayer, nullptr);
    EXPECT_EQ(scene->chairLayer->getScale(), 0.32f);
    EXPECT_EQ(scene->wellDoneCharacter->getImageName(), "ws_char_1.png");

    // Popup timeline from 2.35 s: "show" at 1.1 s, "finish" at 1.35 s, gone by 4.35 s.
    at(2.35 + 1.05);
    EXPECT_EQ(scene->wellDoneText->getScale(), 0.0f);
    // Between the two marks: the text is already growing, but "finish" is 0.05 s away, so the end
    // event must not have been sent.
    at(2.35 + 1.3);
    EXPECT_GT(scene->wellDoneText->getScale(), 0.0f);
    EXPECT_EQ(count(analytics->events(), "Phase1Boy1ViewEnd"), 0);
    at(2.35 + 1.4);
    EXPECT_EQ(scene->wellDoneCharacter->getPosition(), Vec2(389, 874));
    EXPECT_EQ(count(analytics->events(), "Phase1Boy1ViewEnd"), 1);
    EXPECT_EQ(scene->settingPanel->nextButton->getPosition(), DesignPoint(690, 700));
    // 6.15 s after the discharge began, the popup still rests at height 0 and the flag still
    // holds.
    at(2.35 + 3.8);
    EXPECT_EQ(scene->settingPanel->homeButton->getScale(), DesignScale()) << "the settings panel unfolded";
    EXPECT_EQ(scene->wellDoneLayer->getPositionY(), 0.0f);
    EXPECT_TRUE(isPlayAreaPopupOpen);
    at(2.35 + 4.4);
    EXPECT_EQ(scene->wellDoneLayer->getPositionY(), 1024.0f) << "style A stays above the screen";
    EXPECT_FALSE(isPlayAreaPopupOpen);

    // The boy blinks happily in the chair from then on; the end event came once.
    bool blinked = false;
    // Looks at the image after each single frame and latches a match, because the blink image may
    // show too briefly for one check at a fixed time to catch it.
    for (int i = 0; i < 200; ++i, frames(1))
        blinked = blinked || scene->seatedPatient->getImageName() == "p1_boy_2_char_4.png";
    EXPECT_TRUE(blinked);
    // Long enough for a repeating sequence to send its event again; the count must stay at one.
    advance(20);
    EXPECT_EQ(count(analytics->events(), "Phase1Boy1ViewEnd"), 1);
}

TEST_F(TreatmentTest, NextWaitsUntilTheWellDonePopupHasFlownOff) {
    openAfterIntro();
    isPlayAreaPopupOpen = true;
    const double t0 = engine::director().time();
    scene->startDischarge();
    // 2.0 s into the popup lies after "finish" at 1.35 s, when the button is in place, and before
    // the popup has gone at 4.35 s.
    advanceTo(t0 + 2.35 + 2.0);
    tap(centreOf(scene->settingPanel->nextButton));
    frames(2);
    EXPECT_TRUE(stage.requests.empty()) << "Next is on screen but inert while the popup is up";
    advanceTo(t0 + 2.35 + 4.4);
    tap(centreOf(scene->settingPanel->nextButton));
    // Must be an assertion, since back() on an empty list is undefined.
    ASSERT_FALSE(stage.requests.empty());
    EXPECT_EQ(stage.requests.back().name, "LoadingScreen");
}

TEST_F(TreatmentTest, PopupStyleBBouncesInWaitsLongerFliesHigherAndGoes) {
    // Patient 3's profile on a bare scene.
    start(BareTreatmentScene::createScene(patient3Profile()));
    // The scene was started directly, not through openScene, so the fixture's own scene pointer
    // stays null and the checks go through girl.
    auto* girl = screen<BareTreatmentScene>();
    ASSERT_NE(girl, nullptr);
    const double t0 = engine::director().time();
    auto at = [t0](double t) { advanceTo(t0 + t); };
    // Called directly, without a discharge before it, so the times below have no 2.35 s offset.
    girl->welldone_popup();
    // Kept for the position checks up to 5.5 s. Once the popup has been taken away this pointer
    // may dangle, so the later checks go through girl.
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
    // A null member alone would not prove removal; this also checks that no such node is left
    // among the scene's children.
    for (const auto& child : girl->getChildren()) EXPECT_NE(child->getName(), "wellDoneLayer");
    advance(10);
    EXPECT_EQ(count(analytics->events(), "Phase3GirlInjuryViewEnd"), 1);
}
