// The kit's work on targets: scrubbing spots (opacity or scale, skip-done or
// first-hit-decides, thresholds, the throttled sound, the finish), layered
// stains cross-fading, and holding a tool in an area.
#include <array>

#include "engine/actions/interval_actions.h"
#include "game/treatment/tools/hold_in_area.h"
#include "game/treatment/tools/layered_stains.h"
#include "game/treatment/tools/scrub_spots.h"
#include "tests/game/treatment_kit_fixture.h"

using engine::Sprite;
using engine::Vec2;

namespace {

using Measure = ScrubSpotsRow::Measure;
using Pick = ScrubSpotsRow::Pick;

// Gives both measures as a float so one comparison serves all the cases. The X scale is enough
// because setMeasure scales both axes alike.
float measureOf(const Sprite* spot, Measure m) {
    return m == Measure::Opacity ? static_cast<float>(spot->getOpacity()) : spot->getScaleX();
}

// An opacity must lie within 0 to 255 and loses its fraction in the cast; a scale is stored as
// given.
void setMeasure(Sprite* spot, Measure m, float value) {
    if (m == Measure::Opacity)
        spot->setOpacity(static_cast<uint8_t>(value));
    else
        spot->setScale(value);
}

}  // namespace

// Two spots on the same place, so one move meets both: which one the event
// works, by how much, and when a spot is cleared.
TEST_F(KitTest, ScrubSpotsWorkOneSpotPerMoveByTheRowsRules) {
    struct Case {
        const char* name;
        Measure measure;
        Pick pick;
        float workedFrom, clearedAt, step;
        std::array<float, 2> before, after;
        bool progressed;
        bool burst;
    };
    // The small margin over 0.1 lets a scale that repeated float steps leave a hair above 0.1
    // still count as cleared.
    const float kLaserClear = 0.1f + 1e-4f;
    // A clearing hit drops the measure to 0 instead of leaving the remainder: 104 - 7 = 97 is at
    // or below 100, so the spot goes to 0, while 108 - 7 = 101 stays. For scale, 0.105 - 0.01 =
    // 0.095 clears in the same way. A spot that starts at 50 already counts as finished, and the
    // pick rule decides whether the move goes on to the second spot.
    const Case cases[] = {
        {"the lower index first, one spot per move", Measure::Opacity, Pick::SkipDone, 100, 100, 7, {255, 255},
         {248, 255}, true, false},
        {"skip-done passes a finished spot", Measure::Opacity, Pick::SkipDone, 100, 100, 7, {50, 255}, {50, 248}, true,
         false},
        {"first-hit-decides: a finished first spot ends the move", Measure::Opacity, Pick::FirstHitDecides, 100, 100, 7,
         {50, 255}, {50, 255}, false, false},
        {"first-hit-decides works the first spot when it is dirty", Measure::Opacity, Pick::FirstHitDecides, 100, 100,
         2, {255, 255}, {253, 255}, true, false},
        {"falling to the threshold clears it with a burst", Measure::Opacity, Pick::SkipDone, 100, 100, 7, {104, 255},
         {0, 255}, true, true},
        {"just above the threshold it stays", Measure::Opacity, Pick::SkipDone, 100, 100, 7, {108, 255}, {101, 255},
         true, false},
        {"scale shrinks by its step", Measure::Scale, Pick::SkipDone, 0.1f, kLaserClear, 0.01f, {1, 1}, {0.99f, 1},
         true, false},
        {"scale below its threshold is passed", Measure::Scale, Pick::SkipDone, 0.1f, kLaserClear, 0.01f, {0.05f, 1},
         {0.05f, 0.99f}, true, false},
        {"scale falling to its threshold clears", Measure::Scale, Pick::SkipDone, 0.1f, kLaserClear, 0.01f,
         {0.105f, 1}, {0, 1}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared per case, as each case opens a new scene and the sprites of the previous one
        // must not be reused. It also has to outlive the tool, whose row holds its address.
        std::vector<Sprite*> spots;
        openKit([&](BareTreatmentScene& s, ToolTable& tools) {
            for (int i = 0; i < 2; ++i) spots.push_back(target(s, {300, 500}));
            ScrubSpotsRow row;
            row.spots = &spots;
            row.measure = c.measure;
            row.pick = c.pick;
            row.workedFrom = c.workedFrom;
            row.clearedAt = c.clearedAt;
            row.step = c.step;
            // One point per hit makes the bar a hit counter: 1 means a single spot was worked, 2
            // would mean that the move worked both.
            row.progressPerHit = 1;
            tools.add(1, kAtFinger, std::make_shared<ScrubSpots>(row));
        });
        // Set once the scene is up, replacing the opacity or scale the sprites were created with,
        // so the hit starts from the exact numbers in the table.
        for (int i = 0; i < 2; ++i) setMeasure(spots[static_cast<size_t>(i)], c.measure, c.before[static_cast<size_t>(i)]);
        takeTool();
        const int bursts = timesPlayed("particle 1.mp3");
        tipInto(spots[0]);
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(measureOf(spots[static_cast<size_t>(i)], c.measure), c.after[static_cast<size_t>(i)], 1e-4)
                << "spot " << i;
        EXPECT_EQ(scene->progressTimer->getPercentage(), c.progressed ? 1.0f : 0.0f);
        EXPECT_EQ(timesPlayed("particle 1.mp3"), bursts + (c.burst ? 1 : 0));
        // No case clears both spots, so the job must not end and the tool stays in the hand.
        EXPECT_EQ(scene->toolInHand, 1) << "a spot is left to do";
    }
}

// The working sound starts at most once per throttle period and replaces the one before.
TEST_F(KitTest, ScrubSoundIsThrottledAndReplacesTheToolsSound) {
    std::vector<Sprite*> spots;
    openKit([&](BareTreatmentScene& s, ToolTable& tools) {
        spots.push_back(target(s, {300, 500}));
        ScrubSpotsRow row;
        row.spots = &spots;
        // A step of 1 keeps the spot far from cleared over the 30 moves of this test, so the job
        // cannot finish and stop the sound by itself.
        row.step = 1;
        row.sound = "brushing_teeth.mp3";
        row.throttle = 0.5f;
        tools.add(1, kAtFinger, std::make_shared<ScrubSpots>(row));
    });
    takeTool();
    // The last of these moves comes after 28 frames, about 0.47 s, which is still inside the 0.5 s
    // throttle that began with the first move.
    for (int frame = 0; frame < 29; ++frame) {  // 29 moves in 0.48 s
        tipInto(spots[0]);
        frames(1);
    }
    EXPECT_EQ(timesPlayed("brushing_teeth.mp3"), 1);
    // Saved now because the next start overwrites the id, and the stop event is looked up by it
    // below.
    const unsigned first = scene->toolLoopSoundId;
    // 31 frames, about 0.52 s, have now passed since the first start, so the next move may sound
    // again.
    frames(2);
    tipInto(spots[0]);
    EXPECT_EQ(timesPlayed("brushing_teeth.mp3"), 2);
    EXPECT_NE(scene->toolLoopSoundId, first);
    bool stoppedFirst = false;
    // Searches all the stop events, since other effects may have been stopped as well.
    for (const auto& e : audio->events(engine::AudioEvent::Kind::StopEffect)) stoppedFirst |= e.id == first;
    EXPECT_TRUE(stoppedFirst);
    // 29 moves in the loop and one after it take 30 off the opacity; the throttle holds back the
    // sound, not the work.
    EXPECT_EQ(spots[0]->getOpacity(), 255 - 30) << "every move worked the spot";
}

// The last spot cleared finishes the job: the forced release, "progress_bar.mp3",
// the icon marked finished (no re-take) and, after the delay, the completion step.
TEST_F(KitTest, ClearingTheLastSpotFinishesTheJob) {
    std::vector<Sprite*> spots;
    openKit([&](BareTreatmentScene& s, ToolTable& tools) {
        spots = {target(s, {300, 500}), target(s, {450, 600})};
        ScrubSpotsRow row;
        row.spots = &spots;
        tools.add(1, kAtFinger, std::make_shared<ScrubSpots>(row));
    });
    // Low enough for one hit of the row's default step to clear a spot, so two moves finish the
    // job.
    for (Sprite* spot : spots) spot->setOpacity(104);
    takeTool();
    tipInto(spots[0]);
    // One cleared spot is not the end while the other is still dirty.
    EXPECT_EQ(scene->toolInHand, 1);
    tipInto(spots[1]);
    EXPECT_EQ(scene->toolInHand, 0) << "the finished job let go of the tool";
    EXPECT_EQ(timesPlayed("progress_bar.mp3"), 1);
    EXPECT_EQ(scene->panelTools[1]->getOpacity(), TreatmentScene::kIconFinished);
    // The finger is still down after the forced release; lifting it now must not disturb the
    // pending completion.
    lift();
    // 41 frames are about 0.683 s, just short of the 0.7 s delay, and the 42nd reaches it. Until
    // then the tool does not count as done, although its icon is already marked finished.
    frames(41);
    EXPECT_EQ(scene->toolDone[1], 0);
    frames(1);
    EXPECT_EQ(scene->toolDone[1], 1) << "0.7 s after the release";
    EXPECT_EQ(scene->panelTools[1]->getOpacity(), TreatmentScene::kIconWaiting);
    // The completion step also hands the turn on by lighting the next tool's icon.
    EXPECT_EQ(scene->panelTools[2]->getOpacity(), TreatmentScene::kIconAvailable);
}

// Layer s of each stain gives its opacity to layer s + 1 and, cleared, shows it fully;
// the last layer only fades.
TEST_F(KitTest, LayeredStainsCrossFadeIntoTheNextLayer) {
    struct Case {
        const char* name;
        size_t layer;
        uint8_t worked, next;  // opacities before the move
        uint8_t workedAfter, nextAfter;
    };
    // With a step of 2, 255 falls to 253 and the next layer rises from 0 to 2. From 101 the hit
    // reaches 99 and clears: the worked layer goes to 0 and the next jumps to 255, not to 154 + 2
    // = 156. For layer 2 the two "next" values are not read.
    const Case cases[] = {
        {"a hit moves a step to the next layer", 0, 255, 0, 253, 2},
        {"cleared: the next layer shows fully", 0, 101, 154, 0, 255},
        {"the last layer fades with nothing after it", 2, 255, 0, 253, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<Sprite*>> stains;
        openKit([&](BareTreatmentScene& s, ToolTable& tools) {
            for (int g = 0; g < 2; ++g) {
                std::vector<Sprite*> layers;
                // The three layers of a stain share one point, so position alone cannot tell them
                // apart; the row's layer index picks the one to work. The two stains stand 200
                // apart.
                for (int l = 0; l < 3; ++l) layers.push_back(target(s, {300.0f + 200 * g, 500}));
                // At the start just the top layer shows; the case's own opacities are then written
                // over this for stain 0.
                for (int l = 1; l < 3; ++l) layers[static_cast<size_t>(l)]->setOpacity(0);
                stains.push_back(layers);
            }
            stains[0][c.layer]->setOpacity(c.worked);
            if (c.layer + 1 < 3) stains[0][c.layer + 1]->setOpacity(c.next);
            LayeredStainsRow row;
            row.stains = &stains;
            row.layer = c.layer;
            row.scrub.step = 2;
            row.scrub.pick = Pick::FirstHitDecides;
            tools.add(1, kAtFinger, std::make_shared<LayeredStains>(row));
        });
        takeTool();
        tipInto(stains[0][c.layer]);
        EXPECT_EQ(stains[0][c.layer]->getOpacity(), c.workedAfter);
        if (c.layer + 1 < 3) {
            EXPECT_EQ(stains[0][c.layer + 1]->getOpacity(), c.nextAfter);
        }
        // Stain 1 must keep its starting opacities of 255, 0 and 0, which shows that a hit stays
        // within the stain under the tip.
        for (size_t l = 0; l < 3; ++l) EXPECT_EQ(stains[1][l]->getOpacity(), l == 0 ? 255 : 0) << "stain 1 untouched";
    }
}

// Over the area the bar grows a step at a time, moves during a step do nothing,
// and a step that finds the bar at its mark ends the job instead.
TEST_F(KitTest, HoldingInTheAreaFillsTheBarStepByStep) {
    int filled = 0;
    openKit([&](BareTreatmentScene&, ToolTable& tools) {
        HoldInAreaRow row;
        row.corner = {300, 450};
        row.size = {130, 70};
        row.stepPercent = 50;
        // 0.3 s is 18 frames, the wait used below for one full step.
        row.stepTime = 0.3f;
        // Below 100, so the bar counts as full after two steps of 50, but not after one.
        row.doneAt = 99;
        row.onFilled = [&](const ToolUse&, engine::Touch&) { ++filled; };
        tools.add(1, kAtFinger, std::make_shared<HoldInArea>(row));
    });
    takeTool();
    // The area is given in design units, so the point (310, 460) lies inside its 130 by 70 box
    // from (300, 450); it is converted because tipTo expects screen coordinates.
    const Vec2 inArea = scene->convertToWorldSpace(DesignPoint(310, 460));
    tipTo(scene->convertToWorldSpace(DesignPoint(100, 800)));
    frames(30);
    EXPECT_EQ(scene->progressTimer->getPercentage(), 0.0f) << "outside the area";
    tipTo(inArea);
    frames(6);
    // Comes 6 frames into the step. The 12 frames that follow complete the original 18, so a move
    // that restarted or added a step would miss the 50 expected here.
    tipTo(inArea);  // during the step: nothing more
    frames(12);
    EXPECT_EQ(scene->progressTimer->getPercentage(), 50.0f);
    tipTo(inArea);
    frames(18);
    EXPECT_EQ(scene->progressTimer->getPercentage(), 100.0f);
    // Reaching 100 does not end the job by itself; it takes one more move in the area to find the
    // bar past its mark and call onFilled.
    EXPECT_EQ(filled, 0);
    tipTo(inArea);
    EXPECT_EQ(filled, 1);
}
