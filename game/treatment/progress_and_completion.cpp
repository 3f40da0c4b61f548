// The progress bar, the panel icons' slides and the completion step of a tool.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "engine/stage/engine.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/app/sound.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/treatment_scene.h"

using namespace engine;

namespace {
constexpr const char* kPanelSlideSound = "Tool Entry & Exit 1.mp3";
}  // namespace

void TreatmentScene::buildProgressBar() {
    const auto& bar = m_profile.bar;
    const Vec2 place = DesignPoint(bar.onScreen.x, bar.onScreen.y);
    // Built at its off-screen place, so the first progress_entry brings it exactly to
    // bar.onScreen.
    progressBack = addSprite(this, "p1_prog_back.png", bar.z, "progressBack", place + designOffset(bar.offScreen), 1.0f);
    progressBack->setScale(CustomScaleX, DesignScaleY());
    const Size back = progressBack->getContentSize();

    auto timer = ProgressTimer::create(Sprite::create("p1_prog_front.png"));
    // The fill starts at the left edge and grows in width alone.
    timer->setMidpoint({0, 1});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(0);
    // The timer is a child of the back image, so the unscaled content size is the right measure
    // for centring it.
    timer->setPosition(back.width / 2, back.height / 2);
    progressTimer = progressBack->addChild(std::move(timer), 0, "progressTimer");

    auto badgeOffset = [&bar](Vec2 raw) { return bar.badgeOffsetsScaled ? designOffset(raw) : raw; };
    // The circle hangs on the bar and the icon on the circle: a slide of the bar carries both, and
    // a pulse of the circle scales the icon with it.
    progressCircle = addSprite(progressBack, "p1_prog_circle.png", 0, "progressCircle", badgeOffset({-14, 27}), 1.0f);
    progressIcon = addSprite(progressCircle, bar.firstIcon, 0, "progressIcon", badgeOffset({40, 40}), 1.0f);
}

// An exact comparison with the resting place, so the answer is false while the bar is still
// sliding along its axis.
bool TreatmentScene::isProgressBarOnScreen() const {
    const auto& bar = m_profile.bar;
    const Vec2 place = DesignPoint(bar.onScreen.x, bar.onScreen.y);
    // The bar travels along one axis; only that coordinate tells where it is.
    if (bar.offScreen.x != 0) return progressBack->getPositionX() == place.x;
    return progressBack->getPositionY() == place.y;
}

// Entry and exit are equal and opposite relative moves, so they must alternate. With an offset of
// {0, 500}, a second entry in a row would carry the bar 500 design units past its place.
void TreatmentScene::progress_entry() {
    const auto& bar = m_profile.bar;
    if (bar.resetOnEntry) progressTimer->setPercentage(0);
    // Relative to where the bar is when the slide starts.
    progressBack->runAction(Sequence::create(
        DelayTime::create(0), eased(MoveBy::create(bar.slideDuration, -designOffset(bar.offScreen)), bar.slideInEasing)));
}

void TreatmentScene::progress_exit(float delay, int tool) {
    const auto& bar = m_profile.bar;
    progressBack->runAction(Sequence::create(
        DelayTime::create(delay), eased(MoveBy::create(bar.slideDuration, designOffset(bar.offScreen)), bar.slideOutEasing),
        CallFunc::create([this, tool] {
            const auto& bar = m_profile.bar;
            // A tool number outside 1 to the end of toolDone counts as not done, so such a number
            // may be passed here.
            const bool done = tool >= 1 && tool < static_cast<int>(toolDone.size()) && toolDone[tool];
            // Runs after the slide out, so the icon changes once the bar is away. A tool without a
            // following icon leaves the present one.
            if (const std::string* icon = m_profile.progressIconAfter(tool); icon && (done || !bar.iconNeedsDoneFlag))
                progressIcon->setTexture(*icon);
            if (bar.resetOnExit) progressTimer->setPercentage(0);
        })));
}

void TreatmentScene::progressToolEffect() {
    const auto& pulse = m_profile.pulse;
    auto step = [&pulse](float scale) {
        return eased(ScaleTo::create(pulse.stepDuration, scale * DesignScale()), pulse.easing);
    };
    progressCircle->runAction(Repeat::create(
        Sequence::create(step(pulse.scales[0]), step(pulse.scales[1]), step(pulse.scales[2])), pulse.repeats));
}

void TreatmentScene::progress_complet_sound() { playSoundEffect("progress_bar.mp3"); }

void TreatmentScene::ToolComplete_Par(Vec2 point) {
    // The position is set before the restart so that the burst begins at this point.
    toolCompleteParticle->setPosition(point);
    toolCompleteParticle->resetSystem();
    playSoundEffect("particle 1.mp3");
}

