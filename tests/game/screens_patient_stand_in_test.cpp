// The scenes that stand in for patients not built yet: named like the real
// scene, they squeeze below the top banner and keep doing so as it loads.
#include "game/app/host_classes.h"
#include "game/patients/patient_scenes.h"
#include "screens_fixture.h"

namespace {

class PatientStandInTest : public ScreensTest, public ::testing::WithParamInterface<int> {};

TEST_P(PatientStandInTest, SqueezesBelowABannerThatLoadsLater) {
    answer("bannerHeight", "0");
    start(createPatientScene(GetParam()));
    engine::Node* layer = engine::director().getRunningScene()->getChildren().front().get();
    EXPECT_EQ(layer->getScaleY(), 1.0f);

    // A quarter of the screen height.
    answer("bannerHeight", std::to_string(static_cast<int>(Device_Resosultion_Height / 4)));
    advance(1.0);
    EXPECT_FLOAT_EQ(layer->getScaleY(), 0.75f);
}

INSTANTIATE_TEST_SUITE_P(Patients, PatientStandInTest, ::testing::Values(3));

}  // namespace
