#pragma once
// A treatment scene whose patient is not built yet: the scene layer with the
// background, the analytics screen name and the settings panel where the real
// scene puts them, so the panel, the exit popup and the Next button work.
#include <memory>
#include <string>

#include "engine/nodes/layer.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"

class SettingPanel;

struct PatientStandInProfile {
    std::string sceneClass;  ///< the treatment scene's class name, used as the node names
    std::string screenName;  ///< analytics screen name
    int panelZ = 500;
    bool panelTakesCustomScaleX = false;
};

class PatientStandIn : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> createScene(const PatientStandInProfile& profile);
    bool init(const PatientStandInProfile& profile);

    SettingPanel* settingPanel = nullptr;
    engine::Sprite* background = nullptr;
};
