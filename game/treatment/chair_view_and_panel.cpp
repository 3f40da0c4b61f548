// What the patients build alike before the first touch: the chair view and
// the intro that zooms in from it, the table and the tool panel.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/app/sound.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/treatment_scene.h"

using namespace engine;

namespace {
// The table waits this far below its place until the intro brings it up; the panel
// and its icons wait as far below theirs as they slide in a panel swap.
constexpr float kTableBelow = 1024.0f;
}  // namespace

Sprite* TreatmentScene::buildChairView(const std::string& seatedImage, const std::string& seatedName) {
    chairLayer = addChild(Layer::create(), 5, "chairLayer");
    chairLayer->setScale(0.32f);
    Sprite* chair = addSprite(chairLayer, "p3_char_chair.png", 0, "chair", placeAt({384, -160}, {0, -17}), DesignScale());
    seatedPatient = addSprite(chairLayer, seatedImage, 0, seatedName, DesignPoint(384, 304), DesignScale());
    return chair;
}

void TreatmentScene::buildCharacterLayer() {
    characterLayer = addChild(Layer::create(), 10, "characterLayer");
    characterLayer->setScale(0);
}

void TreatmentScene::runZoomInIntro() {
    auto introEnds = [this] {
        seatedPatient->setVisible(false);
        characterLayer->setScale(1, 1);
        const Vec2 t = table->getPosition();
        table->runAction(EaseOut(MoveTo::create(0.5f, {t.x, t.y + kTableBelow * DesignScaleY()}), 0.3f));
        const float rise = m_profile.slides.distance * DesignScaleY();
        const Vec2 p = toolPanel->getPosition();
        toolPanel->runAction(Sequence::create(
            DelayTime::create(0.5f),
            Spawn::create(CallFunc::create([] { playSoundEffect("Tool Entry & Exit 1.mp3"); }),
                          EaseOut(MoveTo::create(0.3f, {p.x, p.y + rise}), 0.5f)),
            CallFunc::create([this] {
                ToolEntry(0.5f, panelTools[1]);
                ToolEntry(0.5f, panelTools[2]);
            })));
    };
    chairLayer->runAction(Sequence::create(
        DelayTime::create(m_profile.intro.wait),
        Spawn::create(EaseOut(MoveTo::create(1.0f, {0, 0}), 0.3f), EaseOut(ScaleTo::create(1.0f, 1.0f, 1.0f), 0.3f)),
        DelayTime::create(1.0f), CallFunc::create(introEnds)));
}

void TreatmentScene::buildToolPanel(const std::vector<PanelIcon>& icons) {
    // Both in design units, as the intro raises them.
    const Vec2 below{0, -m_profile.slides.distance * DesignScaleY()};
    table = addSprite(this, "p1_table.png", 19, "table", placeAt({384, -20}, {0, -kTableBelow * DesignScaleY()}),
                      DesignScale());
    toolPanelLayer = addChild(Layer::create(), 20, "toolPanelLayer");
    if (m_profile.skeleton.toolPanelScaledY) toolPanelLayer->setScaleY(CustomScaleY);
    toolPanel = addSprite(toolPanelLayer, "p1_panel.png", 0, "toolPanel", placeAt({384, 35}, below), DesignScale());
    for (size_t i = 0; i < icons.size() && i + 1 < panelTools.size(); ++i) {
        const PanelIcon& row = icons[i];
        const int n = static_cast<int>(i) + 1;
        Sprite* icon = addSprite(toolPanelLayer, row.image, 0, indexedName("panelTools", n),
                                 placeAt(row.at, row.nudge + below), DesignScale());
        icon->setOpacity(n == 1 ? 255 : 150);
        panelTools[n] = icon;
    }
}
