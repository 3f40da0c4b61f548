#pragma once
// The waiting room: a room wider than the screen with the reception counter,
// three chairs, two swinging wall pictures and, off to the right, the door with
// its lamp. The view pans from the door to the chairs when the room opens;
// one to three of the four patients sit there, breathing and blinking, in a
// seating that changes on every visit. Tapping a seated patient bounces the
// figure, pans back to the door, plays the door and lamp and fades into that
// patient's treatment scene. The room can be built ahead of its cut (so its
// pictures are ready when it shows) and opened at the cut: building touches
// nothing outside the scene; opening does what the room's start does.
#include <array>
#include <memory>

#include "engine/input/touch.h"
#include "engine/math/geometry.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"

class LevelScreen : public engine::Layer {
public:
    static constexpr int kPatients = 4;
    static constexpr int kSeats = 3;

    /// The room built and opened at once.
    static std::shared_ptr<engine::Scene> createScene();
    /// The room built ahead: its nodes and their actions, with the seating the next
    /// opening will choose; nothing said to the host or analytics, no game state changed.
    static std::shared_ptr<engine::Scene> buildScene();
    /// Opens a room made by buildScene where createScene would have made one: the
    /// analytics event, the banners, the icon ad, the seating, the opening pan and input.
    static std::shared_ptr<engine::Scene> openScene(std::shared_ptr<engine::Scene> built);
    /// Builds the room only (see buildScene).
    bool init() override;

    /// Moves random_num on to the next seating and seats those patients.
    void VisibleCharatcer();
    bool onTouchesBegan(engine::Touch& touch);
    void onTouchesMoved(engine::Touch& touch);
    void onTouchesEnded(engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);
    /// Asks for an interstitial and fades into the chosen patient's scene.
    void ReplaceScene();

    engine::Layer* roomLayer = nullptr;
    /// Runs an action while the room settles; the room then ignores the back key.
    engine::Sprite* roomBackground = nullptr;
    engine::Sprite* counterDesk = nullptr;
    engine::Sprite* deskChair = nullptr;
    std::array<engine::Sprite*, 6> counterItems{};
    std::array<engine::Sprite*, kSeats> seatChairs{};
    /// The three seats and, last, the parking point.
    std::array<engine::Vec2, kSeats + 1> seatPoints{};
    /// Index k is patient number k + 1.
    std::array<engine::Sprite*, kPatients> patientFigures{};
    std::array<engine::Sprite*, kPatients> patientShadows{};
    engine::Sprite* boyMarker = nullptr;
    engine::Sprite* girlMarker = nullptr;
    std::array<engine::Sprite*, 2> wallFrames{};
    engine::Sprite* door = nullptr;
    engine::Sprite* bulb = nullptr;
    engine::Sprite* bulbEmoji = nullptr;
    engine::Sprite* videoButton = nullptr;
    engine::Sprite* moreAppsButton = nullptr;
    engine::Sprite* iconAdFrame = nullptr;

private:
    void open();
    /// Shows the patients seated in a seating layout, and no others.
    void seat(int layout);
    void buildRoom();
    void buildPatients();
    void startBlinking();
    void startOpeningPan();
    bool roomIsBusy() const;
    bool tapCounterItem(int k, engine::Vec2 point);
    bool tapPatient(int k, engine::Vec2 point);
    void selectPatient(int k);
};

/// Which patient (1..4, 0 for an empty seat) sits on each seat in a seating
/// layout (1..7); every seat is empty for any other number.
std::array<int, LevelScreen::kSeats> seatingLayout(int layout);
/// The seating after this one: 1, 2, ..., 7, then 2 again (7 is followed by 2).
int nextSeatingLayout(int current);
