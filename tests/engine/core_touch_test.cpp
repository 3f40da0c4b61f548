// Touch and key input: the node drawn on top hears first, claiming and
// swallowing, moved and ended only to claimers, listeners going with their node,
// the global switch, the back key, and coordinates from view to node space.
#include <string>
#include <vector>

#include "core_support.h"
#include "engine/nodes/button.h"
#include "engine/nodes/layer.h"

using namespace engine;
using core_test::EngineTest;

namespace {

// Feeds touches and keys straight to the dispatcher and checks who hears them and in which order.
// Listeners made by listen() append "name:phase" to a shared log, and touch() and tap() send
// events to the running scene, so a test builds a few nodes, taps, and compares the log. No frame
// has to run between adding a node and touching it. A finger keeps its claimers until it is
// lifted, so tests that leave one down use another id for the next touch.
class Input : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = startScene();
    }
    /// A listener on the node that logs "name:phase" and claims when told to.
    std::shared_ptr<TouchListener> listen(Node* node, const std::string& name, bool claim, bool swallow = false) {
        auto l = std::make_shared<TouchListener>();
        l->swallowTouches = swallow;
        // Name and claim are captured by value because the listener outlives this call. The log is
        // reached through the fixture, which must therefore outlive the listener.
        l->onTouchBegan = [this, name, claim](Touch&) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch&) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch&) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch&) { log.push_back(name + ":cancelled"); };
        events().addTouchListener(l, node);
        return l;
    }
    void touch(TouchPhase phase, Vec2 view = {100, 100}, int id = 0) {
        // The last argument is the height against which y is flipped: views count y downwards,
        // drawing counts it upwards, so view y 764 becomes 1024 - 764 = 260.
        events().dispatchTouch(stage().getRunningScene(), phase, id, view, 1024);
    }
    // A whole touch at one spot. The Moved is sent although the finger has not moved, and claimers
    // hear it all the same.
    void tap(Vec2 view = {100, 100}) {
        touch(TouchPhase::Began, view);
        touch(TouchPhase::Moved, view);
        touch(TouchPhase::Ended, view);
    }
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(Input, TheNodeDrawnOnTopHearsFirst) {
    Node* back = addNode(scene);
    Node* front = addNode(scene);
    Node* child = addNode(back);
    // None of the three claims, so the touch travels down the whole stack and the log shows the
    // full order.
    listen(back, "back", false);
    listen(front, "front", false);
    listen(child, "child", false);
    touch(TouchPhase::Began);
    // Drawing order: back, its child, front.
    EXPECT_EQ(log, (Log{"front:began", "child:began", "back:began"}));
}

TEST_F(Input, LocalZOrderAndNegativeChildren) {
    Node* low = addNode(scene);
    Node* high = addNode(scene);
    // Although added first, low is now drawn after high, whose order is 0. The drawing order is
    // under, high, low, and the touch takes it backwards.
    low->setLocalZOrder(5);
    Node* under = addNode(high);
    under->setLocalZOrder(-1);  // drawn before its parent
    listen(low, "low", false);
    listen(high, "high", false);
    listen(under, "under", false);
    touch(TouchPhase::Began);
    EXPECT_EQ(log, (Log{"low:began", "high:began", "under:began"}));
}

TEST_F(Input, GlobalZOrderOverridesTreeOrder) {
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    Node* aChild = addNode(a);
    listen(a, "a", false);
    listen(b, "b", false);
    listen(aChild, "aChild", false);
    a->setGlobalZOrder(10);  // a and its child come above b
    touch(TouchPhase::Began);
    EXPECT_EQ(log, (Log{"aChild:began", "a:began", "b:began"}));
    log.clear();
    // A node's own global order beats the one it took from its parent: the child leaves 10 for -5,
    // is drawn before everything else, and so hears last.
    aChild->setGlobalZOrder(-5);
    // Finger 0 was never lifted, so a second finger makes a fresh Began.
    touch(TouchPhase::Began, {100, 100}, 1);
    EXPECT_EQ(log, (Log{"a:began", "b:began", "aChild:began"}));
}

