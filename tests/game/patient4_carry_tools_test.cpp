// Patient 4's water jet, which washes a stain on its own once it reaches it,
// and the plucker and the tweezers, which carry to the plate.
#include "game/app/design_fit.h"
#include "game/treatment/scene_building.h"
#include "tests/game/patient4_fixture.h"

using engine::Vec2;

// One wash per pick-up: the jet stands at the stain 4.18 s, deaf to the m_hand,
// and can be taken again when the 4.2 s lock is over; the third wash completes.
TEST_F(Patient4Test, TheWaterJetWashesEachStainOnItsOwnAndTheThirdWashCompletes) {
    openGirl();
    // A second stain under the first: one move starts one wash only.
    girl->stainGroups[1][1]->setPosition(girl->stainGroups[0][1]->getPosition());
    take(4);
    EXPECT_FALSE(girl->panelTools[4]->isVisible());
    tipAt(intoBoxOf(girl->stainGroups[0][1]));
    const Vec2 washMove = m_hand;
    const double started = engine::director().time();
    EXPECT_EQ(girl->toolInHand, 2);
    EXPECT_EQ(girl->stainWashed[0], 1);
    EXPECT_EQ(girl->stainWashed[1], 0) << "one wash per event";
    EXPECT_EQ(girl->washingStain, 1);
    liftHand();  // does nothing while it washes
    frames(1);
    EXPECT_EQ(girl->movingTools[4]->getPosition(), DesignPoint(230, 300) + Vec2(55, -820));
    EXPECT_TRUE(girl->movingTools[4]->isVisible());

    advanceTo(started + 3.4);
    EXPECT_NEAR(girl->progressTimer->getPercentage(), 33.333f, 0.01f);
    advanceTo(started + 4.15);
    EXPECT_EQ(girl->toolInHand, 2);
    advanceTo(started + 4.183);  // frame 251: the flight home (4.18 s) is over, the lock (4.2 s) is not
    EXPECT_EQ(girl->toolInHand, 0);
    EXPECT_TRUE(girl->panelTools[4]->isVisible());
    EXPECT_FALSE(girl->movingTools[4]->isVisible());
    touchIcon(4);
    EXPECT_EQ(girl->toolInHand, 0) << "still locked";
    up(centreOf(girl->panelTools[4]));
    advanceTo(started + 4.25);

    girl->stainGroups[1][1]->setPosition(girl->stainGroups[1][0]->getPosition());
    for (int stain : {1, 2}) {
        take(4);
        EXPECT_TRUE(girl->hintArrows[stain]->isVisible());
        EXPECT_FALSE(girl->hintArrows[0]->isVisible()) << "a washed stain has no arrow";
        tipAt(intoBoxOf(girl->stainGroups[stain][1]));
        if (stain == 2) {
            up({5, 5});  // the touch the m_hand ends with is not the one that started the wash
            EXPECT_EQ(girl->touchPoint, Vec2(5, 5));
        }
        advance(4.25);
    }
    EXPECT_EQ(girl->panelTools[4]->getOpacity(), 150);
    EXPECT_EQ(girl->panelTools[5]->getOpacity(), 255);
    // The completion ran with a copy of the move that started the last wash.
    EXPECT_EQ(girl->touchPoint, m_hand);
    EXPECT_NE(girl->touchPoint, washMove);
}

namespace {

struct CarryCase {
    int tool;
    std::vector<int> order;  // the items in the order they are carried
};

std::vector<engine::Sprite*>& itemsOf(Phase_4_girl_2* g, int tool) { return tool == 7 ? g->pluckerStones : g->foodBits; }
int* doneOf(Phase_4_girl_2* g, int tool) { return tool == 7 ? g->stoneDone.data() : g->foodDone.data(); }

}  // namespace

// The plate slides in for each item (0.5 s, no drop before), the next take waits for the
// 1.2 s drop sequence, a lift puts a held item back, and the last item completes the
// tool whatever the order.
TEST_F(Patient4Test, ThePlateTakesOneItemAtATimeInAnyOrder) {
    for (const CarryCase& c : {CarryCase{7, {3, 0, 2, 1}}, CarryCase{8, {2, 0, 1}}}) {
        SCOPED_TRACE(c.tool);
        openGirl();
        auto& items = itemsOf(girl, c.tool);
        engine::Sprite* plateItem = c.tool == 7 ? girl->plateStone : girl->plateFood;
        take(c.tool);
        // Nothing is held yet: the plate's arrow is no place to drop anything.
        tipAt(intoBoxOf(girl->hintArrows[4]));
        for (size_t k = 0; k < items.size(); ++k) EXPECT_EQ(doneOf(girl, c.tool)[k], 0);

        // Taken, then put back by a lift.
        const int first = c.order[0];
        tipAt(items[first]->getPosition());
        EXPECT_FALSE(items[first]->isVisible());
        liftHand();
        EXPECT_TRUE(items[first]->isVisible());
        EXPECT_EQ(girl->movingTools[c.tool]->getImageName(),
                  c.tool == 7 ? "p4_move_tool_7.png" : "p1_move_tool_4_1.png");
        advance(1.0);
        EXPECT_EQ(girl->plate->getPosition(), Phase_4_girl_2::plateOutPlace()) << "the plate went away";

        take(c.tool);
        for (size_t i = 0; i < c.order.size(); ++i) {
            const int k = c.order[i];
            tipAt(items[k]->getPosition());
            EXPECT_FALSE(items[k]->isVisible()) << k;
            tipAt(DesignPoint(100, 370));
            EXPECT_EQ(doneOf(girl, c.tool)[k], 0) << "the plate is still sliding in";
            advance(0.5);
            EXPECT_TRUE(girl->hintArrows[4]->isVisible());
            tipAt(intoBoxOf(girl->hintArrows[4]));
            EXPECT_EQ(doneOf(girl, c.tool)[k], 1) << k;
            if (i + 1 == c.order.size()) break;
            EXPECT_TRUE(plateItem->isVisible() || plateItem->getNumberOfRunningActions() > 0);
            // The next take waits for the drop sequence.
            const int next = c.order[i + 1];
            advance(1.1);
            tipAt(items[next]->getPosition());
            EXPECT_TRUE(items[next]->isVisible()) << "the plate is still on its way out";
            advance(0.15);
        }
        EXPECT_EQ(girl->toolInHand, 0) << "the last item ends the drag";
        EXPECT_EQ(girl->panelTools[c.tool + 1]->getOpacity(), 255);
        advance(1.3);
        EXPECT_EQ(girl->plate->getPosition(), Phase_4_girl_2::plateOutPlace());
        EXPECT_FALSE(plateItem->isVisible());
    }
}

// However the items were carried, a lift sends the plate away while any is left.
TEST_F(Patient4Test, ALiftSendsThePlateAwayWhileItemsAreLeft) {
    for (int tool : {7, 8}) {
        SCOPED_TRACE(tool);
        openGirl();
        auto& items = itemsOf(girl, tool);
        const int last = static_cast<int>(items.size()) - 1;
        take(tool);
        tipAt(items[last]->getPosition());
        advance(0.5);
        tipAt(intoBoxOf(girl->hintArrows[4]));
        EXPECT_EQ(doneOf(girl, tool)[last], 1);
        liftHand();  // during the drop sequence, the plate still in
        EXPECT_FALSE((tool == 7 ? girl->plateStone : girl->plateFood)->isVisible());
        advance(0.55);
        EXPECT_EQ(girl->plate->getPosition(), Phase_4_girl_2::plateOutPlace());
    }
}
