// Squeezing a treatment scene's layer below the top banner.
#include <algorithm>

#include "engine/nodes/layer.h"
#include "tests/game/app_fixture.h"

namespace {

struct BannerCase {
    const char* name;
    std::optional<std::string> answer;  // nothing: the host has no bannerHeight method
    float expectedScaleY;
};

void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }

class BannerSqueezeTest : public AppShellTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerSqueezeTest, SqueezesOnceFromTheBottomEdge) {
    const BannerCase& c = GetParam();
    Device_Resosultion_Height = 1024.0f;
    if (c.answer) answer("bannerHeight", c.answer);
    auto layer = engine::Layer::create();

    ClinicApplication::GetBannerHeight(layer.get());
    EXPECT_EQ(layer->getAnchorPoint(), (engine::Vec2{0.5f, 0.0f}));
    EXPECT_FLOAT_EQ(layer->getScaleY(), c.expectedScaleY);
    EXPECT_EQ(layer->getScaleX(), 1.0f);

    // A second call finds a squeezed layer and leaves it; a layer still at scale 1 is squeezed now.
    answer("bannerHeight", "256");
    ClinicApplication::GetBannerHeight(layer.get());
    EXPECT_FLOAT_EQ(layer->getScaleY(), c.expectedScaleY != 1.0f ? c.expectedScaleY : 0.75f);
}

INSTANTIATE_TEST_SUITE_P(Heights, BannerSqueezeTest,
                         ::testing::Values(BannerCase{"Pixels", "128", 1.0f - 128.0f / 1024.0f},
                                           BannerCase{"LeadingBlanksAndUnit", "  64px", 1.0f - 64.0f / 1024.0f},
                                           BannerCase{"Zero", "0", 1.0f},
                                           BannerCase{"NotANumber", "tall", 1.0f},
                                           BannerCase{"Empty", "", 1.0f},
                                           BannerCase{"MethodMissing", std::nullopt, 1.0f},
                                           // Answers no banner can mean are held to 0 .. a quarter of the screen.
                                           BannerCase{"Negative", "-99999999999", 1.0f},
                                           BannerCase{"TallerThanTheScreen", "2000", 0.75f},
                                           BannerCase{"JustOverAQuarter", "257", 0.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scene asks again every second: the same bad answer is reported once, a new one again.
TEST_F(AppShellTest, AnOutOfRangeBannerHeightIsReportedOnce) {
    Device_Resosultion_Height = 1024.0f;
    auto squeezeWith = [&](const char* height) {
        answer("bannerHeight", height);
        auto layer = engine::Layer::create();
        ClinicApplication::GetBannerHeight(layer.get());
    };
    ::testing::internal::CaptureStderr();
    squeezeWith("-5");
    squeezeWith("-5");
    squeezeWith("100");
    squeezeWith("9999");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("banner height -5 "), std::string::npos) << err;
    EXPECT_NE(err.find("banner height 9999 "), std::string::npos) << err;
    EXPECT_NE(err.find("using 256"), std::string::npos) << err;
}

// A scene built before any launch has no screen height to measure the banner against.
TEST_F(AppShellTest, WithoutARecordedScreenHeightTheLayerKeepsItsHeight) {
    Device_Resosultion_Height = 0.0f;
    for (const char* height : {"0", "128"}) {
        answer("bannerHeight", height);
        auto layer = engine::Layer::create();
        ClinicApplication::GetBannerHeight(layer.get());
        EXPECT_EQ(layer->getScaleY(), 1.0f) << height;
        EXPECT_EQ(layer->getAnchorPoint(), (engine::Vec2{0.5f, 0.0f}));
    }
}

TEST_F(AppShellTest, AlreadyScaledLayerIsNotAskedAbout) {
    answer("bannerHeight", "100");
    auto layer = engine::Layer::create();
    layer->setScaleY(0.9f);
    ClinicApplication::GetBannerHeight(layer.get());
    EXPECT_EQ(host->count("bannerHeight"), 0u);
    EXPECT_EQ(layer->getAnchorPoint(), engine::Layer::create()->getAnchorPoint());
}

}  // namespace
