#pragma once
// What one patient's treatment scene does differently from the others, as
// plain data. The treatment framework (TreatmentScene) runs the tool cycle,
// the progress bar, the completion step, the face and the discharge from
// these values; a patient's own code holds only its tools' work.
#include <string>
#include <vector>

#include "engine/math/geometry.h"

/// An easing applied to a slide or a scale: a power curve with a rate, or a back curve.
struct Easing {
    enum class Kind { None, In, Out, InOut, BackIn, BackOut };
    Kind kind = Kind::None;
    float rate = 1.0f;

    static constexpr Easing none() { return {Kind::None, 1.0f}; }
    static constexpr Easing in(float r) { return {Kind::In, r}; }
    static constexpr Easing out(float r) { return {Kind::Out, r}; }
    static constexpr Easing inOut(float r) { return {Kind::InOut, r}; }
    static constexpr Easing backIn() { return {Kind::BackIn, 1.0f}; }
    static constexpr Easing backOut() { return {Kind::BackOut, 1.0f}; }
};

/// A slide by a distance in design units (x scaled by DesignScaleX, y by DesignScaleY).
struct Slide {
    engine::Vec2 distance;
    float duration = 0.3f;
    Easing easing;
};

/// The scene's fixed nodes that differ in z-order or placement between the patients.
struct SkeletonProfile {
    int settingPanelZ = 500;
    /// The settings panel's horizontal scale becomes CustomScaleX (patients 3, 4).
    bool settingPanelScaledX = false;
    /// The tool panel layer is squeezed vertically by CustomScaleY (patients 1, 2).
    bool toolPanelScaledY = true;
    int movingToolsZ = 210;
    int touchProbeZ = -3000;
    int hintArrowCount = 6;
    int hintArrowsZ = 650;
    /// The arrows wait 1 s and show themselves (still parked) before they start bobbing.
    bool hintArrowsWaitAndShow = true;
    int toolCompleteParticleZ = 500;
    int fullScreenParticleZ = 600;
    /// Design point of the full-screen particle.
    engine::Vec2 fullScreenParticleAt{512, 384};
};

/// Which image the progress badge shows after the bar has left, by the tool just used.
struct ProgressIconRule {
    int tool = 0;
    std::string image;
};

struct ProgressBarProfile {
    int z = 300;
    /// Design point of the bar on screen.
    engine::Vec2 onScreen{394, 975};
    /// Where it waits off screen, in design units from its place.
    engine::Vec2 offScreen{1024, 0};
    float slideDuration = 0.3f;
    Easing slideInEasing = Easing::out(0.5f);
    Easing slideOutEasing = Easing::none();
    std::string firstIcon;
    /// The bar is emptied when it slides in (patients 1, 2) ...
    bool resetOnEntry = true;
    /// ... or when it has slid out (patients 3, 4).
    bool resetOnExit = false;
    /// The badge and its icon are placed with the screen-fit factors (patients 1, 2).
    bool badgeOffsetsScaled = true;
    /// The icon rules hold only once the tool's done flag is set (patient 1).
    bool iconNeedsDoneFlag = false;
    std::vector<ProgressIconRule> iconRules;
};

/// The badge's pulse between a release and the next pick-up.
struct PulseProfile {
    float scales[3] = {1.3f, 0.85f, 1.0f};  // times DesignScale
    float stepDuration = 0.2f;
    Easing easing = Easing::inOut(0.4f);
    unsigned repeats = 2;
    /// The pulse is rescheduled only after tools that use the bar (patient 3).
    bool onlyAfterBarTools = false;
};

/// The zoom from the seated patient to the close-up, then the table and the panel rise.
struct IntroProfile {
    /// Seconds before the zoom starts.
    float wait = 2.0f;
};

