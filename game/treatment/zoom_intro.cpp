// The intro every patient shares: the seated patient zooms in to the close-up,
// then the instrument table and the tool panel rise with the first pair of icons.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/treatment/treatment_scene.h"

using namespace engine;

void TreatmentScene::startZoomIntro() {
    auto introEnds = [this] {
        seatedPatient->setVisible(false);
        characterLayer->setScale(1, 1);
        const Vec2 t = table->getPosition();
        table->runAction(EaseOut(MoveTo::create(0.5f, {t.x, t.y + 1024.0f * DesignScaleY()}), 0.3f));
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
    // A layer scales about its centre, so the chair grows from the middle of the screen.
    chairLayer->runAction(Sequence::create(
        DelayTime::create(m_profile.intro.wait),
        Spawn::create(EaseOut(MoveTo::create(1.0f, {0, 0}), 0.3f), EaseOut(ScaleTo::create(1.0f, 1.0f, 1.0f), 0.3f)),
        DelayTime::create(1.0f), CallFunc::create(introEnds)));
}
