// The autoplay against a small stand-in treatment scene whose own touch
// handler plays the game's part: a tool that follows the finger with its tip
// off to one side, spots that fade under the tip, a mark found by sweeping,
// and, when a case asks, a tool laid down mid-job or an input lock.
// So these cases check the player itself, not a patient's tools.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/actions/interval_actions.h"
#include "engine/input/event_dispatcher.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/stage/engine.h"
#include "hosts/autoplay/autoplay_player.h"
#include "hosts/autoplay/treatment_player.h"

namespace {

using engine::Vec2;

constexpr Vec2 kParked{100000, 100000};
// Where the stand-in tool sits under the finger, and its tip from the tool.
constexpr Vec2 kGrip{-60, 60};
constexpr Vec2 kTip{-75, 90};
// The hidden point the sweep has to find.
constexpr Vec2 kSecret{330, 470};

class MockTreatment {
public:
    explicit MockTreatment(const std::string& name) {
        scene = engine::Scene::create();
        scene->setName(name);
        layer = scene->addChild(engine::Layer::create(), 0, name);
        auto* panel = layer->addChild(engine::Layer::create(), 20, "toolPanelLayer");
        icon = sprite(panel, "panelTools[1]", {300, 100}, {80, 80});
        tool = sprite(layer, "movingTools[1]", kParked, {40, 120});
        tool->setVisible(false);
        probe = sprite(layer, "touchProbe", kParked, {20, 20});
        auto* face = layer->addChild(engine::Layer::create(), 10, "characterLayer");
        const Vec2 spotsAt[3] = {{200, 500}, {450, 520}, {560, 450}};
        for (int i = 0; i < 3; ++i) spots.push_back(sprite(face, "spot[" + std::to_string(i) + "]", spotsAt[i], {30, 30}));
        mark = sprite(face, "mark", {330, 470}, {10, 10});
        mark->setVisible(false);
        pieces.push_back(sprite(face, "piece[0]", {250, 600}, {20, 20}));
        pieces.push_back(sprite(face, "piece[1]", {500, 640}, {20, 20}));
        plate = sprite(layer, "plate", {80, 380}, {100, 60});
        background = sprite(layer, "background", {400, 300}, {10, 10});

        auto touches = std::make_shared<engine::TouchListener>();
        touches->onTouchBegan = [this](engine::Touch& t) { return began(layer->convertTouchToNodeSpace(t)); };
        touches->onTouchMoved = [this](engine::Touch& t) { moved(layer->convertTouchToNodeSpace(t)); };
        touches->onTouchEnded = [this](engine::Touch&) {
            if (!lying) putBack();  // a lift does not move a tool that lies
        };
        engine::events().addTouchListener(touches, layer);
        engine::director().runWithScene(scene);
        engine::director().mainLoop();
    }