TEST_F(Input, TiesKeepTheOrderOfAddition) {
    Node* node = addNode(scene);
    // Between nodes the later one hears first, but listeners on one node are not reversed: they
    // hear in the order they were added.
    for (int i = 0; i < 8; ++i) listen(node, std::to_string(i), false);
    touch(TouchPhase::Began);
    EXPECT_EQ(log, (Log{"0:began", "1:began", "2:began", "3:began", "4:began", "5:began", "6:began", "7:began"}));
}

TEST_F(Input, ASwallowingClaimerKeepsTheTouchFromTheOthers) {
    Node* back = addNode(scene);
    Node* front = addNode(scene);
    listen(back, "back", true);
    // The second flag makes it swallow. The back listener would claim too, yet it is not even
    // asked, so it gets no later phases either.
    listen(front, "front", true, true);
    tap();
    EXPECT_EQ(log, (Log{"front:began", "front:moved", "front:ended"}));
}

TEST_F(Input, ANonSwallowingClaimerSharesTheTouch) {
    Node* back = addNode(scene);
    Node* middle = addNode(scene);
    Node* front = addNode(scene);
    listen(back, "back", true);
    listen(middle, "middle", false, true);  // swallows only what it claims
    listen(front, "front", true);
    tap();
    // Later phases go to the claimers in the order in which they claimed. The middle one refused,
    // so it drops out after Began and its swallow flag has no effect.
    EXPECT_EQ(log, (Log{"front:began", "middle:began", "back:began", "front:moved", "back:moved", "front:ended",
                        "back:ended"}));
}

TEST_F(Input, MovedAndEndedGoOnlyToClaimers) {
    Node* a = addNode(scene);
    listen(a, "a", false);
    tap();
    EXPECT_EQ(log, (Log{"a:began"}));
    log.clear();
    touch(TouchPhase::Moved, {1, 1}, 9);  // a finger that never began
    EXPECT_TRUE(log.empty());
}

TEST_F(Input, FingersAreTrackedApart) {
    Node* a = addNode(scene);
    auto l = std::make_shared<TouchListener>();
    std::vector<std::pair<int, Vec2>> seen;
    // Claims by finger, so finger 0 stays unclaimed while the same listener follows finger 1. A
    // claim kept per listener alone would let finger 0's move through.
    l->onTouchBegan = [](Touch& t) { return t.getID() == 1; };
    l->onTouchMoved = [&](Touch& t) { seen.push_back({t.getID(), t.getDelta()}); };
    events().addTouchListener(l, a);
    touch(TouchPhase::Began, {10, 10}, 0);
    touch(TouchPhase::Began, {50, 50}, 1);
    touch(TouchPhase::Moved, {20, 20}, 0);
    // From (50, 50) to (55, 45) in the view is 5 to the right and 5 up, so the delta is (5, 5). It
    // is measured from this finger's own last place; from finger 0's it would be (35, -25).
    touch(TouchPhase::Moved, {55, 45}, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, 1);
    EXPECT_EQ(seen[0].second, Vec2(5, 5));  // y grows upwards in drawing coordinates
}

TEST_F(Input, ListenersGoWithTheirNode) {
    Node* a = addNode(scene);
    Node* child = addNode(a);
    listen(a, "a", true);
    listen(child, "child", true);
    const size_t before = events().listenerCount();
    touch(TouchPhase::Began);
    // Both listeners have claimed the finger by now. Removing the parent takes the child's
    // listener along, and the claims with them, so the two later phases reach nobody.
    a->removeFromParent();
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log, (Log{"child:began", "a:began"}));
    EXPECT_EQ(events().listenerCount(), before - 2);
}

