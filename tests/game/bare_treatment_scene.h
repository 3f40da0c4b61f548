#pragma once
// A treatment scene with any patient's profile and just the nodes the
// framework needs (face, table, panel, icons), so that the framework and the
// tool kit can be seen at work without a whole patient. The test hands it
// its tool table, and may add targets of its own before declaring the tools.
#include <functional>
#include <memory>
#include <string>

#include "engine/nodes/layer.h"
#include "engine/nodes/scene.h"
#include "game/app/design_fit.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/treatment_scene.h"

class BareTreatmentScene : public TreatmentScene {
public:
    using Declare = std::function<void(BareTreatmentScene&, ToolTable&)>;

    BareTreatmentScene(const TreatmentProfile& profile, Declare declare)
        : TreatmentScene(profile), m_declare(std::move(declare)) {}

    static std::shared_ptr<engine::Scene> createScene(const TreatmentProfile& profile, Declare declare = {}) {
        auto scene = engine::Scene::create();
        auto layer = std::make_shared<BareTreatmentScene>(profile, std::move(declare));
        if (layer->init()) scene->addChild(std::move(layer));
        return scene;
    }

    /// Every icon sits here (only the lit one can be taken).
    static engine::Vec2 iconPlace() { return DesignPoint(392, 140); }

protected:
    void buildPatient() override {
        chairLayer = addChild(engine::Layer::create(), 5, "chairLayer");
        chairLayer->setScale(0.32f);
        seatedPatient = addSprite(chairLayer, "p3_girl2char1.png", 0, "girlSeated", DesignPoint(384, 304), 1);
        characterLayer = addChild(engine::Layer::create(), 10, "characterLayer");
        for (auto member : {&BareTreatmentScene::charEyeballs, &BareTreatmentScene::charEyebrows,
                            &BareTreatmentScene::charOpenEyes, &BareTreatmentScene::charClosedEyes})
            this->*member = addSprite(characterLayer, "p3_char_eyelash.png", 0, "face", eyeballRestPosition(), 1);
        table = addSprite(this, "p1_table.png", 19, "table", DesignPoint(384, -20), 1);
        toolPanelLayer = addChild(engine::Layer::create(), 20, "toolPanelLayer");
        toolPanel = addSprite(toolPanelLayer, "p1_panel.png", 0, "toolPanel", DesignPoint(384, 35), 1);
        for (int n = 1; n <= profile().toolCount; ++n) {
            panelTools[n] =
                addSprite(toolPanelLayer, "p3_panel_tool_7.png", 0, indexedName("panelTools", n), iconPlace(), 1);
            panelTools[n]->setOpacity(n == 1 ? kIconAvailable : kIconWaiting);
        }
    }
    std::string movingToolImage(int) const override { return "p3_panel_tool_7.png"; }
    void declareTools(ToolTable& tools) override {
        if (m_declare) m_declare(*this, tools);
    }

private:
    Declare m_declare;
};