    std::shared_ptr<engine::Scene> scene;
    engine::Node* layer;
    engine::Sprite* icon;
    engine::Sprite* tool;
    engine::Sprite* probe;
    std::vector<engine::Sprite*> spots;
    engine::Sprite* mark;
    std::vector<engine::Sprite*> pieces;
    engine::Sprite* plate;
    engine::Sprite* background;  // runs a delay while the input is locked, as the game's does
    enum class Job { Spots, Search, Carry };
    Job job = Job::Spots;
    engine::Sprite* held = nullptr;
    /// Where a spot's box starts from its centre (the game's boxes start at the centre).
    Vec2 boxShift{};
    std::vector<Vec2> moves;
    int pickUps = 0;
    /// On this pick-up, after so many moves, the tool is laid down where it is once
    /// (as when another touch's release lets go of it); 0: never.
    int layDownOnPickUp = 0;
    int layDownAfterMoves = 0;
    /// The tool is laid down with each piece it takes, as tweezers that pull a tooth are.
    bool laysDownWithPiece = false;
    /// At this many moves the input is locked for two seconds, and the tool does not follow.
    size_t lockAtMove = 0;

private:
    static engine::Sprite* sprite(engine::Node* parent, const std::string& name, Vec2 at, engine::Size size) {
        auto s = engine::Sprite::create();
        s->setContentSize(size);
        s->setAnchorPoint({0.5f, 0.5f});
        s->setPosition(at);
        return parent->addChild(std::move(s), 0, name);
    }
    bool began(Vec2 p) {
        // A tool that lies is taken up again where it is.
        if (lying && !locked() && tool->getBoundingBox().containsPoint(p)) {
            ++pickUps;
            lying = false;
            movesSincePickUp = 0;
            tool->setPosition(p + kGrip);
            return true;
        }
        if (icon->getOpacity() == 255 && !tool->isVisible() && icon->getBoundingBox().containsPoint(p)) {
            ++pickUps;
            movesSincePickUp = 0;
            tool->setVisible(true);
            tool->setPosition(p + kGrip);
        }
        return true;
    }
    void moved(Vec2 p) {
        moves.push_back(p);
        if (moves.size() == lockAtMove) background->runAction(engine::DelayTime::create(2.0f));
        if (!tool->isVisible() || lying || locked()) return;
        if (pickUps == layDownOnPickUp && ++movesSincePickUp == layDownAfterMoves) {
            layDown();
            return;
        }
        tool->setPosition(p + kGrip);
        probe->setPosition(tool->getPosition() + kTip);
        const engine::Rect tip{probe->getPositionX() - 10, probe->getPositionY() - 10, 20, 20};
        if (job == Job::Search) {
            if (tip.intersectsRect({kSecret.x, kSecret.y, 10, 10})) {
                mark->setVisible(true);
                finish();
            }
            return;
        }
        if (job == Job::Carry) {
            carry(tip);
            return;
        }
        // One spot per event, the lower index first, as the game's brushes do.
        for (auto* spot : spots) {
            const engine::Rect box = spot->getBoundingBox();
            const engine::Rect hit{box.getMidX() + boxShift.x, box.getMidY() + boxShift.y, 30, 30};
            if (spot->getOpacity() == 0 || !tip.intersectsRect(hit)) continue;
            spot->setOpacity(spot->getOpacity() > 120 ? spot->getOpacity() - 20 : 0);
            break;
        }
        if (std::all_of(spots.begin(), spots.end(), [](auto* s) { return s->getOpacity() == 0; })) finish();
    }
    static bool meets(const engine::Rect& tip, const engine::Node* n, float w, float h) {
        const engine::Rect box = n->getBoundingBox();
        return tip.intersectsRect({box.getMidX(), box.getMidY(), w, h});
    }
    // Pieces are taken one at a time and vanish from the mouth once on the plate.
    void carry(const engine::Rect& tip) {
        if (held) {
            if (!meets(tip, plate, 30, 30)) return;
            held->setPosition(kParked);
            held = nullptr;
            if (std::all_of(pieces.begin(), pieces.end(), [](auto* p) { return p->getPositionX() == kParked.x; }))
                finish();
            return;
        }
        for (auto* piece : pieces)
            if (piece->isVisible() && meets(tip, piece, 30, 30)) {
                piece->setVisible(false);
                held = piece;
                if (laysDownWithPiece) layDown();
                return;
            }
    }
    void finish() {
        putBack();
        icon->setOpacity(150);
    }
    void putBack() {
        lying = false;
        tool->setVisible(false);
        icon->setVisible(true);
        probe->setPosition(kParked);
    }
    // The tool stays out where it is, its icon hidden, and no longer follows the finger.
    void layDown() {
        lying = true;
        icon->setVisible(false);
        probe->setPosition(kParked);
    }
    bool locked() const { return background->getNumberOfRunningActions() > 0; }
    bool lying = false;
    int movesSincePickUp = 0;
};

class AutoplayPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::reset(); }
    void TearDown() override { engine::Engine::reset(); }

    /// The three spots scrubbed away.
    static autoplay::Step scrubStep() {
        autoplay::Step scrub;
        scrub.targets = "spot";
        scrub.count = 3;
        scrub.done = {"", autoplay::Check::OpacityAtMost, 0};
        return scrub;
    }
    /// The two pieces carried onto the plate.
    static autoplay::Step carryStep() {
        autoplay::Step carry;
        carry.kind = autoplay::Step::Kind::Carry;
        carry.targets = "piece";
        carry.count = 2;
        carry.held = {"", autoplay::Check::Hidden};
        carry.done = {"", autoplay::Check::Parked};
        carry.dropOn = "plate";
        return carry;
    }
    static autoplay::PatientPlan planWith(autoplay::Step step) {
        autoplay::PatientPlan plan;
        plan.sceneClass = "mock_patient";
        plan.tools.push_back({1, "brush", "", 0, autoplay::Aim::AsParent, {std::move(step)}});
        return plan;
    }
    /// Plays until the icon dims or the frames run out; the frames it took.
    static int play(MockTreatment& mock, const autoplay::PatientPlan& plan, int maxFrames) {
        autoplay::TreatmentPlayer player(&plan);
        autoplay::Finger finger;
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (mock.icon->getOpacity() != 255) return frame;
            player.frame(autoplay::SceneReader(mock.scene.get()), finger);
            engine::director().mainLoop();
        }
        return maxFrames;
    }
};

