// Running-action counts frame by frame, stop semantics, callbacks that change the
// scene graph while actions run, a custom action like the game's sound cue, and
// actions of nodes whose scene is not running yet.
#include <string>
#include <vector>

#include "core_support.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"

using namespace engine;
using core_test::EngineTest;

namespace {

// Checks when running actions start, count, stop and go away, by stepping a scene frame by frame
// and reading counts, positions and logs. Each test gets a running scene from SetUp and moves time
// only through the main loop, mostly with step. At sixty frames a second a duration in seconds
// times 60 gives the frame an action ends in, which is where the expected numbers come from. Two
// logging actions, Probe and SoundCue, write down their starts and stops so that order and timing
// can be compared as lists of strings. Many tests change the scene graph from a callback, while
// the engine is still going through its actions.
class Lifecycle : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = startScene();
    }
    // Counts the frame before running it, so frame is the number of the frame in progress, from 1,
    // and what a callback does in it carries that number.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            stage().mainLoop();
        }
    }
    Scene* scene = nullptr;
    int frame = 0;
};

// --- running-action count -----------------------------------------------------------

TEST_F(Lifecycle, AnInputLockCountsOneUntilItsTimeHasPassed) {
    // The game's input lock: a plain 1.5 s delay on a sprite, tested with the count.
    for (float lock : {1.5f, 0.31f, 0.9f, 3.0f, 6.0f, 1.3f}) {
        auto* lockSprite = scene->addChild(Sprite::create());
        lockSprite->runAction(DelayTime::create(lock));
        // The last frame after which the lock still counts. For 1.5 s that is 90 - 1 = 89; for
        // 0.31 s, 18.6 frames round up to 19, which gives 18. Subtracting 1e-3 keeps a product
        // that lands just above a whole number from rounding up by one frame.
        const int lastLockedFrame = static_cast<int>(std::ceil(lock * 60.0f - 1e-3f)) - 1;
        // Goes three frames past the end to check that the count stays at 0.
        for (int f = 1; f <= lastLockedFrame + 3; ++f) {
            if (f == 1) {
                EXPECT_EQ(lockSprite->getNumberOfRunningActions(), 1u) << lock << " s lock, before frame 1";
            }
            stage().mainLoop();
            const size_t expected = f <= lastLockedFrame ? 1u : 0u;
            ASSERT_EQ(lockSprite->getNumberOfRunningActions(), expected) << lock << " s lock, after frame " << f;
        }
    }
}

TEST_F(Lifecycle, ALockStartedByACallbackCountsFromTheNextFrame) {
    auto* lockSprite = scene->addChild(Sprite::create());
    Node* other = addNode(scene);
    // Run from inside a frame's update: it starts stepping in the next frame.
    other->runAction(Sequence::create(DelayTime::create(0.1f),
                                      CallFunc::create([lockSprite] { lockSprite->runAction(DelayTime::create(1.5f)); })));
    // The delay of 0.1 s is six frames, so the callback runs in the sixth. The lock then needs 90
    // frames of its own: it still counts after 89 more and is gone after the 90th. Had it been
    // stepped in the frame that started it, it would end one frame early.
    step(6);
    EXPECT_EQ(lockSprite->getNumberOfRunningActions(), 1u);
    step(89);
    EXPECT_EQ(lockSprite->getNumberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(lockSprite->getNumberOfRunningActions(), 0u);
}

TEST_F(Lifecycle, ActionsRunFromAnEarlierNodesCallbackLoseNoFrame) {
    // The callback's node comes after the target in the action manager's list, so
    // the target was already stepped this frame; the new action still starts next frame.
    Node* target = addNode(scene);
    target->runAction(RepeatForever::create(DelayTime::create(1.0f)));  // puts it first in the list
    Node* caller = addNode(scene);
    caller->runAction(Sequence::create(DelayTime::create(0.5f),
                                       CallFunc::create([target] { target->runAction(MoveBy::create(0.5f, {30, 0})); })));
    // The callback runs in frame 30, and the move has not been stepped by then. Its 30 frames
    // follow in full: 15 units after 15 frames, 30 after 30.
    step(30);
    EXPECT_EQ(target->getPositionX(), 0);
    step(15);
    EXPECT_NEAR(target->getPositionX(), 15, 1e-3);
    step(15);
    EXPECT_FLOAT_EQ(target->getPositionX(), 30);
    // The one left is the endless repeat; the move has finished.
    EXPECT_EQ(target->getNumberOfRunningActions(), 1u);
}

TEST_F(Lifecycle, ASequenceCountsOnceAndEachTopLevelActionCounts) {
    Node* node = addNode(scene);
    node->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, {10, 0}), CallFunc::create([] {})));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->runAction(DelayTime::create(0.25f));
    node->runAction(Spawn::create(DelayTime::create(0.1f), DelayTime::create(0.75f)));
    std::vector<size_t> counts;
    // Only collects the counts; they are compared afterwards, so one wrong frame does not hide the
    // others.
    for (int f = 1; f <= 61; ++f) {
        step();
        counts.push_back(node->getNumberOfRunningActions());
    }
    for (int f = 1; f <= 61; ++f) {
        // The sequence lasts 60 frames, the single delay 15, and the spawn 45, as long as its
        // longer part. After frame 14 the count is 3, after frame 15 it is 2, after 45 it is 1 and
        // after 60 it is 0.
        const size_t expected = (f < 60 ? 1u : 0u) + (f < 15 ? 1u : 0u) + (f < 45 ? 1u : 0u);
        EXPECT_EQ(counts[static_cast<size_t>(f - 1)], expected) << "frame " << f;
    }
}

