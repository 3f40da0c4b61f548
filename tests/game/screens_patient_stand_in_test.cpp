// The scene that stands in for a patient not built yet (here made from patient
// 4's profile): it squeezes below the top banner and keeps doing so as it loads.
#include "game/app/host_classes.h"
#include "game/patients/patient4/patient4_profile.h"
#include "game/patients/patient_stand_in.h"
#include "screens_fixture.h"

namespace {

using PatientStandInTest = ScreensTest;

TEST_F(PatientStandInTest, SqueezesBelowABannerThatLoadsLater) {
    answer("bannerHeight", "0");
    start(PatientStandIn::createScene(patient4Profile()));
    engine::Node* layer = engine::director().getRunningScene()->getChildren().front().get();
    EXPECT_EQ(layer->getScaleY(), 1.0f);

    // A quarter of the screen height.
    answer("bannerHeight", std::to_string(static_cast<int>(Device_Resosultion_Height / 4)));
    advance(1.0);
    EXPECT_FLOAT_EQ(layer->getScaleY(), 0.75f);
}

}  // namespace