TEST_F(AutoplayPlayerTest, ScrubsEverySpotAwayWithTheTipWhereverItSits) {
    MockTreatment mock("mock_patient");
    const int frames = play(mock, planWith(scrubStep()), 600);

    EXPECT_LT(frames, 600);
    for (auto* spot : mock.spots) EXPECT_EQ(spot->getOpacity(), 0) << spot->getName();
    EXPECT_EQ(mock.pickUps, 1);
    // A finger slides: no move jumps across the screen.
    for (size_t i = 1; i < mock.moves.size(); ++i)
        EXPECT_LE(mock.moves[i].distance(mock.moves[i - 1]), 16.0f) << "move " << i;
}

TEST_F(AutoplayPlayerTest, ScrubsWiderRoundSpotsThatDoNotRespondWhereItAims) {
    MockTreatment mock("mock_patient");
    mock.boxShift = {-45, -45};  // each spot answers only well below and left of its centre
    const int frames = play(mock, planWith(scrubStep()), 1800);

    EXPECT_LT(frames, 1800);
    for (auto* spot : mock.spots) EXPECT_EQ(spot->getOpacity(), 0) << spot->getName();
}

TEST_F(AutoplayPlayerTest, SweepsTheAreaUntilTheHiddenMarkShows) {
    MockTreatment mock("mock_patient");
    mock.job = MockTreatment::Job::Search;
    autoplay::Step search;
    search.kind = autoplay::Step::Kind::Search;
    search.area = {"spot"};
    search.done = {"mark", autoplay::Check::Visible};
    const int frames = play(mock, planWith(search), 3000);

    EXPECT_LT(frames, 3000);
    EXPECT_TRUE(mock.mark->isVisible());
}

TEST_F(AutoplayPlayerTest, CarriesEachPieceToThePlate) {
    MockTreatment mock("mock_patient");
    mock.job = MockTreatment::Job::Carry;
    const int frames = play(mock, planWith(carryStep()), 1200);

    EXPECT_LT(frames, 1200);
    for (auto* piece : mock.pieces) EXPECT_TRUE(autoplay::isParked(*piece)) << piece->getName();
}

