/*
 * Builds the waiting room as a node tree and opens it in a second step, so a room can be prepared
 * ahead of its cut. Building only reads random_num; opening advances it, seats the patients,
 * starts the pan and adds the input listeners. A touch is converted to roomLayer space and offered
 * to the buttons, counter items and patients in turn. A tapped patient sets WhichLevel and
 * which_character and starts a timed run of actions that ends in ReplaceScene. Running actions on
 * roomBackground and roomLayer double as the busy state, so animating either one also holds back
 * input.
 */
#include "game/screens/level_screen.h"

#include <string>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/input/listeners.h"
#include "engine/stage/engine.h"
#include "game/app/ad_sponsor.h"
#include "game/app/design_fit.h"
#include "game/app/game_analytics.h"
#include "game/app/game_state.h"
#include "game/app/marblewing.h"
#include "game/app/sound.h"
#include "game/patients/patient_scenes.h"
#include "game/screens/promo_buttons.h"

using namespace engine;

namespace {

/// How far the room is shifted left while the view looks at the door (raw units).
constexpr float kDoorPan = 700.0f;
/// Figures are drawn large and shown at this fraction of the design scale.
constexpr float kFigureScale = 0.178f;

// The pictures and blink timing of one patient. The strings are literals, so a copy of the struct
// stays valid for the whole run; the callbacks in startBlinking hold such copies.
struct PatientLook {
    const char* figure;
    const char* blink;
    const char* shadow;
    float blinkAfter;  ///< seconds before the eyes close
    float blinkRest;   ///< seconds after they open again; every blink cycle lasts 4.4 s
};

constexpr std::array<PatientLook, LevelScreen::kPatients> kPatientLooks{{
    {"p1_boy_2_char_1.png", "p1_boy_2_char_2.png", "p1_boy_2_char_1_shadow.png", 1.0f, 2.2f},
    {"p1_boy_1_char_1.png", "p1_boy_1_char_2.png", "p1_boy_1_char_1_shadow.png", 1.4f, 1.8f},
    {"p3_girl2char1.png", "p3_girl2char2.png", "p3_girl2char1_shadow.png", 1.8f, 1.4f},
    {"p4_girl1char1.png", "p4_girl1char2.png", "p4_girl1char1_shadow.png", 2.2f, 1.0f},
}};

// Design coordinates; entry k belongs to picture number k + 1.
constexpr std::array<Vec2, 6> kCounterItemSpots{{{328, 114}, {240, 207}, {170, 234}, {30, 255}, {76, 326}, {10, 313}}};
constexpr std::array<Vec2, LevelScreen::kSeats> kSeatChairSpots{{{203, 414}, {392, 414}, {586, 414}}};
// Indexed by seat like kSeatChairSpots, so a chair and its sitter must be moved together.
constexpr std::array<Vec2, LevelScreen::kSeats> kSeatSpots{{{200, 550}, {392, 550}, {585, 550}}};
// Raw units, far outside the view. It fills the fourth seat point, the built position of patient
// 4, who has no seat of the same index.
constexpr Vec2 kParkingPoint{100000, 100000};

/// Patient (1..4) on seat 0, 1, 2 for seating layouts 1..7; 0 is an empty seat.
constexpr std::array<std::array<int, LevelScreen::kSeats>, 7> kSeatings{{
    {2, 3, 4},
    {2, 0, 1},
    {2, 3, 0},
    {4, 1, 0},
    {0, 1, 0},
    {0, 0, 2},
    {0, 3, 4},
}};

/// The shadow sits a little below its figure; patient 4's a little further.
Vec2 shadowOffset(int k) { return k == 3 ? DesignPoint(3, -20) : DesignPoint(1, -11); }
/// Before any seating every shadow has the usual offset, patient 4's too.
Vec2 unseatedShadowOffset() { return DesignPoint(1, -11); }

// Makes node names such as "counterItems[2]", which match the member that holds the node.
std::string indexed(const char* member, size_t i) { return std::string(member) + "[" + std::to_string(i) + "]"; }

std::shared_ptr<Sprite> spriteAt(const std::string& image, Vec2 designPoint) {
    auto sprite = Sprite::create(image);
    sprite->setPosition(DesignPoint(designPoint.x, designPoint.y));
    sprite->setScale(DesignScale());
    return sprite;
}

// One period of a swinging picture: wait, turn to each of the two angles, return upright, wait. It
// ends at angle 0, so repeating it shows no jump.
std::unique_ptr<Sequence> frameSwing(float before, float first, float second, float after) {
    return Sequence::create(DelayTime::create(before), RotateTo::create(1, first), RotateTo::create(1, second),
                            RotateTo::create(1, 0), DelayTime::create(after));
}

/// Squash and stretch of a tapped counter item.
std::unique_ptr<Sequence> wobble() {
    // The targets are absolute scales and the last one is the scale the items were built with, so
    // repeated taps never add up.
    const float sx = DesignScaleX();
    const float sy = DesignScaleY();
    return Sequence::create(EaseBackOut(ScaleTo::create(0.15f, 1.05f * sx, sy)),
                            EaseBackOut(ScaleTo::create(0.15f, sx, 1.1f * sy)),
                            EaseBackOut(ScaleTo::create(0.15f, 1.1f * sx, sy)),
                            EaseBackOut(ScaleTo::create(0.15f, sx, 1.05f * sy)),
                            EaseBackOut(ScaleTo::create(0.15f, DesignScale())));
}

/// The lamp flickers twice and stays lit.
std::unique_ptr<Repeat> lampFlicker(Sprite* bulb) {
    // The returned action switches the texture through the captured pointer, so it must not
    // outlive the bulb. Two rounds of 0.3 s make 0.6 s, the wait selectPatient leaves before
    // showing the lamp's face.
    auto texture = [bulb](const char* image) { return CallFunc::create([bulb, image] { bulb->setTexture(image); }); };
    return Repeat::create(Sequence::create(texture("selectionscreen_bulb_off.png"), DelayTime::create(0.15f),
                                           texture("selectionscreen_bulb_on.png"), DelayTime::create(0.15f)),
                          2);
}

/// A quick squeeze and back, eased.
std::unique_ptr<Sequence> bounce(float scale) {
    // The argument is the node's resting scale, not a factor: the bounce ends exactly there, so a
    // wrong value would leave the node resized.
    return Sequence::create(EaseBackOut(ScaleTo::create(0.2f, 0.9f * scale)),
                            EaseBackOut(ScaleTo::create(0.2f, scale)));
}

}  // namespace