TEST_F(Lifecycle, ActionsOfANodeCanBeFoundByTag) {
    Node* node = addNode(scene);
    // The node owns the running action; this pointer is only good for tagging and comparing until
    // the action is stopped.
    Action* a = node->runAction(DelayTime::create(1));
    a->setTag(7);
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    // No frame is stepped in between: stopping by tag lowers the count at once.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// --- stop semantics ------------------------------------------------------------------

/// Records start and stop of itself, like the game's sound cue.
class Probe : public ActionInterval {
public:
    // The log is kept by reference, so it must outlive the probe. The tests use a local list while
    // the scene holds the node, so a probe should have ended or been stopped before its test
    // returns.
    Probe(std::vector<std::string>& log, std::string name, float duration)
        : ActionInterval(duration), m_log(log), m_name(std::move(name)) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        m_log.push_back("start " + m_name);
    }
    // Runs both when the duration has passed and when the action is cut short, so the log alone
    // does not tell the two apart.
    void stop() override {
        ActionInterval::stop();
        m_log.push_back("stop " + m_name);
    }
    // A copy writes to the same log under the same name, so entries of originals and copies end up
    // in one list.
    std::unique_ptr<Action> clone() const override { return std::make_unique<Probe>(m_log, m_name, m_duration); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST_F(Lifecycle, StopAllActionsStopsEachRunningActionAtOnce) {
    std::vector<std::string> log;
    Node* node = addNode(scene);
    node->runAction(std::make_unique<Probe>(log, "a", 1.0f));
    node->runAction(Sequence::create(DelayTime::create(0.1f), std::make_unique<Probe>(log, "b", 1.0f)));
    // The part "d" lasts three frames and so has already stopped when the node's actions are
    // stopped after ten; only "c" still runs in this spawn.
    node->runAction(Spawn::create(std::make_unique<Probe>(log, "c", 1.0f), std::make_unique<Probe>(log, "d", 0.05f)));
    node->runAction(RepeatForever::create(std::make_unique<Probe>(log, "e", 0.5f)));
    step(10);
    // Drops the starts and the early stop of "d", so that the list below holds only what
    // stopAllActions causes. Its order is the order in which the actions were run. The sequence
    // passes the stop on to "b", the part it had reached after six frames.
    log.clear();
    node->stopAllActions();
    EXPECT_EQ(log, (std::vector<std::string>{"stop a", "stop b", "stop c", "stop e"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Longer than any duration used here, so an action that had survived would finish and log
    // within it.
    step(100);
    EXPECT_EQ(log.size(), 4u) << "nothing runs or stops again";
}

TEST_F(Lifecycle, RemovingANodeStopsItsActionsAndItsChildrensActions) {
    std::vector<std::string> log;
    Node* node = addNode(scene);
    Node* child = addNode(node);
    node->runAction(std::make_unique<Probe>(log, "parent", 1.0f));
    child->runAction(std::make_unique<Probe>(log, "child", 1.0f));
    step(2);
    log.clear();
    node->removeFromParent();
    // The parent's actions stop before the child's, inside the removal call itself; no frame is
    // needed.
    EXPECT_EQ(log, (std::vector<std::string>{"stop parent", "stop child"}));
    step(5);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Lifecycle, RemovingWithoutCleanupPausesAndAddingAgainResumes) {
    Node* node = addNode(scene);
    // Keeps the node alive while it is out of the tree; without it the node would be destroyed
    // when the scene lets go of it.
    auto held = node->shared_from_this();
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    step(30);
    // Passing false keeps the action but holds its time still: the next 30 frames leave x at 30,
    // and the action still counts. Added again, the node covers the other 30 units in the 30
    // frames left, not jumping ahead for the time it was away.
    node->removeFromParentAndCleanup(false);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene->addChild(held);
    step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

TEST_F(Lifecycle, ACallbackMayStopAndStartActionsOnItsOwnNode) {
    Node* node = addNode(scene);
    Node* other = addNode(scene);
    other->runAction(MoveBy::create(1.0f, {60, 0}));
    int after = 0;
    node->runAction(MoveBy::create(1.0f, {0, 60}));
    // Stops the very sequence that is calling it, as well as the upward move. The sequence's
    // second callback must then never run, and only the newly started sequence may count.
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([node] {
                                         node->stopAllActions();
                                         node->runAction(Sequence::create(DelayTime::create(0.25f), MoveBy::create(0, {5, 0})));
                                     }),
                                     CallFunc::create([&after] { ++after; })));
    step(30);
    EXPECT_EQ(after, 0) << "the rest of a stopped sequence does not run";
    // The upward move got its 30th step before it was stopped, so y stays at 30 from here on.
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The new delay of 0.25 s takes 15 frames, and the zero-length move after it applies its whole
    // offset in that same frame.
    step(15);
    EXPECT_EQ(node->getPositionX(), 5);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
    EXPECT_NEAR(other->getPositionX(), 45, 1e-3) << "other nodes' actions go on";
}

TEST_F(Lifecycle, ACallbackMayRemoveItsOwnNode) {
    Node* node = addNode(scene);
    addNode(node);  // a child, removed with it
    // The raw pointer is invalid after the callback's frame, so destruction is watched through a
    // weak pointer.
    std::weak_ptr<Node> watch = node->shared_from_this();
    Node* before = addNode(scene);
    Node* after = addNode(scene);
    before->runAction(MoveBy::create(1, {60, 0}));
    after->runAction(MoveBy::create(1, {60, 0}));
    node->runAction(MoveBy::create(1, {60, 0}));
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFuncN::create([](Node* n) {
                                         n->removeFromParent();
                                         n->setPosition(1, 1);  // still alive while its action runs
                                     })));
    step(30);
    // Nothing may hold the node beyond the frame that removed it; the engine keeps it alive only
    // as long as its action is being run.
    EXPECT_TRUE(watch.expired());
    step(30);
    // The siblings must have been stepped in each of the 60 frames. One frame lost through the
    // removal would leave them at 59.
    EXPECT_FLOAT_EQ(before->getPositionX(), 60);
    EXPECT_FLOAT_EQ(after->getPositionX(), 60);
}

TEST_F(Lifecycle, ACallbackMayRemoveOtherNodesBeforeAndAfterIt) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 6; ++i) {
        nodes.push_back(addNode(scene));
        nodes.back()->runAction(MoveBy::create(1, {60, 0}));
    }
    // Runs its action after the six nodes and before the late one, so the removals happen with
    // entries on both sides of the one being stepped.
    Node* killer = addNode(scene);
    std::vector<std::weak_ptr<Node>> watch;
    // Taken before anything is removed; afterwards the raw pointers of nodes 0, 2 and 5 are dead,
    // and only the weak ones may be asked about them.
    for (Node* n : nodes) watch.push_back(n->shared_from_this());
    killer->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                           nodes[0]->removeFromParent();
                                           nodes[5]->removeFromParent();
                                           scene->removeChild(nodes[2]);
                                       })));
    Node* late = addNode(scene);
    late->runAction(MoveBy::create(1, {60, 0}));
    step(60);
    EXPECT_TRUE(watch[0].expired());
    EXPECT_TRUE(watch[2].expired());
    EXPECT_TRUE(watch[5].expired());
    // These were never removed, and a step skipped or done twice as the list shrank would show as
    // an x other than 60.
    for (int i : {1, 3, 4}) EXPECT_FLOAT_EQ(nodes[static_cast<size_t>(i)]->getPositionX(), 60) << i;
    EXPECT_FLOAT_EQ(late->getPositionX(), 60);
}