// A tool that stays put while the finger moves is no longer held: the finger lets go and
// takes it up again where it lies, also a carried piece's tool that lies again with the
// piece it was already taken up for. A tool that cannot follow because the input is
// locked is still held.
TEST_F(AutoplayPlayerTest, TakesUpAgainAToolThatNoLongerFollowsTheFinger) {
    struct Case {
        const char* what;
        MockTreatment::Job job;
        int layDownOnPickUp, layDownAfterMoves;
        bool laysDownWithPiece;
        size_t lockAtMove;
        int pickUps;
    };
    const Case cases[] = {
        {"laid down mid-scrub", MockTreatment::Job::Spots, 1, 20, false, 0, 2},
        // Taken from the panel, taken up with each of the two pieces, and once more with the first.
        {"laid down again with its piece", MockTreatment::Job::Carry, 2, 10, true, 0, 4},
        {"still during an input lock", MockTreatment::Job::Spots, 0, 0, false, 20, 1},
    };
    for (const Case& c : cases) {
        engine::Engine::reset();
        MockTreatment mock("mock_patient");
        mock.job = c.job;
        mock.layDownOnPickUp = c.layDownOnPickUp;
        mock.layDownAfterMoves = c.layDownAfterMoves;
        mock.laysDownWithPiece = c.laysDownWithPiece;
        mock.lockAtMove = c.lockAtMove;
        autoplay::Step step = c.job == MockTreatment::Job::Carry ? carryStep() : scrubStep();
        if (c.job == MockTreatment::Job::Carry) step.regrab = "movingTools[1]";  // taken up where it lies
        EXPECT_LT(play(mock, planWith(step), 2400), 2400) << c.what << ": the job is finished";
        EXPECT_EQ(mock.pickUps, c.pickUps) << c.what;
    }
}

// A finger touches only the screen: what lies off it is never reached, and the player says so.
TEST_F(AutoplayPlayerTest, TouchesOnlyTheScreenAndNamesWhatLiesOffIt) {
    struct Case {
        const char* what;
        engine::Sprite* MockTreatment::*moved;
        Vec2 to;
        int pickUps;
    };
    const Case cases[] = {
        {"a spot far above the screen", nullptr, {560, 1400}, 1},
        {"the tool's icon below the screen", &MockTreatment::icon, {300, -200}, 0},
    };
    for (const Case& c : cases) {
        engine::Engine::reset();
        MockTreatment mock("mock_patient");
        (c.moved ? mock.*c.moved : mock.spots[2])->setPosition(c.to);
        const autoplay::PatientPlan plan = planWith(scrubStep());
        autoplay::TreatmentPlayer player(&plan);
        autoplay::Finger finger;
        for (int frame = 0; frame < 900; ++frame) {
            player.frame(autoplay::SceneReader(mock.scene.get()), finger);
            engine::director().mainLoop();
        }
        EXPECT_EQ(mock.icon->getOpacity(), 255) << c.what << ": the job cannot be finished";
        EXPECT_EQ(mock.pickUps, c.pickUps) << c.what;
        EXPECT_NE(player.doing().find("off the screen"), std::string::npos) << c.what << ": " << player.doing();
        for (const Vec2& m : mock.moves) EXPECT_TRUE(autoplay::onScreen(m)) << c.what << ": " << m.x << ", " << m.y;
    }
}

TEST_F(AutoplayPlayerTest, ReportsSceneToolAndGameTimeWhenNothingMovesOn) {
    MockTreatment mock("mock_unplanned");  // no plan is known for this scene
    autoplay::AutoplayPlayer player;
    int frames = 0;
    while (!player.stuck() && frames < 5000) {
        player.frame();
        engine::director().mainLoop();
        ++frames;
    }
    ASSERT_TRUE(player.stuck());
    const std::string& message = *player.stuck();
    EXPECT_NE(message.find("mock_unplanned"), std::string::npos) << message;
    EXPECT_NE(message.find("tool 1"), std::string::npos) << message;
    EXPECT_NE(message.find("60.0"), std::string::npos) << message;
    EXPECT_NEAR(engine::director().time(), autoplay::AutoplayPlayer::kPatience, 0.1);
    EXPECT_FALSE(player.finished());
}

}  // namespace
