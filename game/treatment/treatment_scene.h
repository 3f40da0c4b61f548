#pragma once
// TreatmentScene: what the four treatment scenes share, written once. A
// patient's scene class derives from it, hands it the patient's profile
// (plain data: z-orders, locks, slides, tables) and fills in the hooks below
// with what is really its own: its nodes and each tool's work.
//
// The tool cycle: a pick-up of the one icon at opacity 255, the drag (the
// behaviour of currentTool's row in the patient's tool table), the release
// (the tool flies home), and once a job is done the completion step
// DustComplete, which dims the finished icon, lights the next one and swaps
// the panel's pair. The input lock is a plain delay running on `background`.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/touch.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/tool_table.h"
#include "game/treatment/treatment_profile.h"

namespace engine {
class ParticleSystem;
}
class SettingPanel;

class TreatmentScene : public engine::Layer {
public:
    explicit TreatmentScene(const TreatmentProfile& profile);
    const TreatmentProfile& profile() const { return m_profile; }

    /// Builds the whole scene: banner squeeze, analytics, settings panel, the
    /// patient, the tools, the probe, particles, progress bar, hint arrows and
    /// the listeners. False only when the engine's layer cannot initialise.
    bool init() override;

    bool onTouchesBegan(engine::Touch& touch);
    void onTouchesMoved(engine::Touch& touch);
    void onTouchesEnded(engine::Touch& touch);
    /// The back key does nothing during a treatment (the settings panel has its own).
    void onKeyReleased(engine::KeyCode) {}

    // --- progress bar and completion -------------------------------------------
    void progress_entry();
    /// The bar slides out after `delay` s; then its icon becomes the one after `tool`.
    void progress_exit(float delay, int tool);
    void progressToolEffect();
    void progress_complet_sound();
    void ToolComplete_Par(engine::Vec2 point);
    void ToolEntry(float delay, engine::Node* toolIcon);
    void ToolExit(float delay, engine::Node* toolIcon);
    /// The completion step of `tool` (told, not read from currentTool: another tool
    /// may have been taken meanwhile). The touch is only used by patients whose
    /// completion runs the release first; null keeps touchPoint as it is.
    virtual void DustComplete(engine::Touch* touch, int tool);
    /// What the completion row of the tool does in the panel: icons dimmed and lit,
    /// the badge's icon, the pair swap. Also for jobs that end outside DustComplete.
    void handOverPanel(int tool);

    // --- the patient's face -------------------------------------------------
    void SadExpression();
    void NormalExpression();
    void Char_EyeBlink();
    void Char_StopEyeBlink();
    /// The patient watches the instrument: the eyes drop, then dart left and right now and then.
    void startEyeFear();

    // --- the end of the treatment ----------------------------------------------
    /// Clears the workplace, zooms out to the seated patient and shows the popup.
    void startDischarge();
    void welldone_popup();

    // --- for the tool logic ---------------------------------------------------
    /// A job finished during the drag: force the release, play "progress_bar.mp3"
    /// and after `delay` s mark the tool done, run DustComplete and a praise vocal.
    /// Without a touch (a job finished in a callback) touchPoint stays as it is.
    void finishJob(const engine::Touch* touch, int tool, float delay);
    /// Ends the drag as if the finger had been lifted.
    void forceRelease(const engine::Touch* touch);
    /// After `delay` s, on a timer of the scene layer that no release can stop: `first`,
    /// then the tool is marked done, DustComplete runs and, with `praise`, a praise vocal plays.
    /// Every delayed completion goes through here. The tool's job counts as finished at once.
    void completeLater(float delay, int tool, bool praise, std::function<void()> first = {});
    /// The tool's job is finished: its icon goes to kIconFinished, so it cannot be taken
    /// again before its completion step dims it (a waiting icon stays as it is).
    void markJobFinished(int tool);

    bool isInputLocked() const;
    /// Runs a delay on `background`; touches wait while it runs.
    void lockInput(float seconds);
    /// True when the progress bar is at its on-screen place.
    bool isProgressBarOnScreen() const;

    /// Icon opacities: the one tool that can be taken, a finished job waiting for its
    /// completion step, and every other tool.
    static constexpr uint8_t kIconAvailable = 255;
    static constexpr uint8_t kIconFinished = 252;
    static constexpr uint8_t kIconWaiting = 150;

    /// Image of movingTools[n] (its first frame for an animated tool).
    virtual std::string movingToolImage(int tool) const = 0;

    // --- member state ----------------------------------------------------------
    engine::Vec2 touchPoint;
    engine::Vec2 toolHomePosition;
    int currentTool = 0;
    int toolInHand = 0;
    std::vector<int> toolDone;  // 1..N
    int toolSlideCount = 0;
    unsigned toolLoopSoundId = 0;

    // --- nodes (the scene graph owns them) --------------------------------------
    SettingPanel* settingPanel = nullptr;
    engine::Sprite* background = nullptr;
    engine::Layer* chairLayer = nullptr;
    engine::Layer* characterLayer = nullptr;
    /// The whole-body picture in the chair (boySeated / girlSeated).
    engine::Sprite* seatedPatient = nullptr;
    engine::Sprite* table = nullptr;
    engine::Layer* toolPanelLayer = nullptr;
    engine::Sprite* toolPanel = nullptr;
    std::vector<engine::Sprite*> panelTools;   // 1..N
    std::vector<engine::Sprite*> movingTools;  // 1..N
    engine::Sprite* touchProbe = nullptr;
    std::vector<engine::Sprite*> hintArrows;
    engine::ParticleSystem* toolCompleteParticle = nullptr;
    engine::ParticleSystem* fullScreenParticle = nullptr;
    engine::Sprite* progressBack = nullptr;
    engine::ProgressTimer* progressTimer = nullptr;
    engine::Sprite* progressCircle = nullptr;
    engine::Sprite* progressIcon = nullptr;

