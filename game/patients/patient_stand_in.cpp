#include "game/patients/patient_stand_in.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/app/clinic_application.h"
#include "game/app/design_fit.h"
#include "game/app/game_analytics.h"
#include "game/app/game_state.h"
#include "game/app/marblewing.h"
#include "game/screens/setting_panel.h"

using namespace engine;

std::shared_ptr<Scene> PatientStandIn::createScene(const PatientStandInProfile& profile) {
    auto scene = Scene::create();
    scene->setName(profile.sceneClass);
    if (auto layer = createNode<PatientStandIn>(profile)) scene->addChild(std::move(layer));
    return scene;
}

bool PatientStandIn::init(const PatientStandInProfile& profile) {
    if (!Layer::init()) return false;
    setName(profile.sceneClass);
    ClinicApplication::GetBannerHeight(this);
    // The banner may load later; the squeeze is tried again every second, as in the real scenes.
    runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1.0f), CallFunc::create([this] { ClinicApplication::GetBannerHeight(this); }))));

    game_analytics::setCurrentScreen(profile.screenName);
    game_analytics::logEvent(profile.screenName + "Start");
    Marblewing::showBannerAdsTop();
    Marblewing::hideIconAd();
    CustomScaleX = DesignScaleX();
    CustomScaleY = DesignScaleY();

    if (auto panel = SettingPanel::create()) {
        settingPanel = addChild(std::move(panel), profile.panelZ, "settingPanel");
        settingPanel->setPositionY(settingPanel->getPositionY() + 250);
        if (profile.panelTakesCustomScaleX) settingPanel->setScaleX(CustomScaleX);
    }

    auto bg = Sprite::create("p1_bg.png");
    bg->setPosition(DesignPoint(384, 512));
    bg->setScale(DesignScale());
    background = addChild(std::move(bg), 0, "background");
    return true;
}