std::array<int, LevelScreen::kSeats> seatingLayout(int layout) {
    // Layouts count from 1 and the table from 0: layout 4 reads row 3, {4, 1, 0}, which puts
    // patient 4 on the first seat and patient 1 on the second. A number outside the table gives an
    // empty room.
    if (layout < 1 || layout > static_cast<int>(kSeatings.size())) return {0, 0, 0};
    return kSeatings[layout - 1];
}

int nextSeatingLayout(int current) {
    // The wrap skips layout 1, which therefore comes up only when counting on from 0.
    if (current == 7) return 2;
    if (current <= 6) return current + 1;
    return current;
}

std::shared_ptr<Scene> LevelScreen::createScene() { return openScene(buildScene()); }

std::shared_ptr<Scene> LevelScreen::buildScene() {
    auto scene = Scene::create();
    scene->setName("LevelScreen");
    // The layer names itself in init, and openScene finds it by that name. If no layer can be
    // made, the scene is returned without one.
    if (auto layer = createNode<LevelScreen>()) scene->addChild(std::move(layer));
    // Shown later: the blinks (figures as large as the open ones), the open door, the lit
    // lamp and its face (drawn only once it is no longer transparent).
    for (const PatientLook& look : kPatientLooks) scene->keepImageReady(look.blink);
    for (const char* image :
         {"selectionscreen_door_open.png", "selectionscreen_bulb_on.png", "selectionscreen_bulb_emoji.png"})
        scene->keepImageReady(image);
    return scene;
}

// A null scene, or one without the room layer, comes back unopened. Open a scene once only: a
// second call would advance the seating again and add another pan and another set of listeners.
std::shared_ptr<Scene> LevelScreen::openScene(std::shared_ptr<Scene> built) {
    if (auto* room = built ? dynamic_cast<LevelScreen*>(built->getChildByName("LevelScreen")) : nullptr) room->open();
    return built;
}

