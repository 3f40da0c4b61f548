// The end of a treatment: the workplace clears, the patient is seen seated and
// happy again, and the well-done popup comes and flies off.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/game_analytics.h"
#include "game/app/game_state.h"
#include "game/app/sound.h"
#include "game/app/sound_action.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/treatment_scene.h"

using namespace engine;

namespace {
// Equal to the scale buildChairView gives the chair layer, so the view zooms back out to where the
// intro began.
constexpr float kSeatedScale = 0.32f;
}

// Starts three independent timelines, on the table, the tool panel and the chair layer. The table
// is gone at 0.85 + 0.5 = 1.35 s, just when the chair layer begins its zoom, and the popup opens
// when that ends at 2.35 s.
void TreatmentScene::startDischarge() {
    const auto& discharge = m_profile.discharge;
    const Vec2 t = table->getPosition();
    table->runAction(Sequence::create(DelayTime::create(0.85f),
                                      EaseOut(MoveTo::create(0.5f, {t.x, t.y - 1024.0f * DesignScaleY()}), 0.3f)));

    const Vec2 p = toolPanel->getPosition();
    toolPanel->runAction(Spawn::create(
        CallFunc::create([this] {
            // Restarts the slide count before ToolExit, which raises it to 2.
            toolSlideCount = 1;
            ToolExit(0, panelTools.back());
            playSoundEffect("Tool Entry & Exit 1.mp3");
        }),
        EaseOut(MoveTo::create(0.5f, {p.x, p.y - discharge.panelDrop * DesignScaleY()}), 0.5f)));

    chairLayer->runAction(Sequence::create(
        DelayTime::create(1.35f), CallFunc::create([this] {
            // The happy image is set before the patient is shown, and the close-up is scaled away
            // in the same callback, so no frame lies between the two views.
            seatedPatient->setTexture(m_profile.discharge.happyImage);
            seatedPatient->setVisible(true);
            characterLayer->setScale(0);
        }),
        Spawn::create(EaseOut(ScaleTo::create(1.0f, kSeatedScale), 0.3f), MoveTo::create(1.0f, {0, 0})),
        CallFunc::create([this] {
            welldone_popup();
            // The patient keeps blinking happily in the chair.
            const std::string happy = m_profile.discharge.happyImage;
            const std::string blink = m_profile.discharge.blinkImage;
            Sprite* seated = seatedPatient;
            // One round lasts 2.4 s, with the blink image on for 0.2 s of it. The callbacks hold
            // their own copies of the image names because they run long after this function has
            // returned.
            seated->runAction(Repeat::create(
                Sequence::create(DelayTime::create(1.0f), CallFunc::create([seated, blink] { seated->setTexture(blink); }),
                                 DelayTime::create(0.2f), CallFunc::create([seated, happy] { seated->setTexture(happy); }),
                                 DelayTime::create(1.2f)),
                Repeat::kForever));
        })));
}

void TreatmentScene::welldone_popup() {
    const bool styleA = m_profile.discharge.popupStyle == DischargeProfile::PopupStyle::A;
    wellDoneLayer = addChild(Layer::create(), m_profile.discharge.wellDoneZ, "wellDoneLayer");
    wellDoneLayer->setPosition(0, 0);
    wellDoneLayer->setScale(0);
    wellDoneBoard = addSprite(wellDoneLayer, "ws_popup.png", 0, "wellDoneBoard",
                              {384 * DesignScaleX(), 512 * DesignScaleY() + 25}, DesignScale());
    wellDoneText = addSprite(wellDoneLayer, "ws_text.png", 0, "wellDoneText", DesignPoint(378, 520), 0);
    // The character waits 2000 unscaled units above its place. The image follows the patient
    // number, so patient 3 uses ws_char_3.png.
    wellDoneCharacter = addSprite(wellDoneLayer, "ws_char_" + std::to_string(m_profile.patient) + ".png", 0,
                                  "wellDoneCharacter", {389 * DesignScaleX(), 874 * DesignScaleY() + 2000},
                                  DesignScale());

    // Collected in a vector because the styles differ in the number of steps; the vector is moved
    // into the sequence at the end.
    std::vector<std::unique_ptr<FiniteTimeAction>> steps;
    if (styleA) {
        steps.push_back(Spawn::create(SoundAction::create("pop up Window open.mp3", 0.5f),
                                      EaseOut(ScaleTo::create(0.3f, 1.15f * DesignScaleX(), 1.15f), 0.5f)));
        steps.push_back(ScaleTo::create(0.3f, 0.9f * DesignScaleX(), 0.9f));
        steps.push_back(EaseOut(ScaleTo::create(0.3f, DesignScaleX(), DesignScaleY()), 0.5f));
    } else {
        steps.push_back(Spawn::create(SoundAction::create("pop up Window open.mp3", 0.5f),
                                      EaseBackOut(ScaleTo::create(0.3f, 1.15f * DesignScale()))));
        steps.push_back(EaseBackOut(ScaleTo::create(0.3f, DesignScale())));
    }
    steps.push_back(CallFunc::create([this, styleA] {
        const Easing easing = styleA ? Easing::none() : Easing::backOut();
        wellDoneText->runAction(eased(ScaleTo::create(0.25f, DesignScaleX(), DesignScaleY()), easing));
        const Vec2 c = wellDoneCharacter->getPosition();
        // Takes off the same unscaled 2000 that was added when the character was built, so it
        // lands exactly on its place.
        wellDoneCharacter->runAction(eased(MoveTo::create(0.25f, {c.x, c.y - 2000}), easing));
    }));
    // The callback before this starts actions on other nodes and returns at once, so the sequence
    // needs its own wait for their 0.25 s.
    steps.push_back(DelayTime::create(0.25f));
    steps.push_back(CallFunc::create([this, styleA] {
        // Next is in place from here on, but the panel still refuses touches until
        // isPlayAreaPopupOpen is cleared after the popup has flown off.
        settingPanel->nextButton->setPosition(DesignPoint(690, 700));
        game_analytics::logEvent(m_profile.endEvent());
        if (styleA) settingPanel->ShowSettingPanel();
        settingPanel->OpenSettingPanel();
        fullScreenParticle->resetSystem();
        playSoundEffect("particle 2.mp3");
    }));
    steps.push_back(DelayTime::create(styleA ? 2.5f : 4.0f));
    const Vec2 at = wellDoneLayer->getPosition();
    const float rise = (styleA ? 1024.0f : 1524.0f) * DesignScaleY();
    auto flyOff = MoveTo::create(0.5f, {at.x, at.y + rise});
    steps.push_back(Spawn::create(SoundAction::create("pop up Window close.mp3", 0.5f),
                                  eased(std::move(flyOff), styleA ? Easing::in(0.5f) : Easing::backIn())));
    // From now on the settings panel answers again: Next and Home work.
    steps.push_back(CallFunc::create([this, styleA] {
        isPlayAreaPopupOpen = false;
        // Style B removes the layer in the next step, so the pointers to it and its children are
        // cleared first. Style A keeps the layer off screen and its pointers with it.
        if (!styleA) wellDoneLayer = nullptr, wellDoneBoard = nullptr, wellDoneText = nullptr, wellDoneCharacter = nullptr;
    }));
    // Has to be the last step, since it removes the very node that runs the sequence.
    if (!styleA) steps.push_back(RemoveSelf::create());
    wellDoneLayer->runAction(Sequence::create(std::move(steps)));
}
