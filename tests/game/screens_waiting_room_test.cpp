// The waiting room: seating over visits, the opening pan, the icon ad, the
// patient hit rectangle, what a tap does during the pan and the selection,
// the selection timeline and the back key.
#include <algorithm>

#include "engine/actions/interval_actions.h"
#include "engine/nodes/layer.h"
#include "game/app/design_fit.h"
#include "game/app/marblewing.h"
#include "game/screens/level_screen.h"
#include "screens_fixture.h"

namespace {

// Opens the waiting room, taps figures, buttons and counter items in it, and checks what it
// records: effects, host calls, scene requests and the chosen patient in WhichLevel and
// which_character. Taps count only once the opening pan is over, so tap tests start from a settled
// room. Seating depends on random_num, which carries over from one visit to the next; a first
// visit uses layout 1, with patients 2, 3 and 4 from left to right, and many tests rely on that.
// Figure indices run from 0, patient numbers from 1.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kPan = 2.0;

class WaitingRoomTest : public ScreensTest {
protected:
    LevelScreen* open() {
        start(LevelScreen::createScene());
        return screen<LevelScreen>();
    }
    /// Opens the room and lets the opening pan end.
    LevelScreen* openSettled() {
        auto* room = open();
        // The extra 0.1 s makes sure the pan has ended; a tap during it is ignored. This fits a
        // first visit only, as a return from a treatment delays the pan by 1 s.
        advance(kPan + 0.1);
        return room;
    }
    /// The centre of a figure's bounding box on screen.
    static engine::Vec2 figureCentre(const LevelScreen& room, int k) {
        // The bounding box is in the room layer's coordinates, so it is converted through that
        // layer. The result holds for the layer's present position and goes stale once the room
        // pans.
        const engine::Rect box = room.patientFigures[k]->getBoundingBox();
        return room.roomLayer->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }
    /// The patients (1..4) visible on seats 0..2, 0 for an empty seat.
    static std::array<int, 3> seated(const LevelScreen& room) {
        std::array<int, 3> seats{0, 0, 0};
        for (int k = 0; k < LevelScreen::kPatients; ++k) {
            // Hidden figures also have a position, perhaps that of a seated one: in layout 1
            // patient 1 is hidden where patient 2 sits. Without this test they could overwrite the
            // visible patient's entry.
            if (!room.patientFigures[k]->isVisible()) continue;
            for (int s = 0; s < 3; ++s)
                if (room.patientFigures[k]->getPosition() == room.seatPoints[s]) seats[s] = k + 1;
        }
        return seats;
    }
};

// Visits 1..9 after launch: 1, 2, ..., 7, then 2 and 3 (7 is followed by 2, layout 1 never returns).
TEST_F(WaitingRoomTest, SeatingRotatesOverTheFirstNineVisits) {
    const std::array<std::array<int, 3>, 9> expected{{
        {2, 3, 4}, {2, 0, 1}, {2, 3, 0}, {4, 1, 0}, {0, 1, 0}, {0, 0, 2}, {0, 3, 4}, {2, 0, 1}, {2, 3, 0},
    }};
    const std::array<int, 9> layouts{1, 2, 3, 4, 5, 6, 7, 2, 3};
    for (size_t visit = 0; visit < expected.size(); ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit + 1));
        // Each round opens a new room within one test, so random_num keeps its value and moves on
        // by one visit. On visit 2 it becomes 2, which seats patient 2 on the left and patient 1
        // on the right, with the middle empty.
        auto* room = open();
        EXPECT_EQ(random_num, layouts[visit]);
        EXPECT_EQ(seated(*room), expected[visit]);
        int visible = 0;
        for (int k = 0; k < LevelScreen::kPatients; ++k) {
            EXPECT_EQ(room->patientShadows[k]->isVisible(), room->patientFigures[k]->isVisible());
            visible += room->patientFigures[k]->isVisible();
        }
        // seated() passes over a visible figure that is on no seat, or is covered by another one
        // on the same seat. Comparing the plain count of visible figures catches both.
        EXPECT_EQ(visible, std::count_if(expected[visit].begin(), expected[visit].end(), [](int p) { return p != 0; }));
    }
}

