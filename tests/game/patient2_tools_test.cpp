// Patient 2's tools at work: how each job's finish leads to its completion,
// the tweezers' cycle, the replacement teeth in any order, one injection per
// pick-up, the plucker's pause, and the spray that ends the treatment.
#include <algorithm>
#include <functional>

#include "engine/particles/particle_system.h"
#include "game/treatment/scene_building.h"
#include "tests/game/patient2_fixture.h"

using engine::Sprite;
using engine::Vec2;

// Each job one move away from done: the move (and what follows by itself), then
// the icon's first mark, the wait to the completion step, where "progress_bar.mp3"
// plays, and whether the panel swaps its group.
TEST_F(Patient2Test, EachJobsFinishLeadsToItsCompletion) {
    struct Case {
        const char* name;
        int tool;
        std::function<void()> lastMove;
        uint8_t firstMark;     // the icon's opacity once the job is finished
        double delay;          // s from that mark to the completion step
        int barSoundsBefore;   // "progress_bar.mp3" from the move up to the completion step ...
        int barSoundsAt;       // ... and at it
        bool swaps;
    };
    const Case cases[] = {
        {"brush", 1,
         [this] {
             for (Sprite* spot : boy->brushDirt) spot->setOpacity(0);
             boy->brushDirt[2]->setOpacity(105);
             take(1);
             tipAt(intoBoxOf(boy->brushDirt[2]));
         },
         252, 0.7, 1, 0, false},
        {"plucker", 2,
         [this] {
             boy->stonesPlucked = 7;
             take(2);
             tipAt(intoBoxOf(boy->tartarStones[0]));
         },
         252, 1.2, 0, 1, true},
        {"injection", 3,
         [this] {
             boy->injectionsDone = 2;
             boy->injectionTargets[1] = boy->injectionTargets[2] = kParkingPoint;
             take(3);
             tipAt(boy->injectionTargets[0] + Vec2(3, 3));
         },
         252, 0.7, 1, 0, false},
        {"tweezers", 4,
         [this] {
             boy->teethOnTray = 2;
             take(4);
             pullTooth(2);
             retakeTweezers();
             tipAt(intoBoxOf(boy->plate));
         },
         250, 1.4, 1, 0, true},  // 250 at the third tooth's drop, 252 when the plate leaves 0.7 s later
        {"the third replacement tooth", 7,
         [this] {
             boy->newTeethPlaced = 2;
             take(7);
             tipAt(intoBoxOf(boy->toothHints[2]));
         },
         250, 1.0, 1, 0, true},
        {"grinder", 8,
         [this] {
             for (Sprite* spot : boy->polishSpots) spot->setOpacity(0);
             boy->polishSpots[4]->setOpacity(105);
             take(8);
             tipAt(intoBoxOf(boy->polishSpots[4]));
         },
         150, 0.0, 0, 0, false},  // the completion runs in the same move
        {"drill", 9,
         [this] {
             for (Sprite* spot : boy->cavitySpots) spot->setOpacity(0);
             boy->cavitySpots[1]->setOpacity(101);
             take(9);
             tipAt(intoBoxOf(boy->cavitySpots[1]));
         },
         252, 0.5, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openAfterIntro();
        const int barsBefore = timesPlayed("progress_bar.mp3");
        const int particlesBefore = timesPlayed("particle 1.mp3");
        Sprite* icon = boy->panelTools[c.tool];
        c.lastMove();
        int frame = 0;
        while (icon->getOpacity() == 255 && frame < 600) frames(1), ++frame;
        EXPECT_EQ(icon->getOpacity(), c.firstMark);
        int waited = 0;
        int barsAtCompletion = 0;
        while (icon->getOpacity() != 150 && waited < 600) {
            barsAtCompletion = timesPlayed("progress_bar.mp3");
            frames(1);
            ++waited;
        }
        if (waited == 0) barsAtCompletion = timesPlayed("progress_bar.mp3");
        EXPECT_NEAR(waited / 60.0, c.delay, 2.5 / 60.0);
        EXPECT_EQ(barsAtCompletion - barsBefore, c.barSoundsBefore);
        EXPECT_EQ(timesPlayed("progress_bar.mp3") - barsAtCompletion, c.barSoundsAt);
        EXPECT_EQ(boy->panelTools[c.tool + 1]->getOpacity(), 255) << "the next tool is lit";
        EXPECT_EQ(boy->toolPanel->getNumberOfRunningActions() > 0, c.swaps);
        if (c.tool == 8) {
            EXPECT_EQ(timesPlayed("particle 1.mp3"), particlesBefore) << "the last stain bursts not";
        }
    }
}

// The brush's icon is marked finished, so a quick re-take cannot release the
// brush again, and its completion comes all the same.
TEST_F(Patient2Test, AFinishedBrushCannotBeTakenAgainBeforeItsCompletion) {
    openAfterIntro();
    for (Sprite* spot : boy->brushDirt) spot->setOpacity(0);
    boy->brushDirt[0]->setOpacity(105);
    take(1);
    tipAt(intoBoxOf(boy->brushDirt[0]));
    liftHand();
    advance(0.65);  // home, and the release's lock is over
    touchIcon(1);
    EXPECT_EQ(boy->toolInHand, 0);
    up(centreOf(boy->panelTools[1]));
    advance(0.1);
    EXPECT_EQ(boy->panelTools[1]->getOpacity(), 150);
    EXPECT_EQ(boy->panelTools[2]->getOpacity(), 255);
}

// Take hold, pull, let go (the tweezers stay with the tooth and block every icon),
// take them up again, carry the tooth to the plate; a release with a tooth leaves
// the plate in, an empty one sends it away and clears it.
TEST_F(Patient2Test, TweezersPullATeethCarryItToThePlateAndLetGoEitherWay) {
    openAfterIntro();
    take(4);
    EXPECT_GT(boy->charEyeballs->getNumberOfRunningActions(), 0u) << "the boy watches the tweezers in fear";
    tipAt(intoBoxOf(boy->decayedTeeth[0]));
    EXPECT_EQ(boy->toothInTweezers, 1);
    EXPECT_TRUE(boy->isInputLocked());
    advance(1.4);
    EXPECT_FALSE(boy->decayedTeeth[0]->isVisible()) << "pulled";
    EXPECT_EQ(boy->toolInHand, 0);
    EXPECT_EQ(boy->movingTools[4]->getImageName(), "p2_plucker_2.png");
    advance(1.2);
    EXPECT_EQ(boy->plate->getPosition(), DesignPoint(43, 367)) << "slid in 1.2 s after the hold";
    const Vec2 lying = boy->movingTools[4]->getPosition();
    liftHand();
    advance(0.5);
    EXPECT_EQ(boy->movingTools[4]->getPosition(), lying) << "the lift does nothing";

    // No icon while a tooth is held, even one that is lit.
    boy->panelTools[5]->setOpacity(255);
    boy->panelTools[5]->setPositionY(boy->panelTools[5]->getPositionY() + 1024);
    tap(centreOf(boy->panelTools[5]));
    EXPECT_EQ(boy->toolInHand, 0);
    boy->panelTools[5]->setOpacity(150);

    // Taken up again and let go away from the plate: back to where it was taken, still holding.
    retakeTweezers();
    EXPECT_EQ(boy->toolInHand, 1);
    EXPECT_EQ(boy->currentTool, 4);
    EXPECT_EQ(boy->charEyeballs->getNumberOfRunningActions(), 0u) << "no new fear at a re-take";
    EXPECT_TRUE(boy->hintArrows[3]->isVisible()) << "the arrow over the plate";
    tipAt(lying + Vec2(40, 40));
    liftHand();
    advance(1.0);
    EXPECT_EQ(boy->movingTools[4]->getPosition(), lying);
    EXPECT_TRUE(boy->movingTools[4]->isVisible());
    EXPECT_FALSE(boy->panelTools[4]->isVisible());
    EXPECT_EQ(boy->plate->getPosition(), DesignPoint(43, 367)) << "a release with a tooth leaves the plate in";

    // Onto the plate, then let go 0.8 s later: the plate goes and takes the tooth with it.
    retakeTweezers();
    tipAt(intoBoxOf(boy->plate));
    EXPECT_EQ(boy->teethOnTray, 1);
    EXPECT_EQ(boy->decayedTeeth[0]->getPosition(), kParkingPoint);
    advance(0.1);
    EXPECT_TRUE(boy->plateTeeth[0]->isVisible());
    advance(0.8);
    liftHand();
    EXPECT_TRUE(boy->isInputLocked());
    advance(0.85);
    EXPECT_TRUE(boy->isInputLocked()) << "an empty release adds 0.9 s";
    advance(0.1);
    EXPECT_FALSE(boy->isInputLocked());
    EXPECT_EQ(boy->plate->getPosition(), DesignPoint(43, 367) + Vec2(-500, 0));
    for (Sprite* tooth : boy->plateTeeth) EXPECT_FALSE(tooth->isVisible()) << "no tooth left on the plate";
    EXPECT_TRUE(boy->panelTools[4]->isVisible()) << "home to the panel once the tooth is delivered";
}

// The three teeth go in in any order, each into its own gap only; whichever comes
// last, they complete together as tool 7.
TEST_F(Patient2Test, NewTeethFitInAnyOrderEachIntoItsOwnGap) {
    const int orders[][3] = {{5, 6, 7}, {5, 7, 6}, {6, 5, 7}, {6, 7, 5}, {7, 5, 6}, {7, 6, 5}};
    for (const auto& order : orders) {
        SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
        openAfterIntro();
        makeAvailable(5);
        for (int n = 5; n <= 7; ++n) {
            boy->panelTools[n]->setOpacity(255);
            boy->panelTools[n]->stopAllActions();
            if (boy->panelTools[n]->getPositionY() < 0)
                boy->panelTools[n]->setPositionY(boy->panelTools[n]->getPositionY() + 1024);
        }
        for (int i = 0; i < 3; ++i) {
            const int tool = order[i];
            const int gap = tool - 5;
            take(tool);
            EXPECT_EQ(boy->toothHints[gap]->getScale(), DesignScale()) << "its gap's outline shows";
            // Over another gap first: not accepted.
            const int other = (gap + 1) % 3;
            if (boy->toothHints[other]->getPosition() != kParkingPoint) {
                tipAt(intoBoxOf(boy->toothHints[other]));
                EXPECT_EQ(boy->toolInHand, 1);
            }
            tipAt(intoBoxOf(boy->toothHints[gap]));
            EXPECT_EQ(boy->toolInHand, 0) << "fitted";
            EXPECT_EQ(boy->panelTools[tool]->getScale(), 0.0f);
            EXPECT_EQ(boy->panelTools[tool]->getOpacity(), 250) << "only the teeth still to fit are lit";
            liftHand();
            advance(1.1);
            EXPECT_TRUE(boy->newTeeth[gap]->isVisible());
        }
        EXPECT_EQ(boy->panelTools[8]->getOpacity(), 255) << "completed as tool 7";
        EXPECT_NEAR(boy->progressTimer->getPercentage(), 99.99f, 1e-3);
        advance(1.6);
        for (int n : {6, 7}) EXPECT_LT(boy->panelTools[n]->getPositionY(), 0) << n << " left the panel";
    }
}

// A tooth let go before it fits goes home and hides its gap's outline again.
TEST_F(Patient2Test, AnUnfittedToothHidesItsGapAgain) {
    openAfterIntro();
    take(6);
    tipAt(intoBoxOf(boy->toothHints[0]));
    liftHand();
    EXPECT_EQ(boy->toothHints[1]->getScale(), 0.0f);
    EXPECT_EQ(boy->newTeethPlaced, 0);
}

// One injection per pick-up: the syringe hops onto the spot, locks the input for
// 3 s, but at 2.4 s the injection is over, the lock ends and the syringe goes home.
TEST_F(Patient2Test, EachInjectionSendsTheSyringeHome) {
    openAfterIntro();
    take(3);
    tipAt(boy->injectionTargets[1] + Vec2(3, 3));
    EXPECT_EQ(boy->injectionsDone, 1);
    EXPECT_EQ(boy->injectionBusy, 1);
    advance(2.35);
    EXPECT_EQ(boy->toolInHand, 1);
    EXPECT_EQ(boy->injectionTargets[1], kParkingPoint);
    advance(0.1);
    EXPECT_EQ(boy->toolInHand, 0) << "released when the plunger is down";
    EXPECT_EQ(boy->injectionBusy, 0);
    advance(0.6);
    EXPECT_FALSE(boy->isInputLocked()) << "the 3 s lock was cut short";
    liftHand();
    advance(0.5);
    take(3);
    EXPECT_FALSE(boy->hintArrows[1]->isVisible()) << "no arrow at an injected tooth";
    EXPECT_TRUE(boy->hintArrows[0]->isVisible());
}

// A plucked stone flies off; the next can be plucked only 0.7 s later, and a
// plucked stone gets no arrow at the next pick-up.
TEST_F(Patient2Test, StonesArePluckedOneAtATime) {
    openAfterIntro();
    take(2);
    tipAt(intoBoxOf(boy->tartarStones[0]));
    EXPECT_EQ(boy->tartarStones[0]->getOpacity(), 254);
    tipAt(intoBoxOf(boy->tartarStones[1]));
    EXPECT_EQ(boy->stonesPlucked, 1) << "too soon";
    advance(0.7);
    tipAt(intoBoxOf(boy->tartarStones[1]));
    EXPECT_EQ(boy->stonesPlucked, 2);
    liftHand();
    advance(1.0);
    take(2);
    EXPECT_FALSE(boy->hintArrows[0]->isVisible());
    EXPECT_TRUE(boy->hintArrows[2]->isVisible());
}

// Spraying over the mouth fills the bar by 3.33 % every 0.3 s; outside it nothing
// fills. The step that finds 99 % ends the treatment: no release, no pick-up, the
// discharge and one end event.
TEST_F(Patient2Test, TheSprayEndsTheTreatmentOnce) {
    openAfterIntro();
    take(10);
    tipAt(DesignPoint(300, 700));
    advance(0.5);
    EXPECT_EQ(boy->progressTimer->getPercentage(), 0) << "outside the mouth";
    int steps = 0;
    for (int moves = 0; boy->toolInHand == 1 && moves < 60; ++moves) {
        const float before = boy->progressTimer->getPercentage();
        tipAt(DesignPoint(390, 500));
        advance(0.35);
        if (boy->progressTimer->getPercentage() > before + 1) ++steps;
    }
    EXPECT_EQ(steps, 30) << "the 31st step finds 99 % and ends it";
    EXPECT_EQ(boy->toolInHand, 2);
    EXPECT_EQ(boy->panelTools[10]->getOpacity(), 250);
    EXPECT_FALSE(boy->smellParticle->isActive());
    EXPECT_EQ(boy->smellParticle->getNumberOfRunningActions(), 0u) << "no more puffs";
    liftHand();
    advance(3.0);
    makeAvailable(1);
    touchIcon(1);
    EXPECT_EQ(boy->toolInHand, 2) << "no tool after the last";
    advance(10);
    const auto events = analytics->events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Phase2BoyViewEnd"), 1);
}