TEST_F(Lifecycle, ACallbackMayRemoveItsParentLayer) {
    auto* layer = scene->addChild(Layer::create());
    Node* node = addNode(layer);
    std::weak_ptr<Node> watchLayer = layer->shared_from_this();
    std::weak_ptr<Node> watchNode = node->shared_from_this();
    Node* other = addNode(scene);
    other->runAction(MoveBy::create(1, {60, 0}));
    // Here the callback destroys an ancestor, and its own node goes with it. The sequence must end
    // there: the second callback reports a failure if it is reached.
    node->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([layer] { layer->removeFromParent(); }),
                                     CallFunc::create([] { ADD_FAILURE() << "runs after its node was removed"; })));
    step(60);
    EXPECT_TRUE(watchLayer.expired());
    EXPECT_TRUE(watchNode.expired());
    EXPECT_FLOAT_EQ(other->getPositionX(), 60);
}

TEST_F(Lifecycle, ACallbackMayReplaceTheScene) {
    Node* node = addNode(scene);
    Node* other = addNode(scene);
    other->runAction(MoveBy::create(1, {60, 0}));
    // The test holds this scene too, so nextRaw remains valid whatever the stage does with it.
    auto next = Scene::create();
    Scene* nextRaw = next.get();
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                         ++calls;
                                         stage().replaceScene(next);
                                     }),
                                     MoveBy::create(0.1f, {5, 0})));
    step(30);
    // Frame 30 made the callback, and the old scene still runs at its end. The switch comes in
    // frame 31, after which the old scene's nodes are not touched here again.
    EXPECT_EQ(stage().getRunningScene(), scene) << "the change takes effect at the next frame";
    EXPECT_NEAR(other->getPositionX(), 30, 1e-3) << "the rest of the frame runs";
    step();
    EXPECT_EQ(stage().getRunningScene(), nextRaw);
    EXPECT_EQ(calls, 1);
}