TEST_F(WaitingRoomTest, ShadowsSitBelowTheirFiguresPatientFoursFurther) {
    auto* room = open();  // layout 1: patients 2, 3, 4
    // Starts at index 1 because patient 1 is not seated in layout 1. Index 3 is patient 4, whose
    // shadow lies further down.
    for (int k = 1; k < LevelScreen::kPatients; ++k) {
        const engine::Vec2 offset = room->patientShadows[k]->getPosition() - room->patientFigures[k]->getPosition();
        const engine::Vec2 expected = k == 3 ? DesignPoint(3, -20) : DesignPoint(1, -11);
        EXPECT_NEAR(offset.x, expected.x, 1e-3) << "patient " << k + 1;
        EXPECT_NEAR(offset.y, expected.y, 1e-3) << "patient " << k + 1;
    }
}

TEST(SeatingRule, NumbersOutsideTheRotationSeatNobody) {
    EXPECT_EQ(nextSeatingLayout(0), 1);
    EXPECT_EQ(nextSeatingLayout(7), 2);
    // A number past the rotation is handed back unchanged instead of wrapping to a valid layout,
    // so the room stays empty for it.
    EXPECT_EQ(nextSeatingLayout(9), 9);
    EXPECT_EQ(seatingLayout(9), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(seatingLayout(0), (std::array<int, 3>{0, 0, 0}));
}

struct PanCase {
    const char* name;
    int whichCharacter;
    bool soundOn;
    double panStart;  ///< when the sound levels are set and the pan starts; < 0: levels never set
};

class WaitingRoomPan : public WaitingRoomTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(WaitingRoomPan, PanStartsAfterTheReturnDelayAndRaisesTheMusicOnlyWithSoundOn) {
    const PanCase& c = GetParam();
    which_character = c.whichCharacter;
    isBG_Sound = c.soundOn;
    auto* room = open();
    // Opening the room uses up the value: it decides whether the pan is delayed, and is then reset
    // so that the next selection starts from 0.
    EXPECT_EQ(which_character, 0);
    EXPECT_LT(room->roomLayer->getPositionX(), -690.0f);  // the door view
    // Long enough for both kinds of visit: the pan ends at 2.0 s on a first visit and at 1.0 + 2.0
    // = 3.0 s after a treatment.
    advance(3.2);

    const auto volumes = audio->events(engine::AudioEvent::Kind::SetMusicVolume);
    if (c.panStart < 0) {
        EXPECT_TRUE(volumes.empty());
    } else {
        ASSERT_EQ(volumes.size(), 1u);
        EXPECT_FLOAT_EQ(volumes[0].volume, 0.4f);
        // The levels are set when the pan starts, so this time also proves the delay: 0 s on a
        // first visit, 1 s on a return. One frame of slack is allowed because the clock moves in
        // frames.
        EXPECT_NEAR(volumes[0].time, c.panStart, kFrame + 1e-6);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    }
    const float panEnd = c.whichCharacter > 0 ? 3.0f : 2.0f;
    EXPECT_EQ(room->roomLayer->getNumberOfRunningActions(), panEnd < 3.2f ? 0u : 1u);
    if (panEnd < 3.2f) {
        EXPECT_NEAR(room->roomLayer->getPositionX(), 0.0f, 0.01f);  // back from the door view at -700
    }
}

INSTANTIATE_TEST_SUITE_P(
    Visits, WaitingRoomPan,
    ::testing::Values(PanCase{"FirstVisit", 0, true, 0.0}, PanCase{"BackFromATreatment", 3, true, 1.0},
                      PanCase{"BackWithSoundOff", 3, false, -1}, PanCase{"FirstVisitSoundOff", 0, false, -1}),
    [](const ::testing::TestParamInfo<PanCase>& info) { return std::string(info.param.name); });

TEST_F(WaitingRoomTest, IconAdFrameStaysParkedAndTheHostHidesItsIconWhenNoneIsLoaded) {
    auto* room = open();
    EXPECT_EQ(room->iconAdFrame->getPosition(), DesignPoint(-2000, -2000));
    ASSERT_EQ(host->count("showIconAd"), 1u);
    // Being the last call of the opening, it comes after the banners have been hidden.
    EXPECT_EQ(host->calls().back().method, "showIconAd");
    const auto& args = std::find_if(host->calls().begin(), host->calls().end(),
                                    [](const engine::HostCall& c) { return c.method == "showIconAd"; })
                           ->args;
    // With no icon loaded the host still gets a call, with the rectangle that a zero position and
    // zero size convert to. The expected values come from the same conversion the room uses, so
    // they hold for any screen size.
    const IconAdRect empty = iconAdScreenRect(0, 0, 0, 0);
    EXPECT_EQ(args, (std::vector<engine::HostArg>{empty.left, empty.top, empty.width, empty.height}));
}

TEST_F(WaitingRoomTest, LoadedIconAdBringsTheFrameOnScreen) {
    // The answer has to be in place before the room opens, as the room asks while it is being set
    // up.
    answer("isIconLoaded", "YES");
    auto* room = open();
    EXPECT_EQ(room->iconAdFrame->getPosition(), engine::Vec2(80, 85));
    EXPECT_EQ(StoreiconadX, 80.0f);
    EXPECT_EQ(StoreiconadY, 95.0f);
    // The icon's centre is 10 above the frame's, 95 against 85, and its size is 100 by 100.
    const IconAdRect r = iconAdScreenRect(80, 95, 100, 100);
    const auto it = std::find_if(host->calls().begin(), host->calls().end(),
                                 [](const engine::HostCall& c) { return c.method == "showIconAd"; });
    ASSERT_NE(it, host->calls().end());
    EXPECT_EQ(it->args, (std::vector<engine::HostArg>{r.left, r.top, r.width, r.height}));
}

TEST_F(WaitingRoomTest, OpensWithItsEventAndBothBannersHidden) {
    open();
    EXPECT_EQ(analytics->events(), std::vector<std::string>{"LevelScreen"});
    EXPECT_EQ(host->count("hideBanner"), 1u);
    EXPECT_EQ(host->count("rectangleBannerHide"), 1u);
}

struct HitCase {
    float dx, dy;  ///< tap offset from the figure's centre, design units
    bool selects;
};

class PatientHitRectangle : public WaitingRoomTest, public ::testing::WithParamInterface<HitCase> {};

// The tap's rectangle reaches 60 right and 100 up of the finger, the figure's
// 60 right and 60 up of its centre; touching edges count.
TEST_P(PatientHitRectangle, TapNearASeatedFigureSelectsIt) {
    auto* room = openSettled();  // layout 1: patient 3 on the middle seat
    const engine::Vec2 centre = figureCentre(*room, 2);
    // Both rectangles grow right and up from their points, so they meet for dx from -60 to 60 and
    // dy from -100 to 60. At dx = -60 the tap's right edge just touches the figure's centre line
    // and counts; at -60.5 it ends 0.5 short and misses.
    tap({centre.x + GetParam().dx, centre.y + GetParam().dy});
    EXPECT_EQ(WhichLevel, GetParam().selects ? 3 : 0);
    EXPECT_EQ(which_character, GetParam().selects ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Offsets, PatientHitRectangle,
                         ::testing::Values(HitCase{0, 0, true}, HitCase{-60, -100, true}, HitCase{60, 60, true},
                                           HitCase{-60.5f, 0, false}, HitCase{0, -100.5f, false},
                                           HitCase{0, 60.5f, false}, HitCase{60.5f, 0, false}));

TEST_F(WaitingRoomTest, HiddenFiguresCannotBeChosen) {
    auto* room = openSettled();  // layout 1: patient 1 is hidden where patient 2 sits
    // The tap lands where patients 1 and 2 share a place, so patient 2 has to be hidden as well;
    // otherwise the tap would rightly select that one.
    room->patientFigures[1]->setVisible(false);
    tap(figureCentre(*room, 0));
    EXPECT_EQ(WhichLevel, 0);
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(WaitingRoomTest, TapDuringTheOpeningPanIsIgnored) {
    auto* room = open();
    // Halfway through the 2 s pan. A figure and the video button are both tried, since the pan has
    // to block buttons as well as patients.
    advance(1.0);
    tap(figureCentre(*room, 2));
    tap(onScreen(room->videoButton));
    EXPECT_EQ(WhichLevel, 0);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(host->count("showVideoSponsorAdsMethod"), 0u);
}

// Input goes off at the first tap; even with input forced back on, the room is busy.
TEST_F(WaitingRoomTest, OnlyTheFirstOfTwoQuickTapsCounts) {
    auto* room = openSettled();
    tap(figureCentre(*room, 2));
    tap(figureCentre(*room, 1));
    EXPECT_EQ(WhichLevel, 3);
    engine::events().setEnabled(true);
    advance(0.5);
    // Half a second after the first tap the selection is still under way, so the room itself must
    // refuse this tap. The single pop shows that it did not even react to it.
    tap(figureCentre(*room, 1));
    EXPECT_EQ(WhichLevel, 3);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"bubble pop.mp3"});
}

struct SelectionStep {
    const char* effect;
    double after;  ///< seconds after the tap
};

// From the tap: the pan back to the door (2.0 s) with the door opening at 1.5 s,
// 0.6 s, the door closes, 0.58 s, the lamp, 0.6 s, the emoji, 0.5 s, the scene change;
// then the 1.0 s fade, and only then input again.
TEST_F(WaitingRoomTest, SelectionRunsTheDoorAndLampAndFadesIntoThePatient) {
    auto* room = openSettled();
    // Settling already took about 2.1 s, so the timeline is measured from the tap and not from the
    // opening.
    const double tapTime = engine::director().time();
    tap(figureCentre(*room, 3));  // patient 4 on the right seat
    EXPECT_FALSE(engine::events().isEnabled());

    // The emoji is due at 2.0 + 0.6 + 0.58 + 0.6 = 3.78 s, so 3.7 and 3.8 lie on either side of
    // it.
    advanceTo(tapTime + 3.7);
    EXPECT_EQ(room->bulbEmoji->getOpacity(), 0);
    advanceTo(tapTime + 3.8);
    EXPECT_EQ(room->bulbEmoji->getOpacity(), 255);
    EXPECT_EQ(room->bulb->getImageName(), "selectionscreen_bulb_on.png");

    advanceTo(tapTime + 4.28 + 2 * kFrame);
    const std::vector<SelectionStep> steps{
        {"bubble pop.mp3", 0.0}, {"door_open.mp3", 1.5}, {"door_close.mp3", 2.6}, {"Dying Light Bulb.mp3", 3.18}};
    for (const auto& step : steps)
        EXPECT_NEAR(timeOfEffect(step.effect) - tapTime, step.after, kFrame + 1e-6) << step.effect;
    EXPECT_EQ(room->door->getImageName(), "selectionscreen_door.png");

    ASSERT_EQ(stage.requests.size(), 1u);
    EXPECT_EQ(stage.requests[0].name, "Phase_4_girl_2");
    EXPECT_TRUE(stage.requests[0].fade);
    EXPECT_FLOAT_EQ(stage.requests[0].duration, 1.0f);
    EXPECT_NEAR(stage.requests[0].time - tapTime, 4.28, kFrame + 1e-6);
    EXPECT_EQ(host->count("interstitialAd"), 1u);
    EXPECT_EQ(WhichLevel, 4);
    EXPECT_EQ(which_character, 4);

    // The change is requested at 4.28 s and fades for 1.0 s. Checking 0.1 s before and after its
    // end shows that input stays off for the whole fade and returns with the new scene.
    advanceTo(stage.requests[0].time + 0.9);
    EXPECT_FALSE(engine::events().isEnabled());
    advanceTo(stage.requests[0].time + 1.1);
    EXPECT_TRUE(engine::events().isEnabled());
    EXPECT_EQ(engine::director().getRunningScene()->getName(), "Phase_4_girl_2");
    EXPECT_NEAR(timeOfOp("input-on") - stage.requests[0].time, 1.0, 2 * kFrame);
}

TEST_F(WaitingRoomTest, CounterItemWobblesAndLetsATapThroughToThePatientWhileItDoes) {
    auto* room = openSettled();
    // Put counter item 1 over patient 2 (the same index), seated on the left in layout 1.
    room->counterItems[1]->setPosition(room->roomLayer->convertToNodeSpace(figureCentre(*room, 1)));
    tap(figureCentre(*room, 1));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"tap_item.mp3"});
    EXPECT_EQ(room->counterItems[1]->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(WhichLevel, 0);
    // 0.2 s is well inside the 0.75 s wobble. The item took the first tap for itself, but while it
    // wobbles it does not take another, so this one reaches the patient.
    advance(0.2);
    tap(figureCentre(*room, 1));
    EXPECT_EQ(WhichLevel, 2);
}