// Icons called in one go slide in one after another: with toolSlideCount at 3 and a stagger step
// of 0.1 s, this one waits 0.3 s on top of the delay. The target is worked out from the position
// at the time of the call, so the icon must be at rest then.
void TreatmentScene::ToolEntry(float delay, Node* toolIcon) {
    const auto& slides = m_profile.slides;
    const Vec2 p = toolIcon->getPosition();
    toolIcon->runAction(Sequence::create(
        DelayTime::create(delay), DelayTime::create(static_cast<float>(toolSlideCount) * slides.staggerStep),
        Spawn::create(CallFunc::create([] { playSoundEffect(kPanelSlideSound); }),
                      EaseBackOut(MoveTo::create(slides.entryTime, p + Vec2(0, slides.distance * DesignScaleY()))))));
    // Counted at the call and not when the slide starts, so the next call in the same loop already
    // gets a later turn.
    toolSlideCount += 1;
}

// Leaving icons are not staggered, but they still raise toolSlideCount and so push back the
// entries that follow.
void TreatmentScene::ToolExit(float delay, Node* toolIcon) {
    const auto& slides = m_profile.slides;
    const Vec2 p = toolIcon->getPosition();
    toolIcon->runAction(Sequence::create(
        DelayTime::create(delay),
        Spawn::create(CallFunc::create([] { playSoundEffect(kPanelSlideSound); }),
                      MoveTo::create(slides.exitTime, p - Vec2(0, slides.distance * DesignScaleY())))));
    toolSlideCount += 1;
}

// Lowers the panel with the outgoing icons, then raises it with the incoming ones. With two icons
// leaving, the count goes from 1 to 3, so the first arrival waits 0.5 s plus three stagger steps.
// The callbacks hold copies of the swap because they run after this function has returned.
void TreatmentScene::runPanelSwap(const PanelSwap& swap) {
    const float distance = m_profile.slides.distance * DesignScaleY();
    const Vec2 p = toolPanel->getPosition();
    toolPanel->runAction(Sequence::create(
        DelayTime::create(swap.delay),
        Spawn::create(CallFunc::create([this, swap] {
                          toolSlideCount = 1;
                          for (int n : swap.out) ToolExit(0, panelTools[n]);
                          playSoundEffect(kPanelSlideSound);
                      }),
                      EaseOut(MoveTo::create(0.5f, {p.x, p.y - distance}), 0.5f)),
        CallFunc::create([this, swap, distance] {
            for (int n : swap.in) {
                if (swap.lightOnEntry) panelTools[n]->setOpacity(kIconAvailable);
                ToolEntry(0.5f, panelTools[n]);
            }
            // Read again once the panel is down, so the rise starts from where it really is and
            // undoes the same distance.
            const Vec2 q = toolPanel->getPosition();
            toolPanel->runAction(EaseOut(MoveTo::create(0.5f, {q.x, q.y + distance}), 0.5f));
        })));
}

// Closes a tool's step in order: optional release, input lock, progress bar and sounds, then the
// panel changes from the tool's completion row. A null touch is allowed and ends the touch through
// endTouch.
void TreatmentScene::DustComplete(Touch* touch, int tool) {
    const auto& completion = m_profile.completion;
    if (completion.runsRelease) {
        if (touch)
            onTouchesEnded(*touch);
        else
            endTouch();
        background->stopAllActions();
    }
    lockInput(m_profile.completionLock);

    const int n = tool;
    const CompletionRow* row = m_profile.completionRow(n);
    // The bar leaves unless a row says it stays, so a tool without a row still sends it away. This
    // comes before the done check and does not depend on it.
    if (!row || row->barExits) progress_exit(0.5f, n);
    if (completion.playsBarSound) progress_complet_sound();
    audio().stopEffect(toolLoopSoundId);

    if (!row) return;
    // Where the profile asks for it, an unfinished tool stops here and the panel icons stay as
    // they are. The tool must be a valid index into toolDone.
    if (completion.needsDoneFlag && !toolDone[n]) return;
    for (int i : row->dim) panelTools[i]->setOpacity(kIconWaiting);
    // Lighting follows dimming, so an icon named in both lists ends up available.
    for (int i : row->light) panelTools[i]->setOpacity(kIconAvailable);
    if (!row->delayedIcon.empty()) {
        const std::string icon = row->delayedIcon;
        // The tool panel serves as the timer here; the callback keeps its own copy of the icon
        // name until the delay is over.
        toolPanel->runAction(Sequence::create(DelayTime::create(row->iconDelay),
                                              CallFunc::create([this, icon] { progressIcon->setTexture(icon); })));
    }
    if (row->hasSwap) runPanelSwap(row->swap);
}
