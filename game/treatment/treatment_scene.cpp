// The skeleton every treatment scene is built on, its input lock and the tool cycle.
#include "game/treatment/treatment_scene.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/input/listeners.h"
#include "engine/particles/particle_system.h"
#include "engine/stage/engine.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/app/sound.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/scene_opening.h"

using namespace engine;

namespace {
// release schedules the pulse under this key and resetBadge cancels it by the same key.
constexpr const char* kPulseKey = "progressToolEffect";
}

// Tools are numbered from 1, so each vector gets one slot more than the tool count: with 8 tools
// the indices run from 0 to 8, and 0 belongs to no tool. The profile is held by reference and must
// outlive the scene.
TreatmentScene::TreatmentScene(const TreatmentProfile& profile) : m_profile(profile) {
    const auto slots = static_cast<size_t>(profile.toolCount) + 1;
    toolDone.assign(slots, 0);
    panelTools.assign(slots, nullptr);
    movingTools.assign(slots, nullptr);
}

Vec2 TreatmentScene::eyeballRestPosition() { return DesignPoint(384, 739) + Vec2(0, -1.5f); }

// The order matters: background has to be set before lockInput, which runs its delay on it, and
// the moving tools must exist before buildToolChildren. The tool table is filled and the listeners
// are registered last, when the nodes they work with are there.
bool TreatmentScene::init() {
    if (!Layer::init()) return false;
    const OpenedTreatmentScene opened = openTreatmentScene(*this, m_profile);
    settingPanel = opened.settingPanel;
    background = opened.background;
    toolSlideCount = 1;
    lockInput(m_profile.introLock);

    buildPatient();
    buildMovingTools();
    buildToolChildren();

    touchProbe = addSprite(this, "SettingItem2.png", m_profile.skeleton.touchProbeZ, "touchProbe", kParkingPoint,
                           0.2f * DesignScale());
    buildToolParticles();
    auto makeParticle = [this](const char* file, int z, const char* name, Vec2 at) {
        auto system = ParticleSystem::create(file);
        system->setScale(CustomScaleX, DesignScaleY());
        system->setPosition(at);
        system->stopSystem();
        return addChild(std::move(system), z, name);
    };
    toolCompleteParticle = makeParticle("ToolCompleteParticle.plist", m_profile.skeleton.toolCompleteParticleZ,
                                        "toolCompleteParticle", kParkingPoint);
    const Vec2 fullAt = m_profile.skeleton.fullScreenParticleAt;
    fullScreenParticle = makeParticle("Full_Screen_Particle.plist", m_profile.skeleton.fullScreenParticleZ,
                                      "fullScreenParticle", DesignPoint(fullAt.x, fullAt.y));
    buildProgressBar();
    buildHintArrows();
    storeFixedPoints();
    declareTools(m_tools);
    registerListeners();
    return true;
}

void TreatmentScene::buildMovingTools() {
    for (int n = 1; n <= m_profile.toolCount; ++n) {
        movingTools[n] = addSprite(this, movingToolImage(n), m_profile.skeleton.movingToolsZ,
                                   indexedName("movingTools", n), kParkingPoint, DesignScale());
    }
}

void TreatmentScene::buildHintArrows() {
    const auto& skeleton = m_profile.skeleton;
    for (int i = 0; i < skeleton.hintArrowCount; ++i) {
        auto* arrow = addSprite(this, "common_ArrowIndication.png", skeleton.hintArrowsZ, indexedName("hintArrows", i),
                                kParkingPoint, 1.0f);
        arrow->setRotation(180.0f);
        arrow->setScale(CustomScaleX * 0.6f, DesignScaleY() * 0.6f);
        arrow->setVisible(false);
        // Each cycle goes 5 units down and 5 back up, so it ends where it began and the arrow does
        // not drift however long it repeats.
        auto bob = Repeat::create(Sequence::create(MoveBy::create(0.5f, {0, -5}), MoveBy::create(0.5f, {0, 5})),
                                  Repeat::kForever);
        if (skeleton.hintArrowsWaitAndShow)
            arrow->runAction(Sequence::create(DelayTime::create(1.0f), Show::create(), std::move(bob)));
        else
            arrow->runAction(std::move(bob));
        hintArrows.push_back(arrow);
    }
}

void TreatmentScene::registerListeners() {
    listenForTouches(this, [this](Touch& t) { return onTouchesBegan(t); }, [this](Touch& t) { onTouchesMoved(t); },
                     [this](Touch& t) { onTouchesEnded(t); });
    listenForKeyReleases(this, [this](KeyCode key) { onKeyReleased(key); });
}