bool LevelScreen::init() {
    if (!Layer::init()) return false;
    setName("LevelScreen");

    auto room = Layer::create();
    roomLayer = addChild(std::move(room), 0, "roomLayer");
    roomLayer->setScale(DesignScale());
    // The room starts in the door view; the opening pan adds the same distance back, so both must
    // use kDoorPan.
    roomLayer->setPositionX(roomLayer->getPositionX() - kDoorPan);

    // This must come before seating and blinking, which use the figure and shadow pointers it
    // fills.
    buildRoom();
    // The seating the opening will choose, so that a room built ahead draws what it will show.
    seat(nextSeatingLayout(random_num));
    startBlinking();
    return true;
}

void LevelScreen::open() {
    game_analytics::logEvent("LevelScreen");
    Marblewing::hideBannerAds();
    Marblewing::hideRectangleBanner();
    placeIconAd(iconAdFrame);
    // The seating advances by the same rule init used for its preview. If random_num is 0, init
    // shows layout 1 and this call stores 1 and seats it again, so a prepared room does not change
    // its patients at the cut.
    VisibleCharatcer();
    startOpeningPan();
    // Cleared only after startOpeningPan has read it to choose how long to hold the door view.
    which_character = 0;

    // Listeners are added at opening and not in init, so a room that is built but not yet shown
    // takes no input.
    listenForTouches(this, [this](Touch& t) { return onTouchesBegan(t); }, [this](Touch& t) { onTouchesMoved(t); },
                     [this](Touch& t) { onTouchesEnded(t); });

    listenForKeyReleases(this, [this](KeyCode key) { onKeyReleased(key); });
}