TEST_F(Lifecycle, ACallbackMayStopAnotherNodesActions) {
    std::vector<std::string> log;
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    a->runAction(std::make_unique<Probe>(log, "a", 1.0f));
    // Both callbacks fall due in frame 6, each aimed at the other node, so only one of them can
    // run.
    b->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([a] { a->stopAllActions(); })));
    a->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([b] { b->stopAllActions(); })));
    step(10);
    // Whichever callback runs first in the frame stops the other node's sequence
    // before it calls back; nothing is skipped twice or run after it was stopped.
    const size_t left = a->getNumberOfRunningActions() + b->getNumberOfRunningActions();
    // One action is left if a's callback came first: its own probe. None is left if b's came
    // first, because that stops both actions of a, and b's sequence has finished.
    EXPECT_TRUE(left == 1u || left == 0u);
    if (a->getNumberOfRunningActions() == 1u) {
        EXPECT_EQ(log, (std::vector<std::string>{"start a"}));  // a stopped b first
    } else {
        EXPECT_EQ(log, (std::vector<std::string>{"start a", "stop a"}));
    }
    // Makes both outcomes end alike: a probe still running logs its stop now, and otherwise that
    // is already the last entry.
    a->stopAllActions();
    EXPECT_EQ(log.back(), "stop a");
}

// --- a custom action like the game's sound cue --------------------------------------------------