// Any action on background counts as a lock, so overlapping locks last until the latest one ends:
// 0.6 s started at 0 and 1.2 s started at 0.1 s free the input at 1.3 s.
bool TreatmentScene::isInputLocked() const { return background->getNumberOfRunningActions() > 0; }

void TreatmentScene::lockInput(float seconds) { background->runAction(DelayTime::create(seconds)); }

// --- input ------------------------------------------------------------------

bool TreatmentScene::onTouchesBegan(Touch& touch) {
    touchPoint = convertTouchToNodeSpace(touch);
    if (isInputLocked()) return true;
    // The patient's own pick-up goes first; when it takes a tool the icons are not tried, so one
    // touch cannot take two.
    if (pickUpOwnWay(touch)) {
        if (!skipsEyeNudge(currentTool)) nudgeEyes(touch.getDelta(), m_profile.eyeNudgeBegan);
        return true;
    }
    for (int i = 1; i <= m_profile.toolCount; ++i) {
        Sprite* icon = panelTools[i];
        if (!icon || !icon->getBoundingBox().containsPoint(touchPoint)) continue;
        // The flight's last step hides the moving sprite and shows the icon, which would undo a
        // pick-up made before it lands.
        if (m_profile.pickUpWaitsForFlight && movingTools[i]->getNumberOfRunningActions() > 0) continue;
        // Finished icons (252) and waiting ones (150) fail the opacity test. A refused icon does
        // not end the search, so another icon under the same point still gets its turn.
        if (icon->getOpacity() != 255 || toolInHand != 0 || !extraPickUpGuard(i)) continue;
        pickUp(i, touch);
        break;
    }
    // After a pick-up currentTool is already the new tool, so its holdsGaze applies to this very
    // touch.
    if (!skipsEyeNudge(currentTool)) nudgeEyes(touch.getDelta(), m_profile.eyeNudgeBegan);
    return true;
}

void TreatmentScene::onTouchesMoved(Touch& touch) {
    touchPoint = convertTouchToNodeSpace(touch);
    if (m_profile.lockGuardsDragAndRelease && isInputLocked()) return;
    if (!skipsEyeNudge(currentTool)) nudgeEyes(touch.getDelta(), m_profile.eyeNudgeMoved);
    if (toolInHand == 1) dragTool(currentTool, touch);
}

void TreatmentScene::onTouchesEnded(Touch& touch) {
    touchPoint = convertTouchToNodeSpace(touch);
    endTouch();
}

// The eyes return to rest before the lock is checked, so they recover even when the lock holds
// back the release.
void TreatmentScene::endTouch() {
    charEyeballs->stopAllActions();
    charEyeballs->setPosition(eyeballRestPosition());
    if (m_profile.lockGuardsDragAndRelease && isInputLocked()) return;
    if (toolInHand == 1) release();
}

// The shifts add up over a drag until endTouch resets them. With a factor of 0.025, a finger
// movement of 40 units shifts the eyes by 1.
void TreatmentScene::nudgeEyes(Vec2 delta, float factor) {
    charEyeballs->setPosition(charEyeballs->getPosition() + delta * factor);
}

// --- the tool cycle -------------------------------------------------------

void TreatmentScene::resetBadge() {
    unschedule(kPulseKey);
    progressCircle->stopAllActions();
    // Stopping the actions can leave the badge at any size within its pulse, so the scale is set
    // back explicitly.
    progressCircle->setScale(DesignScale());
}

void TreatmentScene::pickUp(int tool, Touch& touch) {
    resetBadge();

    toolInHand = 1;
    playSoundEffect("toolPickUp.mp3");
    currentTool = tool;
    // The icon's place at this moment is where flyToolHome will send the moving sprite.
    toolHomePosition = panelTools[tool]->getPosition();
    if (m_profile.popOnPickUp) {
        movingTools[tool]->runAction(
            Sequence::create(ScaleTo::create(0.1f, 1.1f * DesignScale()), ScaleTo::create(0.1f, DesignScale())));
    }
    settingPanel->HideSettingPanel();
    panelTools[tool]->setVisible(false);
    movingTools[tool]->setVisible(true);
    SadExpression();
    if (usesProgressBar(tool) && !isProgressBarOnScreen()) progress_entry();
    startTool(tool, touch);
}