void LevelScreen::buildRoom() {
    roomBackground = roomLayer->addChild(spriteAt("selectionscreen_BG.png", {735, 512}), 0, "roomBackground");
    // Settling time: the back key waits for it.
    roomBackground->runAction(DelayTime::create(0));
    counterDesk = roomLayer->addChild(spriteAt("selectionscreen_Counter.png", {210, 140}), 1, "counterDesk");
    deskChair = roomLayer->addChild(spriteAt("selectionscreen_chair.png", {38, 69}), 1, "deskChair");

    for (size_t k = 0; k < counterItems.size(); ++k) {
        auto item = Sprite::create("selectionscreen_counter_item" + std::to_string(k + 1) + ".png");
        // Depths run from 6 for the first item down to 1 for the last, all below the figures,
        // which start at 7.
        item->setScale(DesignScale());
        // The first items stand in front of the later ones.
        counterItems[k] = roomLayer->addChild(std::move(item), 6 - static_cast<int>(k), indexed("counterItems", k));
    }
    for (size_t k = 0; k < seatChairs.size(); ++k) {
        // At depth 0 the chairs stay behind the shadows (4 and up) and the figures (7 and up).
        auto chair = Sprite::create("selectionscreen_char_chair.png");
        chair->setScale(DesignScale());
        seatChairs[k] = roomLayer->addChild(std::move(chair), 0, indexed("seatChairs", k));
    }
    // The figures must exist before the markers below are attached to the second and fourth of
    // them.
    buildPatients();
    for (size_t k = 0; k < counterItems.size(); ++k)
        counterItems[k]->setPosition(DesignPoint(kCounterItemSpots[k].x, kCounterItemSpots[k].y));
    for (size_t k = 0; k < seatChairs.size(); ++k)
        seatChairs[k]->setPosition(DesignPoint(kSeatChairSpots[k].x, kSeatChairSpots[k].y));

    // Markers live in the figures' own (large) space.
    auto boy = Sprite::create("selectionview_Boy_p.png");
    boy->setPosition(535, 1568);
    // The parent figure's scale applies to the marker as well: 5.5 * 0.178 is about 0.98, so it
    // appears at nearly the size of a sprite drawn at DesignScale().
    boy->setScale(5.5f);
    boyMarker = patientFigures[1]->addChild(std::move(boy), 0, "boyMarker");
    auto girl = Sprite::create("selectionview_Girl_p.png");
    girl->setPosition(556, 1545);
    girl->setScale(5.5f);
    girlMarker = patientFigures[3]->addChild(std::move(girl), 0, "girlMarker");

    const std::array<const char*, 2> frameImages{"selectionscreen_wallframe1.png", "selectionscreen_wallframe2.png"};
    constexpr std::array<Vec2, 2> frameSpots{{{778, 995}, {595, 995}}};
    for (size_t i = 0; i < wallFrames.size(); ++i) {
        auto frame = spriteAt(frameImages[i], frameSpots[i]);
        frame->setAnchorPoint({0.52f, 1.0f});  // hung from its nail
        wallFrames[i] = roomLayer->addChild(std::move(frame), 0, indexed("wallFrames", i));
    }
    // Both periods last 10.5 s (1.5 + 3 + 6 and 4.5 + 3 + 3), so the second picture keeps starting
    // 3 s after the first, just as the first comes to rest.
    wallFrames[0]->runAction(RepeatForever::create(frameSwing(1.5f, -2, 2, 6)));
    wallFrames[1]->runAction(RepeatForever::create(frameSwing(4.5f, 2, -2, 3)));

    door = roomLayer->addChild(spriteAt("selectionscreen_door.png", {1075, 327}), 0, "door");
    bulb = roomLayer->addChild(spriteAt("selectionscreen_bulb_off.png", {1150, 923}), 0, "bulb");
    bulbEmoji = roomLayer->addChild(spriteAt("selectionscreen_bulb_emoji.png", {1150, 923}), 0, "bulbEmoji");
    // It lies on the bulb from the start but stays transparent until selectPatient raises its
    // opacity.
    bulbEmoji->setOpacity(0);

    auto video = Sprite::create("YoutubeButton.png");
    video->setPosition(DesignPoint(644, 106));
    video->setScale(0.5f);
    // A child of roomLayer, so the button moves with the pan and its taps are tested in room
    // coordinates. Depth 12 keeps it above the figures, which reach 10.
    videoButton = roomLayer->addChild(std::move(video), 12, "videoButton");
    runVideoButtonPulse(videoButton);

    auto more = Sprite::create("More_Apps_s.png");
    more->setPosition(100.68f, 900);
    more->setScale(DesignScaleX(), DesignScaleY());
    moreAppsButton = roomLayer->addChild(std::move(more), 10, "moreAppsButton");

    auto frame = Sprite::create("Ad_UI.png");
    frame->setPosition(iconFrameParking());
    frame->setScale(DesignScale());
    // Added to the screen itself and not to roomLayer, so the frame stays put while the room pans.
    iconAdFrame = addChild(std::move(frame), 100, "iconAdFrame");
    runIconFramePulse(iconAdFrame);
}

// Creates each figure and shadow hidden, leaving it to seat() to show them. The breathing cycle
// lasts 9 s for patient 1 and a second longer for each one after, up to 12 s, so the patients do
// not breathe in step.
void LevelScreen::buildPatients() {
    for (size_t k = 0; k < kSeats; ++k) seatPoints[k] = DesignPoint(kSeatSpots[k].x, kSeatSpots[k].y);
    // Four patients index this array by their own number, here and in seat(), so it needs one
    // entry more than there are seats.
    seatPoints[kSeats] = kParkingPoint;
    const float figureScale = DesignScale() * kFigureScale;
    for (size_t k = 0; k < kPatients; ++k) {
        const PatientLook& look = kPatientLooks[k];
        const int z = static_cast<int>(k);

        auto figure = Sprite::create(look.figure);
        figure->setPosition(seatPoints[k]);
        figure->setScale(figureScale);
        figure->setVisible(false);
        // Breathing runs even while the figure is not seated.
        figure->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(1), DelayTime::create(static_cast<float>(k + 1)),
                             ScaleTo::create(1, figureScale * 1.02f), ScaleTo::create(1, figureScale),
                             DelayTime::create(5))));
        patientFigures[k] = roomLayer->addChild(std::move(figure), 7 + z, indexed("patientFigures", k));

        auto shadow = Sprite::create(look.shadow);
        shadow->setPosition(seatPoints[k] + unseatedShadowOffset());
        shadow->setScale(DesignScale());
        shadow->setVisible(false);
        patientShadows[k] = roomLayer->addChild(std::move(shadow), 4 + z, indexed("patientShadows", k));
    }
}

