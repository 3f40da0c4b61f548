/*
 * Keeps the scene tree and runs it: composes transforms, orders and draws children, and carries
 * the actions and timers of a node. A parent owns its children through shared pointers, while a
 * child holds a plain back pointer that is cleared when the parent lets it go. Entering, leaving
 * and drawing pass down from parent to child; world transforms are built by walking up. Actions
 * live in the node but are stepped from outside through stepActions, so erasing or destroying what
 * a step may still be using is put off until it ends.
 */
#include "engine/nodes/node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/action.h"
#include "engine/input/touch.h"
#include "engine/stage/engine.h"

namespace engine {
namespace {

// Shared by all nodes and only counted up, so two siblings do not hold the same arrival number.
uint64_t g_nextArrival = 0;

}  // namespace

Node::Node() = default;

Node::~Node() {
    // The engine's managers are keyed by this node's plain address, so it must be taken out of
    // them before the address goes stale.
    Engine& engine = Engine::current();
    engine.actions().remove(this);
    engine.scheduler().unscheduleAll(this);
    engine.events().removeListenersFor(this);
    for (auto& a : m_actions)
        if (a && !a->isStopped()) a->stop();
    // A child may outlive this node when other code holds a shared pointer to it, so its back
    // pointer must not dangle.
    for (auto& child : m_children) child->m_parent = nullptr;
}

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

// --- transform -------------------------------------------------------------------

Affine Node::getNodeToParentTransform() const {
    const Vec2 anchorPx{m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
    // Sprites are placed by their anchor; layers by their lower-left corner.
    const Vec2 pivot = m_ignoreAnchorForPosition ? m_position + anchorPx : m_position;
    // Read right to left: the anchor moves to the origin, then come scale, rotation and the move
    // to the pivot. With size 100x50, anchor (0.5, 0.5), scale 2 and position (200, 100), the
    // content's lower-left corner lands at (100, 50), or at (150, 75) when the anchor is ignored
    // for position.
    return Affine::translation(pivot.x, pivot.y) * Affine::rotationClockwise(m_rotation) *
           Affine::scaling(m_scaleX, m_scaleY) * Affine::translation(-anchorPx.x, -anchorPx.y);
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect({0, 0, m_contentSize.width, m_contentSize.height});
}

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.getLocation()); }

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible) return false;
    return true;
}

// --- tree ------------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    if (m_localZ == z) return;
    m_localZ = z;
    // A node given a new z-order comes after the siblings that already have that
    // z-order (it "arrives" again), so raising a node puts it on top of its new peers.
    m_orderOfArrival = ++g_nextArrival;
    if (m_parent) m_parent->m_childrenSorted = false;
}

void Node::addChildNode(std::shared_ptr<Node> child, int localZ, int tag) {
    if (!child || child.get() == this) return;
    // Moving between parents skips clean-up, so actions and timers survive; the shared pointer
    // held here keeps the child alive while its old parent drops it.
    if (child->m_parent) child->removeFromParentAndCleanup(false);
    child->m_parent = this;
    child->m_localZ = localZ;
    child->m_tag = tag;
    child->m_orderOfArrival = ++g_nextArrival;
    Node* raw = child.get();
    m_children.push_back(std::move(child));
    m_childrenSorted = false;
    if (m_running) raw->setRunningRecursive(true);
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [child](const auto& c) { return c.get() == child; });
    if (it == m_children.end()) return;
    // Hold the child until it is fully detached: clean-up may run code that looks at the tree.
    std::shared_ptr<Node> held = *it;
    m_children.erase(it);
    // The parent link is cleared only after exit and clean-up, so both can still walk up the tree,
    // though the child has already left the list.
    if (held->m_running) held->setRunningRecursive(false);
    if (cleanup) held->cleanup();
    held->m_parent = nullptr;
    // Removed while actions are being stepped: it may be the node being stepped.
    ActionManager& manager = Engine::current().actions();
    if (manager.isUpdating()) manager.keepUntilUpdated(std::move(held));
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeAllChildren() {
    std::vector<std::shared_ptr<Node>> old;
    // With the list swapped out first, exit and clean-up code sees no children here, and any it
    // adds are kept.
    old.swap(m_children);
    for (auto& c : old) {
        if (c->m_running) c->setRunningRecursive(false);
        c->cleanup();
        c->m_parent = nullptr;
    }
    ActionManager& manager = Engine::current().actions();
    if (manager.isUpdating())
        for (auto& c : old) manager.keepUntilUpdated(std::move(c));
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : m_children)
        if (c->m_tag == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

void Node::sortChildren() {
    if (m_childrenSorted) return;
    // std::sort is not stable, so the arrival number settles ties: (z 0, arrival 5), (z 0, arrival
    // 3), (z -1, arrival 9) end up as arrivals 9, 3, 5.
    std::sort(m_children.begin(), m_children.end(), [](const auto& a, const auto& b) {
        if (a->m_localZ != b->m_localZ) return a->m_localZ < b->m_localZ;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenSorted = true;
}

// --- running state -----------------------------------------------------------------

void Node::setRunningRecursive(bool running) {
    if (running) onEnter();
    else onExit();
}

void Node::onEnter() {
    // Set before the children enter: a child added here by another child's onEnter is missing from
    // the copy and is entered by addChildNode instead, which checks this flag.
    m_running = true;
    // Copy: a child's onEnter may change this node's children.
    auto children = m_children;
    for (auto& c : children) c->onEnter();
}

void Node::onExit() {
    m_running = false;
    auto children = m_children;
    for (auto& c : children) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Engine::current().events().removeListenersFor(this);
    auto children = m_children;
    for (auto& c : children) c->cleanup();
}

// --- actions -------------------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    ActionManager& manager = Engine::current().actions();
    // Marks the action with the current pass so that stepActions leaves it alone until the next
    // one.
    raw->m_fresh = manager.currentPass();
    m_actions.push_back(std::move(action));
    raw->startWithTarget(this);
    manager.add(this);
    return raw;
}

void Node::stopAllActions() {
    // Stop each at once; the entries themselves go after any step in progress.
    for (size_t i = 0; i < m_actions.size(); ++i) {
        Action* a = m_actions[i].get();
        if (a && !a->isStopped()) a->stop();
    }
    // Erasing now could destroy the action whose step is on the call stack, so stepActions is told
    // to sweep later.
    if (!m_steppingActions) m_actions.clear();
    else m_actionsStoppedWhileStepping = true;
}

void Node::stopAction(Action* action) {
    for (auto& a : m_actions)
        if (a.get() == action && !a->isStopped()) a->stop();
    if (!m_steppingActions) std::erase_if(m_actions, [](const auto& a) { return a->isStopped(); });
    else m_actionsStoppedWhileStepping = true;
}

void Node::stopActionByTag(int tag) {
    for (auto& a : m_actions)
        if (a->getTag() == tag && !a->isStopped()) {
            stopAction(a.get());
            // Must return at once: stopAction may have erased entries and invalidated this loop's
            // iterators.
            return;
        }
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& a : m_actions)
        if (a->getTag() == tag && !a->isStopped()) return a.get();
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& a : m_actions) n += !a->isStopped();
    return n;
}

