/*
 * Runs the opening steps shared by treatment scenes on a layer, driven by the profile, and hands
 * back the two nodes it creates. The layer owns both nodes, so the pointers in the result last no
 * longer than they do.
 */
#include "game/treatment/scene_opening.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/app/clinic_application.h"
#include "game/app/design_fit.h"
#include "game/app/game_analytics.h"
#include "game/app/game_state.h"
#include "game/app/marblewing.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"

using namespace engine;

OpenedTreatmentScene openTreatmentScene(Layer& layer, const TreatmentProfile& profile) {
    layer.setName(profile.sceneName);
    Layer* self = &layer;
    // Called directly as well, because the repeating action below waits a full second before its
    // first call.
    ClinicApplication::GetBannerHeight(self);
    layer.runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(1.0f), CallFunc::create([self] { ClinicApplication::GetBannerHeight(self); }))));

    game_analytics::setCurrentScreen(profile.screenName);
    game_analytics::logEvent(profile.startEvent());
    Marblewing::showBannerAdsTop();
    Marblewing::hideIconAd();
    // Set before the panel is built, since the panel's optional horizontal scaling reads
    // CustomScaleX.
    CustomScaleX = DesignScaleX();
    CustomScaleY = DesignScaleY();

    OpenedTreatmentScene opened;
    // If no panel is created, settingPanel stays null in the result while the background is still
    // added.
    if (auto panel = SettingPanel::create()) {
        opened.settingPanel = layer.addChild(std::move(panel), profile.skeleton.settingPanelZ, "settingPanel");
        opened.settingPanel->setPositionY(opened.settingPanel->getPositionY() + 250.0f);
        if (profile.skeleton.settingPanelScaledX) opened.settingPanel->setScaleX(CustomScaleX);
    }
    opened.background = addSprite(&layer, "p1_bg.png", 0, "background", DesignPoint(384, 512), DesignScale());
    return opened;
}