TEST_F(Input, ListenersOfNodesNotRunningDoNotHear) {
    auto loose = Node::create();
    // Two ways of not running: a node without any scene, and a node in a scene that is not on the
    // stage. Both listeners are registered and would claim, but neither may hear.
    listen(loose.get(), "loose", true);
    auto other = Scene::create();
    listen(addNode(other.get()), "other scene", true);
    tap();
    EXPECT_TRUE(log.empty());
    // Nothing is registered again: the listener added while the node was loose starts to hear once
    // its node is in the running scene.
    scene->addChild(loose);
    tap();
    EXPECT_EQ(log, (Log{"loose:began", "loose:moved", "loose:ended"}));
}

TEST_F(Input, AHandlerMayRemoveItsOwnNode) {
    Node* a = addNode(scene);
    // Added last, so it is on top and its handler runs before a is asked. The removal thus happens
    // in the middle of a dispatch that still has a listener to visit.
    Node* b = addNode(scene);
    std::weak_ptr<Node> watch = b->shared_from_this();
    listen(a, "a", true);
    auto l = std::make_shared<TouchListener>();
    l->onTouchBegan = [&](Touch&) {
        b->removeFromParent();
        b->setPosition(3, 3);  // alive until the handler returns
        log.push_back("b:began");
        // The claim is worth nothing once the node has gone: b gets neither Moved nor Ended, while
        // a is still asked and hears its whole touch.
        return true;
    };
    events().addTouchListener(l, b);
    tap();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(log, (Log{"b:began", "a:began", "a:moved", "a:ended"}));
}

TEST_F(Input, AHandlerMayAddListenersThatHearFromTheNextTouch) {
    Node* a = addNode(scene);
    auto l = std::make_shared<TouchListener>();
    l->onTouchBegan = [&](Touch&) {
        log.push_back("a:began");
        // The guard lets only the first call add a node. The new listener is left out of the touch
        // in progress, but as its node lies on top it hears the next one first, which gives new
        // before the second a.
        if (log.size() == 1) listen(addNode(scene), "new", false);
        return false;
    };
    events().addTouchListener(l, a);
    touch(TouchPhase::Began);
    EXPECT_EQ(log, (Log{"a:began"}));
    touch(TouchPhase::Began, {1, 1}, 1);
    EXPECT_EQ(log, (Log{"a:began", "new:began", "a:began"}));
}

TEST_F(Input, TheGlobalSwitch) {
    Node* a = addNode(scene);
    listen(a, "a", true);
    events().setEnabled(false);
    tap();
    EXPECT_TRUE(log.empty());
    events().setEnabled(true);
    touch(TouchPhase::Began);
    // Switching off drops the Moved but keeps the claim, so the Ended sent after switching on
    // again still arrives.
    events().setEnabled(false);
    touch(TouchPhase::Moved);
    events().setEnabled(true);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log, (Log{"a:began", "a:ended"})) << "a claim outlives a short pause of input";
    // A finger that goes away while input is off is let go of.
    log.clear();
    touch(TouchPhase::Began);
    events().setEnabled(false);
    // Nobody hears this Ended, but it must still release the finger. Otherwise the Moved below
    // would go to a claimer whose finger had already left the screen.
    touch(TouchPhase::Ended);
    events().setEnabled(true);
    touch(TouchPhase::Moved);
    EXPECT_EQ(log, (Log{"a:began"}));
}

TEST_F(Input, KeyListenersHearTheBackKey) {
    Node* a = addNode(scene);
    auto keys = std::make_shared<KeyListener>();
    std::vector<KeyCode> released;
    keys->onKeyReleased = [&](KeyCode k) { released.push_back(k); };
    events().addKeyListener(keys, a);
    // The last argument says whether the key was released. A press does not call onKeyReleased, so
    // only the second call is recorded.
    events().dispatchKey(scene, KeyCode::Back, false);
    events().dispatchKey(scene, KeyCode::Back, true);
    EXPECT_EQ(released, (std::vector<KeyCode>{KeyCode::Back}));
    events().setEnabled(false);
    events().dispatchKey(scene, KeyCode::Back, true);
    events().setEnabled(true);
    EXPECT_EQ(released.size(), 1u);
    // Key listeners follow their node as touch listeners do: input is on again here, so only the
    // removal can explain the silence.
    a->removeFromParent();
    events().dispatchKey(scene, KeyCode::Back, true);
    EXPECT_EQ(released.size(), 1u);
}