void Node::stepActions(float dt) {
    // Actions run during this update pass (by this node's actions or any other
    // node's, before or after this one in the manager's list) start in the next one.
    const uint64_t pass = Engine::current().actions().currentPass();
    m_steppingActions = true;
    bool anyStopped = false;
    // Indexed, with the size read again each time, because a step may append actions and move the
    // vector's storage; the actions themselves stay put behind their unique pointers.
    for (size_t i = 0; i < m_actions.size(); ++i) {
        Action* a = m_actions[i].get();
        if (a->isStopped()) {
            anyStopped = true;
            continue;
        }
        if (a->m_fresh != 0 && a->m_fresh == pass) continue;
        a->step(dt);
        // A finished action is stopped here, so the sweep below removes it in the same pass.
        if (!a->isStopped() && a->isDone()) a->stop();
        // The step may have stopped this action or others (a callback stopping them).
        anyStopped = anyStopped || a->isStopped();
    }
    m_steppingActions = false;
    if (anyStopped || m_actionsStoppedWhileStepping)
        std::erase_if(m_actions, [](const auto& a) { return a->isStopped(); });
    m_actionsStoppedWhileStepping = false;
}

// --- timers --------------------------------------------------------------------------

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    Engine::current().scheduler().schedule(this, key, std::move(fn), interval, repeat, delay);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    Engine::current().scheduler().schedule(this, key, std::move(fn), 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key) { Engine::current().scheduler().unschedule(this, key); }
void Node::unscheduleAllCallbacks() { Engine::current().scheduler().unscheduleAll(this); }
bool Node::isScheduled(const std::string& key) const { return Engine::current().scheduler().isScheduled(this, key); }

// --- drawing -------------------------------------------------------------------------

float Node::getEffectiveGlobalZOrder() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (n->m_globalZ != 0.0f) return n->m_globalZ;
    return 0.0f;
}

void Node::visit(DrawList& out, const Affine& parentToWorld, uint8_t parentOpacity, float parentGlobalZ) {
    if (!m_visible) return;
    Affine world = parentToWorld * getNodeToParentTransform();
    if (m_rotationX3D != 0.0f) {
        // Turning over about the x axis, seen from the front: the height shrinks by cos.
        const float c = std::cos(m_rotationX3D * 3.14159265358979323846f / 180.0f);
        const float cy = m_anchor.y * m_contentSize.height;
        // Squeezes about the anchor's height: at 60 degrees c is 0.5, so a node 100 high with
        // anchor 0.5 covers 25 to 75.
        world = world * Affine::translation(0, cy) * Affine::scaling(1, c) * Affine::translation(0, -cy);
    }
    // Adding 127 rounds to the nearest step: 128 under 128 gives 16511 / 255 = 64, and a factor of
    // 255 leaves the other value unchanged.
    const uint8_t own = static_cast<uint8_t>((static_cast<unsigned>(m_opacity) * parentOpacity + 127) / 255);
    // Without cascading, children take the opacity from above and skip this node's own.
    const uint8_t forChildren = m_cascadeOpacity ? own : parentOpacity;
    const float globalZ = m_globalZ != 0.0f ? m_globalZ : parentGlobalZ;
    sortChildren();
    size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_localZ < 0; ++i)
        m_children[i]->visit(out, world, forChildren, globalZ);
    const size_t first = out.commands.size();
    draw(out, world, own);
    // Only the commands added by this node's own draw are stamped; the children stamp theirs.
    for (size_t k = first; k < out.commands.size(); ++k) out.commands[k].globalZ = globalZ;
    for (; i < m_children.size(); ++i) m_children[i]->visit(out, world, forChildren, globalZ);
}

// Same child order as visit, but hidden nodes are included and global z plays no part.
void Node::visitInDrawOrder(const std::function<void(Node&)>& fn) {
    sortChildren();
    size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_localZ < 0; ++i) m_children[i]->visitInDrawOrder(fn);
    fn(*this);
    for (; i < m_children.size(); ++i) m_children[i]->visitInDrawOrder(fn);
}

}  // namespace engine
