// The x-ray scanner (tool 5), its window onto the skeleton picture, and the
// close-up popup it opens when it finds the sore spot.
#include <algorithm>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/render/render_texture.h"
#include "engine/stage/engine.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/app/sound_action.h"
#include "game/patients/patient1/phase_1_boy_1.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/hit_boxes.h"

using namespace engine;

namespace {

constexpr const char* kSkeleton = "p1_skeleton.png";

/// The rectangle cut to the picture, so nothing outside the picture is read.
Rect clipToPicture(Rect rect, Size picture) {
    const float left = std::clamp(rect.getMinX(), 0.0f, picture.width);
    const float top = std::clamp(rect.getMinY(), 0.0f, picture.height);
    const float right = std::clamp(rect.getMaxX(), 0.0f, picture.width);
    const float bottom = std::clamp(rect.getMaxY(), 0.0f, picture.height);
    return {left, top, right - left, bottom - top};
}

/// What the scanner sees: a window under the finger, in view coordinates as picture pixels.
Rect scannedRect(const Touch& touch) {
    const Vec2 view = touch.getLocationInView();
    return {view.x - 47 * DesignScaleX(), view.y + 47 * DesignScaleY(), 230, 185};
}

Vec2 windowPlace(const Touch& touch) { return touch.getLocation() + Vec2(0, 65 * DesignScaleY()); }

}  // namespace

std::shared_ptr<Sprite> phase_1_boy_1::getMaskedSprite(Rect rect) const {
    auto content = Sprite::create(kSkeleton);
    content->setTextureRect(clipToPicture(rect, assets().imageSize(kSkeleton).value_or(Size{})));
    auto mask = Sprite::create("whitedot_square.png");
    const Size m = mask->getContentSize();
    const Size c = content->getContentSize();
    auto target = RenderTexture::create(static_cast<int>(m.width), static_cast<int>(m.height));
    mask->setPosition(m.width / 2, m.height / 2);
    content->setPosition(c.width / 2, c.height / 2);
    // The mask writes its own alpha; the picture shows only where the mask is opaque.
    mask->setBlendFunc({BlendFactor::One, BlendFactor::Zero});
    content->setBlendFunc({BlendFactor::DstAlpha, BlendFactor::Zero});
    target->begin();
    target->draw(*mask);
    target->draw(*content);
    target->end();
    auto sprite = Sprite::createWithComposition(target->getComposition());
    sprite->setFlippedY(true);  // render targets are upside down
    return sprite;
}

void phase_1_boy_1::startScanner(Touch& touch) {
    auto window = getMaskedSprite(scannedRect(touch));
    window->setScale(1.0f);
    window->setPosition(windowPlace(touch));
    xrayWindow = addChild(std::move(window), 4, "xrayWindow");
    toolLoopSoundId = playSoundEffect("tool3_xray_scan.mp3", true);
}

void phase_1_boy_1::moveXrayWindow(Touch& touch) {
    xrayWindow->setComposition(getMaskedSprite(scannedRect(touch))->getComposition());
    xrayWindow->setPosition(windowPlace(touch));
    xrayWindow->setLocalZOrder(15);
}

void phase_1_boy_1::dragScanner(Touch& touch) {
    if (panelTools[5]->getOpacity() != 255) return;
    placeFromGrip(5);
    if (xrayWindow) moveXrayWindow(touch);
    const Vec2 spot = DesignPoint(202, 453);
    const Rect spotBox{spot.x, spot.y, 20 * DesignScaleX(), 20 * DesignScaleY()};
    if (probeBox(*this, {20, 20}).intersectsRect(spotBox)) foundSoreSpot();
}

void phase_1_boy_1::cleanUpScanner() {
    if (xrayWindow) xrayWindow->removeFromParent();
    xrayWindow = nullptr;
}

void phase_1_boy_1::foundSoreSpot() {
    settingPanel->ShowSettingPanel();
    touchProbe->setPosition(kParkingPoint);
    toolInHand = 0;  // the finger's later release does nothing more

    injectionMark->setVisible(true);
    injectionMark->setGlobalZOrder(300);
    auto pulse = [](float big, unsigned times) {
        return Repeat::create(
            Sequence::create(ScaleTo::create(0.25f, big * DesignScale()), ScaleTo::create(0.25f, DesignScale())), times);
    };
    injectionMark->runAction(pulse(1.4f, 4));
    panelTools[5]->setOpacity(150);
    lockInput(2.5f);

    audio().stopEffect(toolLoopSoundId);
    audio().stopAllEffects();
    playSoundEffect("ultrasound_scan.mp3");
    if (xrayWindow) xrayWindow->runAction(pulse(1.1f, 3));
    movingTools[5]->runAction(pulse(1.1f, 3));

    auto openCloseUp = [this] {
        injectionMark->setVisible(false);
        teethPopup.open();
        if (xrayWindow) xrayWindow->removeFromParent();
        xrayWindow = nullptr;
        Sprite* scanner = movingTools[5];
        Sprite* icon = panelTools[5];
        scanner->runAction(Sequence::create(EaseIn(MoveTo::create(0.3f, icon->getPosition()), 0.4f),
                                            MoveTo::create(0, kParkingPoint),
                                            CallFunc::create([icon] { icon->setVisible(true); })));
    };
    // The scanner's own completion, on timers no release stops: the close-up opens
    // and the injection is next.
    scheduleOnce([openCloseUp](float) { openCloseUp(); }, 2.5f, "openCloseUp");
    scheduleOnce([this](float) { panelTools[6]->setOpacity(kIconAvailable); }, 3.0f, "lightInjection");
}
