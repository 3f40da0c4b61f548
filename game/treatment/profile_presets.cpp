/*
 * Overwrites the frame settings of a profile in place and leaves its other fields as they were. A
 * patient's own values for these fields must therefore be set after the call, or they are lost.
 */
#include "game/treatment/profile_presets.h"

void useLightFrame(TreatmentProfile& p) {
    p.releaseLock = 0.31f;
    p.lockGuardsDragAndRelease = false;
    p.popOnPickUp = false;
    p.releaseStopsLayerAndEffects = false;

    p.skeleton.settingPanelZ = 40;
    p.skeleton.settingPanelScaledX = true;
    p.skeleton.toolPanelScaledY = false;
    p.skeleton.movingToolsZ = 50;
    p.skeleton.touchProbeZ = -300;
    p.skeleton.hintArrowsZ = 100;
    p.skeleton.hintArrowsWaitAndShow = false;
    p.skeleton.toolCompleteParticleZ = 105;
    p.skeleton.fullScreenParticleZ = 105;
    p.skeleton.fullScreenParticleAt = {384, 512};

    p.bar.z = 30;
    p.bar.onScreen = {384, 975};
    // With x at 0 the bar travels vertically, which makes isProgressBarOnScreen compare the y
    // coordinate.
    p.bar.offScreen = {0, 500};
    p.bar.slideInEasing = Easing::backOut();
    p.bar.slideOutEasing = Easing::backIn();
    p.bar.resetOnEntry = false;
    p.bar.resetOnExit = true;
    p.bar.badgeOffsetsScaled = false;

    // Three rounds of three half-second steps last 4.5 s, and the final 1.0 brings the circle back
    // to its normal size.
    p.pulse = {{1.1f, 0.9f, 1.0f}, 0.5f, Easing::none(), 3};
    p.slides = {0.1f, 0.3f, 0.35f, 500.0f};

    p.completion.runsRelease = true;
    p.completion.playsBarSound = true;

    p.discharge.panelDrop = 500.0f;
    p.discharge.popupStyle = DischargeProfile::PopupStyle::B;
    p.discharge.wellDoneZ = 100;
}