void LevelScreen::VisibleCharatcer() {
    // The new value is stored in the shared random_num, so the next room continues from this
    // layout.
    random_num = nextSeatingLayout(random_num);
    seat(random_num);
}

// Hides and resets all four patients before showing the chosen ones. The reset matters because
// opening seats a room that init has already seated, and a patient missing from the new layout
// would otherwise stay visible.
void LevelScreen::seat(int layout) {
    // Everyone back where the room was built with, out of sight.
    for (size_t k = 0; k < kPatients; ++k) {
        patientFigures[k]->setVisible(false);
        patientFigures[k]->setPosition(seatPoints[k]);
        patientShadows[k]->setVisible(false);
        patientShadows[k]->setPosition(seatPoints[k] + unseatedShadowOffset());
    }
    const std::array<int, kSeats> seating = seatingLayout(layout);
    for (size_t seat = 0; seat < kSeats; ++seat) {
        // An empty seat must be skipped, since patient 0 would give the index -1 below.
        if (seating[seat] == 0) continue;
        const int k = seating[seat] - 1;
        patientFigures[k]->setVisible(true);
        patientFigures[k]->setPosition(seatPoints[seat]);
        patientShadows[k]->setVisible(true);
        patientShadows[k]->setPosition(seatPoints[seat] + shadowOffset(k));
    }
}

void LevelScreen::startBlinking() {
    for (size_t k = 0; k < kPatients; ++k) {
        // The callbacks run as actions of this same figure, so the raw pointer is used only while
        // the figure is there to run them.
        Sprite* figure = patientFigures[k];
        const PatientLook& look = kPatientLooks[k];
        figure->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(look.blinkAfter), CallFunc::create([figure, look] { figure->setTexture(look.blink); }),
            DelayTime::create(0.2f), CallFunc::create([figure, look] { figure->setTexture(look.figure); }),
            DelayTime::create(look.blinkRest))));
    }
}

void LevelScreen::startOpeningPan() {
    // Back from a treatment, the room holds the door view a moment longer.
    const float hold = which_character > 0 ? 1.0f : 0.0f;
    // MoveTo takes an absolute target, so the start is read here, while the layer still stands in
    // the door view that init set.
    const Vec2 at = roomLayer->getPosition();
    roomLayer->runAction(Sequence::create(DelayTime::create(hold), CallFunc::create([] {
                                              if (isBG_Sound) setSoundLevels(true);
                                          }),
                                          MoveTo::create(2.0f, {at.x + kDoorPan, at.y})));
}

// Any action on either node counts. An endless action on roomLayer or roomBackground would
// therefore block taps for good, which is why idle animations run on the other nodes.
bool LevelScreen::roomIsBusy() const {
    return roomBackground->getNumberOfRunningActions() > 0 || roomLayer->getNumberOfRunningActions() > 0;
}

bool LevelScreen::onTouchesBegan(Touch& touch) {
    // Room coordinates, the space of the buttons, items and figures, so the tests hold wherever
    // the pan has left the layer.
    const Vec2 point = roomLayer->convertTouchToNodeSpace(touch);
    // Nothing reacts while the view pans or a patient is being called in.
    if (roomIsBusy()) return true;
    // A more-apps tap goes on to whatever lies below it.
    tapMoreApps(*moreAppsButton, point);
    if (tapVideo(*videoButton, point)) return true;
    // The first hit wins, in the order item 1, patient 1, item 2, patient 2 and so on. Where
    // patient 1 and item 2 overlap the patient gets the tap; items 5 and 6 come after all the
    // patients.
    for (int k = 0; k < static_cast<int>(counterItems.size()); ++k) {
        if (tapCounterItem(k, point)) break;
        if (k < kPatients && tapPatient(k, point)) break;
    }
    return true;
}

void LevelScreen::onTouchesMoved(Touch&) {}

void LevelScreen::onTouchesEnded(Touch&) {}