void TreatmentScene::release() {
    // The badge pulses again after 4 to 6 s of waiting.
    const float interval = 4.0f + 2.0f * randomFraction();
    // This is a timer and not an action, so the stopAllActions below does not cancel it.
    schedule([this](float) { progressToolEffect(); }, kPulseKey, interval);

    if (m_profile.releaseStopsLayerAndEffects) audio().stopAllEffects();
    // The tool's own sound is also stopped by its id, for the profiles that leave the other
    // effects playing.
    audio().stopEffect(toolLoopSoundId);
    toolInHand = 0;
    if (m_profile.releaseStopsLayerAndEffects) stopAllActions();
    settingPanel->ShowSettingPanel();
    // The lock runs on background and not on the layer, so stopping the layer's actions does not
    // lift it.
    lockInput(m_profile.releaseLock);
    NormalExpression();

    for (auto* arrow : hintArrows) arrow->setVisible(false);
    touchProbe->setPosition(kParkingPoint);
    // currentTool keeps its number after the release and still names the tool to tidy up and send
    // home; toolInHand alone tells whether a tool is held.
    cleanUpTool(currentTool);
    sendToolHome(currentTool);
}

void TreatmentScene::startTool(int tool, Touch& touch) {
    const ToolRow* row = toolRow(tool);
    if (!row) return;
    placeTool(*this, tool, row->grip, true);
    if (row->behaviour) row->behaviour->start({*this, tool, row->grip}, touch);
}

// A tool without a row counts as using the bar, the same default as in ToolRow.
bool TreatmentScene::usesProgressBar(int tool) const {
    const ToolRow* row = toolRow(tool);
    return !row || row->usesProgressBar;
}

// Without a row the eyes follow the finger, which also covers currentTool 0 before the first
// pick-up.
bool TreatmentScene::skipsEyeNudge(int tool) const {
    const ToolRow* row = toolRow(tool);
    return row && row->holdsGaze;
}

void TreatmentScene::placeFromGrip(int tool) {
    if (const ToolRow* row = toolRow(tool)) ToolUse{*this, tool, row->grip}.place();
}

void TreatmentScene::dragTool(int tool, Touch& touch) {
    const ToolRow* row = toolRow(tool);
    if (row && row->behaviour) row->behaviour->drag({*this, tool, row->grip}, touch);
}

void TreatmentScene::cleanUpTool(int tool) {
    const ToolRow* row = toolRow(tool);
    if (row && row->behaviour) row->behaviour->cleanUp({*this, tool, row->grip});
}

void TreatmentScene::sendToolHome(int tool) {
    const ToolRow* row = toolRow(tool);
    // A true result from sendHome means the behaviour has dealt with the tool itself, so the
    // default flight is left out.
    if (row && row->behaviour && row->behaviour->sendHome({*this, tool, row->grip})) return;
    flyToolHome(tool, 0.3f);
}

void TreatmentScene::flyToolHome(int tool, float seconds) {
    Sprite* moving = movingTools[tool];
    Sprite* icon = panelTools[tool];
    // The sound starts together with the flight, and the icon replaces the sprite only on arrival.
    // Both sprites are captured here because currentTool may already be another tool by then.
    moving->runAction(Sequence::create(
        Spawn::create(CallFunc::create([] { playSoundEffect("tool_back_to_place.mp3"); }),
                      MoveTo::create(seconds, toolHomePosition)),
        CallFunc::create([icon, moving] {
            icon->setVisible(true);
            moving->setVisible(false);
        })));
}

// Goes through endTouch, so where lockGuardsDragAndRelease is set it obeys the input lock just as
// a lifted finger does.
void TreatmentScene::forceRelease(const Touch* touch) {
    if (touch) touchPoint = convertTouchToNodeSpace(*touch);
    endTouch();
}

void TreatmentScene::markJobFinished(int tool) {
    Sprite* icon = panelTools[tool];
    // Going from 255 to 252 barely changes the look but fails the pick-up's test for exactly 255.
    if (icon && icon->getOpacity() == kIconAvailable) icon->setOpacity(kIconFinished);
}

void TreatmentScene::completeLater(float delay, int tool, bool praise, std::function<void()> first) {
    // A timer, not an action: a release stops every action of the scene layer in
    // some patients, and a completion must not be lost to a release.
    markJobFinished(tool);
    // The key carries the tool number, so the completions of two tools can wait side by side: tool
    // 3 uses completeTool3 and tool 4 completeTool4.
    scheduleOnce(
        [this, tool, praise, first](float) {
            if (first) first();
            // The flag is set before DustComplete because profiles with needsDoneFlag apply a
            // completion row only once it is set.
            toolDone[tool] = 1;
            DustComplete(nullptr, tool);
            if (praise) settingPanel->play_vocal();
        },
        delay, "completeTool" + std::to_string(tool));
}

// The release comes first: in some profiles it stops every sound effect, which would cut off the
// completion sound if that had already started.
void TreatmentScene::finishJob(const Touch* touch, int tool, float delay) {
    forceRelease(touch);
    progress_complet_sound();
    completeLater(delay, tool, true);
}