/// Written as the game writes SoundAction: base is the interval action, two-step
/// initialisation, only startWithTarget, stop, clone and reverse overridden.
class SoundCue : public ActionInterval {
public:
    // Shared by all cues and null until the fixture's SetUp points it at a list; a cue may not be
    // started or stopped before that.
    static std::vector<std::string>* log;
    static int nextId;
    // The constructor is private, so std::make_unique cannot be used here. A cue whose init fails
    // is dropped, and the caller gets null.
    static std::unique_ptr<SoundCue> create(const std::string& file, float duration) {
        auto cue = std::unique_ptr<SoundCue>(new SoundCue());
        if (!cue->init(file, duration)) return nullptr;
        return cue;
    }
    bool init(const std::string& file, float duration) {
        if (!initWithDuration(duration)) return false;
        m_file = file;
        return true;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // The number is taken at each start, not at creation, so a cue that is repeated gets a new
        // one each round, and the stop that follows can be matched to its start.
        m_id = ++nextId;
        log->push_back("play " + m_file + " #" + std::to_string(m_id));
    }
    void stop() override {
        ActionInterval::stop();
        log->push_back("stop #" + std::to_string(m_id));
    }
    // The copy takes the file and duration but not the number; it gets its own when it starts.
    std::unique_ptr<Action> clone() const override { return create(m_file, m_duration); }
    // A sound has no backward form, so the reverse is another cue with the same file and duration.
    std::unique_ptr<Action> reverse() const override { return create(m_file, m_duration); }
    const std::string& getFileName() const { return m_file; }
    int getID() const { return m_id; }

private:
    SoundCue() = default;
    std::string m_file;
    // Stays 0 until the first start; numbers given out begin at 1.
    int m_id = 0;
};
std::vector<std::string>* SoundCue::log = nullptr;
int SoundCue::nextId = 0;

class CustomAction : public Lifecycle {
protected:
    // The base comes first, as it starts the scene. The counter is set back so that each test's
    // cues are numbered from #1 whatever ran before.
    void SetUp() override {
        Lifecycle::SetUp();
        SoundCue::log = &log;
        SoundCue::nextId = 0;
    }
    /// Appends "@frame" to what happened in each frame.
    void stepLogged(int n) {
        for (int i = 0; i < n; ++i) {
            const size_t before = log.size();
            step();
            // Marks only the entries added during this frame. What a test causes between frames,
            // such as a stop by stopAllActions, keeps no mark, so the expected lists also show
            // whether something happened inside a frame.
            for (size_t k = before; k < log.size(); ++k) log[k] += " @" + std::to_string(frame);
        }
    }
    // A member, so it still exists during TearDown, when cues that are still running may log their
    // stop.
    std::vector<std::string> log;
};

TEST_F(CustomAction, StartsWhenReachedAndStopsAfterExactlyItsDuration) {
    Node* node = addNode(scene);
    node->runAction(Sequence::create(DelayTime::create(0.2f), SoundCue::create("stone_throw.mp3", 0.25f),
                                     CallFunc::create([this] { log.push_back("after"); })));
    stepLogged(40);
    // The delay ends in frame 12 and the cue starts in that same frame. Its 0.25 s are 15 frames,
    // so it stops in frame 27, and the callback after it runs there too: no frame is lost between
    // the parts.
    EXPECT_EQ(log, (std::vector<std::string>{"play stone_throw.mp3 #1 @12", "stop #1 @27", "after @27"}));
}

TEST_F(CustomAction, InsideASpawnAndARepeat) {
    Node* node = addNode(scene);
    node->runAction(Sequence::create(
        Spawn::create(SoundCue::create("pop.mp3", 0.5f), ScaleTo::create(0.3f, 1.15f)),
        Repeat::create(SoundCue::create("tick.mp3", 0.1f), 2)));
    stepLogged(60);
    // The spawn lasts as long as the sound, 30 frames, not the shorter scaling. Each 0.1 s tick
    // takes six frames, and the next round starts in the frame in which the last one stopped: 30,
    // 36, 42.
    EXPECT_EQ(log, (std::vector<std::string>{"play pop.mp3 #1 @1", "stop #1 @30", "play tick.mp3 #2 @30", "stop #2 @36",
                                             "play tick.mp3 #3 @36", "stop #3 @42"}));
}

