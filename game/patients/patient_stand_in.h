#pragma once
// A treatment scene whose patient is not built yet: the opening steps of the
// real scene from the patient's profile (banner squeeze, analytics, settings
// panel, background), so the panel, the exit popup and the Next button work.
#include <memory>
#include <string>

#include "engine/nodes/layer.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"
#include "game/treatment/treatment_profile.h"

class SettingPanel;

class PatientStandIn : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> createScene(const TreatmentProfile& profile);
    using engine::Layer::init;  // the plain one stays callable beside the profile's
    bool init(const TreatmentProfile& profile);

    SettingPanel* settingPanel = nullptr;
    engine::Sprite* background = nullptr;
};