TEST_F(Input, ViewLocationsBecomeDrawingAndNodeCoordinates) {
    Node* a = addNode(scene);
    a->setPosition(100, 200);
    a->setScale(2);
    Vec2 location, inNode, view;
    auto l = std::make_shared<TouchListener>();
    l->onTouchBegan = [&](Touch& t) {
        location = t.getLocation();
        view = t.getLocationInView();
        inNode = a->convertTouchToNodeSpace(t);
        return false;
    };
    events().addTouchListener(l, a);
    // The view y of 764 becomes 260 in drawing space. In the node's space its position is taken
    // off first and then its scale: (140 - 100) / 2 = 20 and (260 - 200) / 2 = 30.
    touch(TouchPhase::Began, {140, 1024 - 260});
    EXPECT_EQ(view, Vec2(140, 764));
    EXPECT_EQ(location, Vec2(140, 260));
    EXPECT_EQ(inNode, Vec2(20, 30));
    stage().setDesignResolutionSize({768, 1024});
    // Both conversions flip y against the design height, so each undoes the other: 1024 - 24 =
    // 1000 and 1024 - 1000 = 24.
    EXPECT_EQ(stage().convertToGL({10, 24}), Vec2(10, 1000));
    EXPECT_EQ(stage().convertToUI({10, 1000}), Vec2(10, 24));
}

TEST_F(Input, ButtonsSwallowAndReactOnlyWhileVisible) {
    // Registers its folder with the current engine, so it has to be created after the set-up's
    // reset and before the button looks for its image.
    core_test::TempAssets assets;
    assets.image("btn.png", 100, 50);
    auto* layer = scene->addChild(Layer::create());
    auto* button = layer->addChild(Button::create("btn.png"));
    button->setPosition(200, 300);
    Node* behind = addNode(scene);
    // Drawn before the layer, so it is asked only if the button lets the touch pass. Its log shows
    // whether the button swallowed.
    behind->setLocalZOrder(-1);
    listen(behind, "behind", true);
    // This name hides the events() function for the rest of the test; tap() still reaches the
    // dispatcher because it uses the name in its own scope.
    std::vector<Button::TouchEventType> events;
    button->addTouchEventListener([&](Button*, Button::TouchEventType e) { events.push_back(e); });
    tap({200, 1024 - 300});
    EXPECT_EQ(events, (std::vector<Button::TouchEventType>{Button::TouchEventType::Began, Button::TouchEventType::Moved,
                                                           Button::TouchEventType::Ended}));
    EXPECT_TRUE(log.empty()) << "the button swallows";
    events.clear();
    // The layer is hidden, not the button, which shows that a hidden ancestor is enough to make a
    // button deaf. The touch then falls through to the node behind.
    layer->setVisible(false);
    tap({200, 1024 - 300});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(log, (Log{"behind:began", "behind:moved", "behind:ended"}));
    log.clear();
    layer->setVisible(true);
    tap({10, 10});  // outside
    EXPECT_TRUE(events.empty());
}

TEST_F(Input, AButtonMayRemoveItselfFromItsCallback) {
    core_test::TempAssets assets;
    assets.image("btn.png", 100, 50);
    auto* button = scene->addChild(Button::create("btn.png"));
    button->setPosition(200, 300);
    std::weak_ptr<Node> watch = button->shared_from_this();
    int calls = 0;
    button->addTouchEventListener([&](Button* b, Button::TouchEventType e) {
        ++calls;
        // The scene held the owning reference, so the button must be kept alive until this
        // callback returns. After the tap nothing may hold it any longer.
        if (e == Button::TouchEventType::Ended) b->removeFromParent();
    });
    tap({200, 1024 - 300});
    // One call each for Began, Moved and Ended; the removal in the last adds no further event.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
