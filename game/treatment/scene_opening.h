#pragma once
// The steps a treatment scene takes before its patient is built; the stand-ins
// of patients not built yet take the same ones.
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "game/treatment/treatment_profile.h"

class SettingPanel;

struct OpenedTreatmentScene {
    SettingPanel* settingPanel = nullptr;
    engine::Sprite* background = nullptr;
};

/// Names the layer after the scene class and keeps it below the top banner (tried
/// again every second, as the banner may load later); reports the screen and its
/// start event, shows the top banner and hides the icon ad, takes the screen-fit
/// factors, and adds the settings panel (raised by 250) and the background.
OpenedTreatmentScene openTreatmentScene(engine::Layer& layer, const TreatmentProfile& profile);
