#include "game/treatment/tools/popup_stage.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/app/sound_action.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {

/// The slide's sound beside it: a cue of its length, or one play at its start.
std::unique_ptr<FiniteTimeAction> slideSound(const char* file, float time, bool asCue) {
    if (asCue) return SoundAction::create(file, time);
    return CallFunc::create([file] { playSoundEffect(file); });
}

std::unique_ptr<FiniteTimeAction> callback(std::function<void()> fn) {
    return CallFunc::create([fn = std::move(fn)] {
        if (fn) fn();
    });
}

}  // namespace

void PopupStage::open() {
    m_closing = false;
    const Vec2 scale = openScaleFitted ? Vec2{openScale.x * DesignScaleX(), openScale.y * DesignScaleY()} : openScale;
    auto grow =
        Spawn::create(eased(ScaleTo::create(time, scale.x, scale.y), openEasing), slideSound(sound, time, soundAsCue));
    // Without a wait or a callback the slide starts at once, in the frame that asks for it.
    if (openDelay <= 0 && !onOpened) {
        layer->runAction(std::move(grow));
        return;
    }
    layer->runAction(Sequence::create(DelayTime::create(openDelay), std::move(grow), callback(onOpened)));
}

void PopupStage::close() {
    if (!layer || m_closing) return;
    m_closing = true;
    auto shrink = Spawn::create(eased(ScaleTo::create(closeTime, 0), closeEasing),
                                slideSound(closeSound ? closeSound : sound, closeTime, soundAsCue));
    std::vector<std::unique_ptr<FiniteTimeAction>> after;
    after.push_back(CallFunc::create([this] {
        m_closing = false;
        if (removeOnClose) layer = nullptr;
        if (onClosed) onClosed();
    }));
    if (removeOnClose) after.push_back(RemoveSelf::create());

    if (closeDelay <= 0 && !onClosing) {
        // The slide starts at once; what follows it waits beside it.
        layer->runAction(std::move(shrink));
        after.insert(after.begin(), DelayTime::create(closeTime));
        layer->runAction(Sequence::create(std::move(after)));
        return;
    }
    std::vector<std::unique_ptr<FiniteTimeAction>> steps;
    steps.push_back(DelayTime::create(closeDelay));
    steps.push_back(callback(onClosing));
    steps.push_back(std::move(shrink));
    for (auto& step : after) steps.push_back(std::move(step));
    layer->runAction(Sequence::create(std::move(steps)));
}

bool PopupStage::isBusy(const Node* lock) const {
    return layer->getNumberOfRunningActions() > 0 || (lock && lock->getNumberOfRunningActions() > 0);
}

Vec2 PopupStage::toLayer(Vec2 scenePoint) const {
    return layer->convertToNodeSpace(layer->getParent()->convertToWorldSpace(scenePoint));
}

void pulseOnTouch(Sprite* button, const char* sound) {
    playSoundEffect(sound);
    button->runAction(
        Sequence::create(ScaleTo::create(0.15f, 0.9f * DesignScale()), ScaleTo::create(0.15f, DesignScale())));
}