    engine::Sprite* charBody = nullptr;
    engine::Sprite* charWhitePart = nullptr;
    engine::Sprite* charEars = nullptr;
    engine::Sprite* charEyeballs = nullptr;
    engine::Sprite* charFace = nullptr;
    engine::Sprite* charEyebrows = nullptr;
    engine::Sprite* charOpenEyes = nullptr;
    engine::Sprite* charTearLeft = nullptr;
    engine::Sprite* charTearRight = nullptr;
    engine::Sprite* charClosedEyes = nullptr;
    engine::Sprite* charMouth = nullptr;
    engine::Sprite* charTeeth = nullptr;
    engine::Sprite* charNose = nullptr;
    engine::Sprite* charHair = nullptr;

    engine::Layer* wellDoneLayer = nullptr;
    engine::Sprite* wellDoneBoard = nullptr;
    engine::Sprite* wellDoneText = nullptr;
    engine::Sprite* wellDoneCharacter = nullptr;

    /// Where the eyeballs rest: DesignPoint(384, 739) lowered by 1.5 units.
    static engine::Vec2 eyeballRestPosition();

protected:
    // --- what a patient builds -------------------------------------------------
    /// The patient, the table, the tool panel with panelTools and the targets; starts the intro.
    virtual void buildPatient() = 0;
    /// Children of the moving tools, once they exist.
    virtual void buildToolChildren() {}
    /// The tool-specific particles and sprites (created parked and stopped).
    virtual void buildToolParticles() {}
    /// The fixed design points the tool logic uses.
    virtual void storeFixedPoints() {}
    /// The patient's tool table: each tool's grip and behaviour (game/treatment/tools).
    /// Called once the whole scene is built.
    virtual void declareTools(ToolTable& /*tools*/) {}

    // --- what a patient's tools do --------------------------------------------
    /// A pick-up of the patient's own kind (not from an icon); true when it took a tool.
    virtual bool pickUpOwnWay(engine::Touch& /*touch*/) { return false; }
    /// Guards beyond the framework's (icon hit, opacity 255, no tool in hand, not flying home).
    virtual bool extraPickUpGuard(int /*tool*/) const { return true; }
    /// False for tools that never show the progress bar (by default, the tool row says).
    virtual bool usesProgressBar(int tool) const;
    /// The tool's own start at the pick-up: by default its table row places it under
    /// the finger and starts its behaviour.
    virtual void startTool(int tool, engine::Touch& touch);
    /// One touch-moved event with the tool in hand: by default its behaviour's drag.
    virtual void dragTool(int tool, engine::Touch& touch);
    /// The tool's own clean-up at the release: by default its behaviour's.
    virtual void cleanUpTool(int tool);
    /// Puts the tool under the finger and the probe at its tip, from the tool's grip row.
    void placeFromGrip(int tool);
    /// The tool's row in the table, or null.
    const ToolRow* toolRow(int tool) const { return m_tools.find(tool); }
    /// A touch moved while no tool is held (popups, pieces dragged by hand).
    virtual void moveWithoutTool(engine::Touch& /*touch*/) {}
    /// A touch ended while no tool is held; touchPoint is already set.
    virtual void releaseWithoutTool() {}
    /// The flight home at the release; a tool's behaviour may send a used-up tool elsewhere.
    virtual void sendToolHome(int tool);
    /// The tool flies to toolHomePosition; there its icon shows again and the tool hides.
    void flyToolHome(int tool, float seconds);
    /// The eyes do not follow the finger while this tool is current (its row holds the gaze).
    bool skipsEyeNudge(int tool) const;

    /// Stops the badge's pulse and restores its size (every pick-up).
    void resetBadge();
    /// The pick-up of tool i, steps common to every tool, then startTool.
    void pickUp(int tool, engine::Touch& touch);
    /// The release of the tool in hand (touch ended, or forced by a finished job).
    virtual void release();
    /// Touch ended once touchPoint is set: eyes back to rest and, if allowed, the release.
    void endTouch();
    void nudgeEyes(engine::Vec2 delta, float factor);
    /// The panel drops, the finished icons leave, the next ones come up and the panel rises.
    void runPanelSwap(const PanelSwap& swap);

    /// The small chair view the intro zooms in from: chairLayer (scale 0.32) with the
    /// chair and the seated patient (seatedPatient). Returns the chair.
    engine::Sprite* buildChairView(const std::string& seatedImage, const std::string& seatedName);
    /// The close-up face layer, at scale 0 until the intro has zoomed in.
    void buildCharacterLayer();
    /// The intro: the chair view zooms in, the close-up face replaces it, the table and
    /// the panel rise and the first two icons come up.
    void runZoomInIntro();
    /// The table and the tool panel with panelTools[1..] (the table 1024 units below its
    /// place, the panel and icons a panel slide's distance below theirs until the intro
    /// brings them up; icon 1 lit, the others waiting).
    void buildToolPanel(const std::vector<PanelIcon>& icons);

    /// Shared building steps: the moving tools, the progress bar, the hint arrows, the listeners.
    void buildProgressBar();
    void buildHintArrows();
    void buildMovingTools();
    void registerListeners();

private:
    const TreatmentProfile& m_profile;
    ToolTable m_tools;
};

/// The scene factory every treatment scene class uses: an empty scene holding
/// a new layer of class T, both named after the class.
template <class T>
std::shared_ptr<engine::Scene> createTreatmentScene() {
    auto scene = engine::Scene::create();
    auto layer = std::make_shared<T>();
    if (layer->init()) {
        scene->setName(layer->profile().sceneName);
        scene->addChild(std::move(layer));
    }
    return scene;
}