/// The panel icons' slides (ToolEntry / ToolExit) and the panel's own swap slide.
struct PanelSlideProfile {
    float staggerStep = 0.2f;
    float entryTime = 0.7f;
    float exitTime = 0.35f;
    /// Design units the icons and the panel travel.
    float distance = 1024.0f;
};

/// After a pair of tools the panel drops, the finished icons leave and the next ones come.
struct PanelSwap {
    float delay = 1.0f;
    std::vector<int> out;
    std::vector<int> in;
    /// The entering icons are lit (opacity 255) as they come (patient 2).
    bool lightOnEntry = false;
};

/// One row of a patient's completion table: what finishing a tool does in the panel.
struct CompletionRow {
    int tool = 0;
    std::vector<int> dim;    // icons set to 150
    std::vector<int> light;  // icons set to 255
    bool hasSwap = false;
    PanelSwap swap;
    /// The progress bar leaves (progress_exit(0.5)); false where the tool already sent it away.
    bool barExits = true;
    /// A change of the progress badge's icon, at once or later on the tool panel (patient 3).
    float iconDelay = 0.0f;
    std::string delayedIcon;
};

/// The usual row: finishing tool n dims its icon and lights the next one.
CompletionRow handOver(int tool);
/// The same, and the panel swaps the finished pair for the next one.
CompletionRow handOver(int tool, PanelSwap swap);

struct CompletionProfile {
    /// The completion step first runs the release with the given touch (patients 3, 4).
    bool runsRelease = false;
    /// The completion step plays "progress_bar.mp3" itself (patients 3, 4); otherwise the tool logic does.
    bool playsBarSound = false;
    /// Rows apply only when the tool's done flag is set (patients 1, 3).
    bool needsDoneFlag = true;
    std::vector<CompletionRow> rows;
};

struct ExpressionImages {
    std::string eyebrowsNormal;
    std::string eyebrowsSad;
    std::string eyesNormal;
    std::string eyesSad;
};

struct DischargeProfile {
    /// Design units the tool panel drops at the discharge.
    float panelDrop = 1024.0f;
    std::string happyImage;
    std::string blinkImage;
    enum class PopupStyle { A, B };
    PopupStyle popupStyle = PopupStyle::A;
    int wellDoneZ = 500;
};

struct TreatmentProfile {
    /// The scene class's name (the scene layer is named after it).
    std::string sceneName;
    /// 1..4: the patient's number ("ws_char_%d.png").
    int patient = 1;
    /// Analytics screen name; the start and end events append "Start" and "End".
    std::string screenName;
    int toolCount = 0;

    float introLock = 6.0f;
    float releaseLock = 0.6f;
    float completionLock = 1.2f;
    /// Drag and release wait for the input lock too, not only the pick-up (patients 1, 2).
    bool lockGuardsDragAndRelease = true;
    /// The picked tool pops (scale 1.1 and back) at the pick-up (patients 1, 2).
    bool popOnPickUp = true;
    /// A pick-up waits until the tool's moving sprite has flown home (all but patient 2).
    bool pickUpWaitsForFlight = true;
    /// The release stops every action of the scene layer and every sound effect (patients 1, 2).
    bool releaseStopsLayerAndEffects = true;
    /// Eyeball drift per unit of finger movement, at touch began and touch moved.
    float eyeNudgeBegan = 0.025f;
    float eyeNudgeMoved = 0.025f;

    SkeletonProfile skeleton;
    ProgressBarProfile bar;
    PulseProfile pulse;
    IntroProfile intro;
    PanelSlideProfile slides;
    CompletionProfile completion;
    ExpressionImages expression;
    DischargeProfile discharge;

    std::string startEvent() const { return screenName + "Start"; }
    std::string endEvent() const { return screenName + "End"; }
    /// The row for a finished tool, or null when finishing it changes nothing in the panel.
    const CompletionRow* completionRow(int tool) const;
    /// The badge icon after the given tool, or null when it stays.
    const std::string* progressIconAfter(int tool) const;
};