TEST_F(CustomAction, StoppedWhenItsNodesActionsStopOrTheNodeGoes) {
    Node* node = addNode(scene);
    node->runAction(Sequence::create(SoundCue::create("Injection_use.mp3", 1.0f), DelayTime::create(1)));
    stepLogged(10);
    node->stopAllActions();
    // The stop has no frame mark because it happened in the stopAllActions call, between two
    // frames.
    EXPECT_EQ(log, (std::vector<std::string>{"play Injection_use.mp3 #1 @1", "stop #1"}));
    log.clear();
    Node* other = addNode(scene);
    other->runAction(SoundCue::create("teeth_joint.mp3", 0.2f));
    stepLogged(2);
    other->removeFromParent();
    // Run on its own and not in a sequence, the cue starts inside runAction, so its start has no
    // mark either. It is #2 because clearing the log does not reset the counter.
    EXPECT_EQ(log, (std::vector<std::string>{"play teeth_joint.mp3 #2", "stop #2"}));
    // The cue would have ended after 12 frames; these 20 show that a removed node's cue does not
    // log again.
    stepLogged(20);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(CustomAction, CloneAndReverseAreTheSameCue) {
    auto cue = SoundCue::create("x.mp3", 0.3f);
    auto copy = cue->clone();
    auto back = cue->reverse();
    auto* c = dynamic_cast<SoundCue*>(copy.get());
    auto* r = dynamic_cast<SoundCue*>(back.get());
    ASSERT_TRUE(c && r);
    EXPECT_EQ(c->getFileName(), "x.mp3");
    EXPECT_FLOAT_EQ(c->getDuration(), 0.3f);
    EXPECT_EQ(r->getFileName(), "x.mp3");
    EXPECT_FLOAT_EQ(r->getDuration(), 0.3f);
    Node* node = addNode(scene);
    // The temporary sequence lives until this statement ends, long enough to be reversed, and the
    // result stands on its own. The original cue has been moved away and never plays; the one
    // heard is made by its reverse, and 0.3 s take 18 frames.
    node->runAction(Sequence::create(std::move(cue)).get()->reverse());
    stepLogged(20);
    EXPECT_EQ(log, (std::vector<std::string>{"play x.mp3 #1 @1", "stop #1 @18"}));
}

// --- actions and timers of nodes whose scene is not running yet -----------------------------

TEST_F(Lifecycle, ActionsAndTimersWaitUntilTheirSceneRuns) {
    auto next = Scene::create();
    auto* layer = next->addChild(Layer::create());
    Node* node = addNode(layer);
    node->runAction(MoveBy::create(0.5f, {30, 0}));
    int fired = 0;
    node->scheduleOnce([&fired](float) { ++fired; }, 0.25f, "once");
    int ticks = 0;
    layer->schedule([&ticks](float) { ++ticks; }, "tick", 0.0f);
    // Longer than the move and the timer need, so anything that ran while its scene was waiting
    // would show.
    step(60);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stage().replaceScene(next);
    // The first of these frames both switches the scene and steps it: 15 frames give 15 units, 15
    // ticks and the 0.25 s timer. If it only switched, the move would be at 14.
    step(15);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3) << "they start in the frame the scene starts";
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(ticks, 15);
    step(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
}

TEST_F(Lifecycle, NodesBuiltByACallbackForANewSceneStartWithIt) {
    // The game builds the next scene in a callback and replaces the scene there.
    Node* node = addNode(scene);
    Node* built = nullptr;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         auto next = Scene::create();
                                         built = addNode(next.get());
                                         built->runAction(DelayTime::create(1.5f));
                                         // The local pointer ends with the callback, so from here
                                         // on the stage has to keep the new scene, and built with
                                         // it, alive.
                                         stage().replaceScene(next);
                                     })));
    step(6);
    // Stops the test if the callback never ran, since the loop below uses the pointer.
    ASSERT_NE(built, nullptr);
    // The 1.5 s delay starts with the new scene's first frame, not with the callback: it still
    // counts after frame 89 and is gone after frame 90.
    for (int f = 1; f <= 91; ++f) {
        step();
        EXPECT_EQ(built->getNumberOfRunningActions(), f < 90 ? 1u : 0u) << "frame " << f << " of the new scene";
    }
}

}  // namespace
