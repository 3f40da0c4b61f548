// The kit's carrying: pieces picked up and dropped on the plate (its slides,
// its arrow, the drop), a tool let go while it carries; and the popup stage.
#include "engine/nodes/layer.h"
#include "game/treatment/tools/carry_to_plate.h"
#include "game/treatment/tools/popup_stage.h"
#include "tests/game/treatment_kit_fixture.h"

using engine::Sprite;
using engine::Vec2;

namespace {

// Keeps the pieces, the plate and the counters as members because the tool's row stores their
// addresses and the behaviour goes on using them after openCarry has returned. A test reads the
// same variables to see what the tool is carrying.
class CarryTest : public KitTest {
protected:
    void openCarry() {
        openKit([this](BareTreatmentScene& s, ToolTable& tools) {
            pieces = {target(s, {300, 500}, "piece"), target(s, {500, 500}, "piece")};
            // Created at its away point, off to the left, so the first pick-up has to bring it in.
            plate.sprite = addSprite(&s, "p1_plate.png", 600, "plate", {-400, 300}, 1.0f);
            plate.shownAt = {150, 300};
            plate.awayAt = {-400, 300};
            plate.arrow = 3;
            // A child of the plate, so it travels with the plate; it starts hidden and stands for
            // a piece that has been dropped there.
            load = addSprite(plate.sprite, "p1_plucker_dirt_1.png", 0, "load", {20, 20}, 1.0f);
            load->setVisible(false);
            CarryToPlateRow row;
            row.pieces = &pieces;
            row.plate = &plate;
            row.load = load;
            row.pickSound = "tweezers_pick.mp3";
            row.holdingImage = "p1_move_tool_4_2.png";
            row.emptyImage = "p1_move_tool_4_1.png";
            // Two pieces at 50 each fill the bar to 100 exactly with the last drop.
            row.progressPerDrop = 50;
            row.holding = &holding;
            row.heldPiece = &held;
            row.delivered = &delivered;
            tools.add(1, kAtFinger, std::make_shared<CarryToPlate>(row));
        });
    }

    std::vector<Sprite*> pieces;
    Plate plate;
    Sprite* load = nullptr;
    int holding = 0, held = 0, delivered = 0;
};

}  // namespace

TEST_F(CarryTest, EachPieceGoesToThePlateAndTheLastOneFinishesTheJob) {
    openCarry();
    takeTool();
    for (size_t j = 0; j < pieces.size(); ++j) {
        SCOPED_TRACE(j);
        // Counts are taken anew in each round and compared by difference, since the sounds of the
        // first round remain in the log.
        const int picks = timesPlayed("tweezers_pick.mp3");
        tipInto(pieces[j]);
        EXPECT_EQ(holding, 1);
        // The held piece is reported as its index plus one: piece 0 gives 1, which keeps it
        // distinct from the initial 0.
        EXPECT_EQ(held, static_cast<int>(j) + 1);
        EXPECT_FALSE(pieces[j]->isVisible());
        EXPECT_EQ(timesPlayed("tweezers_pick.mp3"), picks + 1);
        EXPECT_EQ(scene->movingTools[1]->getImageName(), "p1_move_tool_4_2.png");
        // Half a second for the plate to slide in. It must have arrived before the drop, because
        // tipInto aims at where the plate is at that moment.
        frames(30);
        EXPECT_EQ(plate.sprite->getPosition(), DesignPoint(150, 300));
        Sprite* arrow = scene->hintArrows[3];
        EXPECT_TRUE(arrow->isVisible());
        EXPECT_EQ(arrow->getPositionX(), plate.sprite->getPositionX());

        tipInto(plate.sprite);
        EXPECT_EQ(holding, 0);
        EXPECT_FALSE(arrow->isVisible());
        // A delivered piece is moved to the parking point, so its pointer in the list stays
        // usable.
        EXPECT_EQ(pieces[j]->getPosition(), kParkingPoint) << "gone from the mouth";
        EXPECT_EQ(scene->progressTimer->getPercentage(), 50.0f * static_cast<float>(j + 1));
        EXPECT_EQ(scene->movingTools[1]->getImageName(), "p1_move_tool_4_1.png");
        // Read after the drop, so the difference below counts just the burst that comes with the
        // landing, 19 frames later at the latest.
        const int bursts = timesPlayed("particle 1.mp3");
        frames(1);
        EXPECT_TRUE(load->isVisible());
        frames(18);
        EXPECT_EQ(timesPlayed("particle 1.mp3"), bursts + 1) << "the piece has landed";
        frames(24 + 50);  // the pause, then the plate slides away and lingers
        EXPECT_EQ(plate.sprite->getPosition(), Vec2(-400, 300));
        EXPECT_FALSE(load->isVisible());
    }
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(scene->toolInHand, 0) << "the last drop finished the job";
    EXPECT_EQ(timesPlayed("progress_bar.mp3"), 1);
}

TEST_F(CarryTest, AToolLetGoWhileCarryingPutsThePieceBackAndSendsThePlateAway) {
    openCarry();
    takeTool();
    // Uses the second piece, so putting back the wrong index would show.
    tipInto(pieces[1]);
    ASSERT_EQ(holding, 1);
    frames(10);
    lift();
    EXPECT_EQ(holding, 0);
    EXPECT_TRUE(pieces[1]->isVisible()) << "back where it was";
    EXPECT_EQ(scene->movingTools[1]->getImageName(), "p1_move_tool_4_1.png");
    frames(30);
    EXPECT_EQ(plate.sprite->getPosition(), Vec2(-400, 300));
    // Lets the tool finish its flight home before it is taken again.
    advance(1.0);
    takeTool();
    tipInto(pieces[1]);
    EXPECT_EQ(holding, 1) << "the piece can be picked up again";
}

TEST_F(KitTest, PopupStageGrowsToItsOpenScaleAndShrinksAway) {
    openKit({});
    auto* layer = scene->addChild(engine::Layer::create(), 200, "popup");
    // Starts at nothing, so the growth measured below comes from open() alone.
    layer->setScale(0);
    // The open scale is multiplied by the design scale per axis: the height ends at 0.8 of
    // DesignScaleY, while the width reaches DesignScaleX in full.
    PopupStage stage{layer, {1.0f, 0.8f}, 0.4f, 0.4f, "pop_up_close.mp3"};
    stage.open();
    EXPECT_EQ(timesPlayed("pop_up_close.mp3"), 1);
    // 12 frames are 0.2 s, halfway through the 0.4 s of growth; the next 12 complete it.
    frames(12);
    EXPECT_GT(layer->getScaleY(), 0.0f);
    EXPECT_LT(layer->getScaleY(), 0.8f * DesignScaleY());
    frames(12);
    EXPECT_EQ(layer->getScaleX(), DesignScaleX());
    EXPECT_EQ(layer->getScaleY(), 0.8f * DesignScaleY());
    // A round trip: a layer point goes out to scene space and toLayer must bring it back. It is
    // tried while the popup is open, because a layer at scale 0 has no inverse.
    const Vec2 inside = stage.toLayer(scene->convertToNodeSpace(layer->convertToWorldSpace({100, 200})));
    EXPECT_NEAR(inside.x, 100, 1e-3);
    EXPECT_NEAR(inside.y, 200, 1e-3);
    stage.close();
    frames(24);
    EXPECT_EQ(layer->getScaleX(), 0.0f);
    EXPECT_EQ(timesPlayed("pop_up_close.mp3"), 2);
}