TEST_F(WaitingRoomTest, WobbleEndsBackAtTheDesignScale) {
    auto* room = openSettled();
    tap(onScreen(room->counterItems[4]));
    // The wobble lasts 0.75 s and stretches the item; were it to end at another scale, repeated
    // taps would gradually deform it.
    advance(0.75 + kFrame);
    EXPECT_EQ(room->counterItems[4]->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(room->counterItems[4]->getScaleX(), DesignScale());
    EXPECT_FLOAT_EQ(room->counterItems[4]->getScaleY(), DesignScale());
}

// The effects are listed in playing order, the more-apps button's own sound first, then that of
// the target below it.
struct FallThroughCase {
    const char* name;
    const char* target;  ///< what lies under the more-apps button
    std::vector<std::string> effects;
    size_t sponsorCalls;
    int whichLevel;
};

class MoreAppsFallThrough : public WaitingRoomTest, public ::testing::WithParamInterface<FallThroughCase> {};

TEST_P(MoreAppsFallThrough, MoreAppsOpensAndTheTargetBelowStillReacts) {
    auto* room = openSettled();
    const std::string target = GetParam().target;
    engine::Vec2 at;
    if (target == "video") at = room->videoButton->getPosition();
    else if (target == "item") at = room->counterItems[0]->getPosition();
    else at = room->roomLayer->convertToNodeSpace(figureCentre(*room, 2));
    room->moreAppsButton->setPosition(at);
    tap(room->roomLayer->convertToWorldSpace(at));
    EXPECT_EQ(host->count("moreApps"), 1u);
    EXPECT_EQ(effectsPlayed(), GetParam().effects);
    EXPECT_EQ(host->count("showVideoSponsorAdsMethod"), GetParam().sponsorCalls);
    EXPECT_EQ(WhichLevel, GetParam().whichLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, MoreAppsFallThrough,
    ::testing::Values(FallThroughCase{"Video", "video", {"Button_tap.mp3", "chat.mp3"}, 1, 0},
                      FallThroughCase{"CounterItem", "item", {"Button_tap.mp3", "tap_item.mp3"}, 0, 0},
                      FallThroughCase{"Patient", "patient", {"Button_tap.mp3", "bubble pop.mp3"}, 0, 3}),
    [](const ::testing::TestParamInfo<FallThroughCase>& info) { return std::string(info.param.name); });

TEST_F(WaitingRoomTest, VideoTapLogsAndOpensTheSponsorPageButSelectsNobody) {
    auto* room = openSettled();
    tap(onScreen(room->videoButton));
    EXPECT_EQ(analytics->events().back(), "LevelScreenYoutubeClick");
    EXPECT_EQ(host->count("showVideoSponsorAdsMethod"), 1u);
    EXPECT_EQ(WhichLevel, 0);
}

TEST_F(WaitingRoomTest, BackKeyAsksTheHostForItsExitDialog) {
    open();
    releaseKey(engine::KeyCode::Menu);
    EXPECT_EQ(host->count("AlertDialougeBox"), 0u);
    releaseKey(engine::KeyCode::Back);
    ASSERT_EQ(host->count("AlertDialougeBox"), 1u);
    // The room passes one integer and expects nothing back, as the signature "(I)V" says. Leaving
    // the game is up to the host's dialog: no scene is requested and the director keeps running.
    EXPECT_EQ(host->calls().back().args, std::vector<engine::HostArg>{0});
    EXPECT_EQ(host->calls().back().signature, "(I)V");
    EXPECT_TRUE(stage.requests.empty());
    EXPECT_FALSE(engine::director().hasEnded());
}

TEST_F(WaitingRoomTest, BackKeyWaitsWhileTheBackgroundRunsAnAction) {
    auto* room = open();
    // The check looks at the background sprite, not at the room layer that pans, which is why the
    // back key already works during the opening pan in the test above but not here.
    room->roomBackground->runAction(engine::DelayTime::create(1.0f));
    releaseKey(engine::KeyCode::Back);
    EXPECT_EQ(host->count("AlertDialougeBox"), 0u);
}

}  // namespace