bool LevelScreen::tapCounterItem(int k, Vec2 point) {
    Sprite* item = counterItems[k];
    // A wobbling item lets the tap through to the patient test.
    if (!item->getBoundingBox().containsPoint(point) || item->getNumberOfRunningActions() > 0) return false;
    playSoundEffect("tap_item.mp3");
    item->runAction(wobble());
    return true;
}

bool LevelScreen::tapPatient(int k, Vec2 point) {
    Sprite* figure = patientFigures[k];
    // Generous rectangles: the tap's reaches up and right of the finger, the
    // figure's up and right of its centre, so taps a little low or left still count.
    const Rect tap(point.x, point.y, 60 * DesignScaleX(), 100 * DesignScaleY());
    // With design scales of 1, a tap counts within about 60 units either side of the centre, and
    // from about 100 below it to 60 above. For a centre at (150, 180), a tap at (100, 100) spans
    // 100..160 by 100..200 and meets the body's 150..210 by 180..240.
    const Rect box = figure->getBoundingBox();
    const Rect body(box.getMidX(), box.getMidY(), 60 * DesignScaleX(), 60 * DesignScaleY());
    // Hidden figures are parked on seat points too, so position alone could pick a patient who is
    // not shown.
    if (!tap.intersectsRect(body) || !figure->isVisible()) return false;
    selectPatient(k);
    return true;
}

// Records the choice, then runs two timelines side by side. Counted from the tap, the door opens
// at 1.5 s, the pan ends at 2.0 s, the door closes at 2.6 s, the lamp flickers from 3.18 s, its
// face appears at 3.78 s and ReplaceScene runs at about 4.28 s.
void LevelScreen::selectPatient(int k) {
    playSoundEffect("bubble pop.mp3");
    // WhichLevel selects the treatment scene in ReplaceScene; which_character tells the next
    // opening that the player is back from a treatment.
    WhichLevel = k + 1;
    which_character = k + 1;
    // Back on when the fade into the treatment scene has finished.
    director().setInputEnabled(false);

    patientFigures[k]->runAction(bounce(DesignScale() * kFigureScale));
    patientShadows[k]->runAction(bounce(DesignScale()));

    Sprite* doorSprite = door;
    Sprite* bulbSprite = bulb;
    Sprite* emoji = bulbEmoji;
    // Taps are accepted only when the room is still, so this is the settled chair view and
    // subtracting kDoorPan leads exactly back to the door.
    const Vec2 at = roomLayer->getPosition();
    roomLayer->runAction(Sequence::create(
        MoveTo::create(2.0f, {at.x - kDoorPan, at.y}), DelayTime::create(0.6f), CallFunc::create([doorSprite] {
            playSoundEffect("door_close.mp3");
            doorSprite->setTexture("selectionscreen_door.png");
        }),
        DelayTime::create(0.58f), CallFunc::create([bulbSprite] {
            playSoundEffect("Dying Light Bulb.mp3");
            bulbSprite->runAction(lampFlicker(bulbSprite));
        }),
        DelayTime::create(0.6f), CallFunc::create([this, emoji] {
            emoji->setOpacity(255);
            scheduleOnce([this](float) { ReplaceScene(); }, 0.5f, "ReplaceScene");
        })));

    // Runs on the door and not in the room's sequence, so that the door can open while the pan is
    // still moving.
    door->runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([doorSprite] {
                                         playSoundEffect("door_open.mp3");
                                         doorSprite->setTexture("selectionscreen_door_open.png");
                                     })));
}

void LevelScreen::ReplaceScene() {
    Marblewing::showInterstitialAds();
    // Only 1 to 4 name a patient. The interstitial has already been asked for by then, whatever
    // the number.
    if (WhichLevel < 1 || WhichLevel > kPatients) return;
    director().replaceSceneWithFade(createPatientScene(WhichLevel), 1.0f);
}

void LevelScreen::onKeyReleased(KeyCode key) {
    // Only roomBackground is checked, so unlike taps the back key works during the pans.
    if (key != KeyCode::Back || roomBackground->getNumberOfRunningActions() > 0) return;
    // The host shows its own exit dialog.
    AdSponsor::showExitDialog();
}
