/*
 * Animates and serves promotional nodes that the callers own, and passes taps on them to the host.
 * The pulse and placement functions act on the node they are given, while the tap functions just
 * test a point against a button and report whether they took it, so a caller can stop handling
 * that touch. The icon's place also goes into StoreiconadX and StoreiconadY, which are shared game
 * state.
 */
#include "game/screens/promo_buttons.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/app/ad_sponsor.h"
#include "game/app/design_fit.h"
#include "game/app/game_analytics.h"
#include "game/app/game_state.h"
#include "game/app/marblewing.h"
#include "game/app/sound.h"

using namespace engine;

void runVideoButtonPulse(Node* videoButton) {
    videoButton->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0.6f * DesignScaleX()),
                                                                  ScaleTo::create(0.5f, 0.5f * DesignScaleY()))));
}

void runIconFramePulse(Node* iconAdFrame) {
    iconAdFrame->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, DesignScale()), ScaleTo::create(0.5f, 0.9f * DesignScale()))));
}

Vec2 iconFrameParking() { return DesignPoint(-2000, -2000); }

void placeIconAd(Node* iconAdFrame) {
    if (!Marblewing::isIconADLoaded()) {
        Marblewing::hideIconAd();
        return;
    }
    iconAdFrame->setPosition(80, 85);
    // Stored in design units and scaled in the call below: with both design factors at 2, the host
    // gets x 160 and y 190.
    StoreiconadX = 80;
    StoreiconadY = 95;
    // The host's icon is a 100 x 100 square a little above the frame's centre.
    Marblewing::showIconAd(StoreiconadX * DesignScaleX(), StoreiconadY * DesignScaleY(), 100, 100);
}

bool tapMoreApps(const Node& moreAppsButton, Vec2 point) {
    // The point must be in the same coordinate space as the button's bounding box.
    if (!moreAppsButton.getBoundingBox().containsPoint(point)) return false;
    playSoundEffect("Button_tap.mp3");
    Marblewing::showMoreApps();
    return true;
}

bool tapVideo(const Node& videoButton, Vec2 point) {
    if (!videoButton.getBoundingBox().containsPoint(point)) return false;
    game_analytics::logEvent("LevelScreenYoutubeClick");
    playSoundEffect("chat.mp3");
    AdSponsor::showVideoSponsorAds();
    return true;
}
