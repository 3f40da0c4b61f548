/*
 * Puts a layer into a scene named after the profile; the layer's init has openTreatmentScene do
 * the opening steps and keeps the panel and background it returns.
 */
#include "game/patients/patient_stand_in.h"

#include "game/treatment/scene_opening.h"

using namespace engine;

std::shared_ptr<Scene> PatientStandIn::createScene(const TreatmentProfile& profile) {
    auto scene = Scene::create();
    scene->setName(profile.sceneName);
    // Without a layer the scene is still returned, named but empty.
    if (auto layer = createNode<PatientStandIn>(profile)) scene->addChild(std::move(layer));
    return scene;
}

bool PatientStandIn::init(const TreatmentProfile& profile) {
    if (!Layer::init()) return false;
    const OpenedTreatmentScene opened = openTreatmentScene(*this, profile);
    settingPanel = opened.settingPanel;
    background = opened.background;
    return true;
}
