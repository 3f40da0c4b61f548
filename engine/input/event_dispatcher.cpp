/*
 * Keeps the listeners bound to nodes and passes touches and keys on to them. A dispatch numbers
 * the scene's nodes in drawing order, gathers the listeners whose nodes are running, sorts them
 * topmost first and calls them in turn. A touch is claimed at its began, and its later phases go
 * only to the claimers. Handlers may add or remove listeners or dispatch again: removal only sets
 * a flag while a dispatch is running, and compact erases the flagged ones once the outermost has
 * finished.
 */
#include "engine/input/event_dispatcher.h"

#include <algorithm>

#include "engine/nodes/node.h"
#include "engine/nodes/scene.h"

namespace engine {
namespace {

bool listensNow(const Node* node) { return node && node->isRunning(); }

}  // namespace

// The listener must not be null. Clearing the removed flag lets a listener that was dropped
// earlier be added again, and touch and key listeners draw their order numbers from one counter.
void EventDispatcher::addTouchListener(std::shared_ptr<TouchListener> listener, Node* node) {
    listener->m_node = node;
    listener->m_removed = false;
    listener->m_order = ++m_nextOrder;
    m_touch.push_back(std::move(listener));
}

void EventDispatcher::addKeyListener(std::shared_ptr<KeyListener> listener, Node* node) {
    listener->m_node = node;
    listener->m_removed = false;
    listener->m_order = ++m_nextOrder;
    m_keys.push_back(std::move(listener));
}

void EventDispatcher::removeTouchListener(TouchListener* listener) {
    for (auto& l : m_touch)
        if (l.get() == listener) l->m_removed = true;
    compact();
}

void EventDispatcher::removeListenersFor(Node* node) {
    for (auto& l : m_touch)
        if (l->m_node == node) l->m_removed = true;
    for (auto& l : m_keys)
        if (l->m_node == node) l->m_removed = true;
    compact();
}

// During a dispatch the order lists hold raw pointers into these shared pointers, so erasing then
// could leave them dangling. The call made as the outermost dispatch ends does the work.
void EventDispatcher::compact() {
    if (m_dispatching > 0) return;
    std::erase_if(m_touch, [](const auto& l) { return l->m_removed; });
    std::erase_if(m_keys, [](const auto& l) { return l->m_removed; });
}

void EventDispatcher::numberInDrawOrder(Scene* scene) {
    // Number the nodes in drawing order; a later number is drawn on top.
    uint32_t index = 0;
    // With no scene the nodes keep the numbers of an earlier pass.
    if (scene) scene->visitInDrawOrder([&index](Node& n) { n.m_drawIndex = ++index; });
}

void EventDispatcher::orderByPriority(Scene* scene, std::vector<TouchListener*>& out) {
    numberInDrawOrder(scene);
    out.clear();
    for (auto& l : m_touch)
        if (!l->m_removed && listensNow(l->m_node)) out.push_back(l.get());
    // The node drawn on top hears first: global z, then drawing order; listeners of
    // one node in the order they were added.
    std::sort(out.begin(), out.end(), [](const TouchListener* a, const TouchListener* b) {
        // Global z outranks tree order: a node at z 1 numbered 3 hears before a node at z 0
        // numbered 9.
        const float za = a->m_node->getEffectiveGlobalZOrder(), zb = b->m_node->getEffectiveGlobalZOrder();
        if (za != zb) return za > zb;
        if (a->m_node->m_drawIndex != b->m_node->m_drawIndex) return a->m_node->m_drawIndex > b->m_node->m_drawIndex;
        return a->m_order < b->m_order;
    });
}

void EventDispatcher::dispatchTouch(Scene* scene, TouchPhase phase, int id, Vec2 viewLocation, float designHeight) {
    // Flips y from top-left to bottom-left origin: with a design height of 640, a view y of 100
    // becomes 540.
    const Vec2 location{viewLocation.x, designHeight - viewLocation.y};
    auto touchIt = std::find_if(m_touches.begin(), m_touches.end(), [id](const Touch& t) { return t.m_id == id; });
    if (phase == TouchPhase::Began) {
        if (touchIt == m_touches.end()) {
            m_touches.push_back(Touch{});
            touchIt = m_touches.end() - 1;
        }
        touchIt->m_id = id;
        touchIt->m_start = touchIt->m_previous = touchIt->m_location = location;
        touchIt->m_viewLocation = viewLocation;
        // A new finger with this id: whoever held the old one lets go of it.
        for (auto& l : m_touch) std::erase(l->m_claimed, id);
    } else {
        if (touchIt == m_touches.end()) return;  // never began: nothing to tell
        // The old location moves to previous first, so getDelta spans one event: from y 540 to 530
        // it gives -10.
        touchIt->m_previous = touchIt->m_location;
        touchIt->m_location = location;
        touchIt->m_viewLocation = viewLocation;
    }
    // Handlers get this copy, since the entry may be erased on the next lines and a nested
    // dispatch can reallocate m_touches.
    Touch touch = *touchIt;
    const bool finished = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    if (finished) m_touches.erase(touchIt);
    if (!m_enabled) {
        // Nothing is told; a finger that goes away while input is off is let go of.
        if (finished)
            for (auto& l : m_touch) std::erase(l->m_claimed, id);
        return;
    }

    // The outermost dispatch works at depth 0 and one started by a handler at depth 1, so the
    // inner one cannot overwrite the list the outer is still walking.
    const size_t depth = static_cast<size_t>(m_dispatching++);
    if (m_touchOrders.size() <= depth) m_touchOrders.resize(depth + 1);
    // Listeners added by a handler wait for the next touch.
    orderByPriority(scene, m_touchOrders[depth]);
    const size_t count = m_touchOrders[depth].size();
    for (size_t i = 0; i < count; ++i) {
        // Looked up afresh each time, because a nested dispatch may resize m_touchOrders.
        TouchListener* l = m_touchOrders[depth][i];
        // An earlier handler may have removed or disabled this listener or stopped its node. The
        // removed flag is tested first, so the node of a dropped listener is not touched.
        if (l->m_removed || !l->enabled || !listensNow(l->m_node)) continue;
        // A handler may remove its own node: keep it alive until the handler returns.
        auto keepAlive = l->m_node->weak_from_this().lock();
        if (phase == TouchPhase::Began) {
            const bool claimed = l->onTouchBegan && l->onTouchBegan(touch);
            // A listener removed by its own began handler records no claim, even if it returned
            // true.
            if (!claimed || l->m_removed) continue;
            l->m_claimed.push_back(id);
            if (l->swallowTouches) break;
            continue;
        }
        if (std::find(l->m_claimed.begin(), l->m_claimed.end(), id) == l->m_claimed.end()) continue;
        if (phase == TouchPhase::Moved) {
            if (l->onTouchMoved) l->onTouchMoved(touch);
        } else {
            // The claim goes before the handler runs, and goes even when no handler is set.
            std::erase(l->m_claimed, id);
            auto& handler = phase == TouchPhase::Ended ? l->onTouchEnded : l->onTouchCancelled;
            if (handler) handler(touch);
        }
    }
    --m_dispatching;
    compact();
}

// Keys are not claimed or swallowed: each running listener hears them, ordered by drawing number
// alone, without global z.
void EventDispatcher::dispatchKey(Scene* scene, KeyCode key, bool released) {
    if (!m_enabled) return;
    const size_t depth = static_cast<size_t>(m_dispatching++);
    if (m_keyOrders.size() <= depth) m_keyOrders.resize(depth + 1);
    std::vector<KeyListener*>& order = m_keyOrders[depth];
    numberInDrawOrder(scene);
    order.clear();
    for (auto& l : m_keys)
        if (!l->m_removed && listensNow(l->m_node)) order.push_back(l.get());
    std::sort(order.begin(), order.end(), [](const KeyListener* a, const KeyListener* b) {
        if (a->m_node->m_drawIndex != b->m_node->m_drawIndex) return a->m_node->m_drawIndex > b->m_node->m_drawIndex;
        return a->m_order < b->m_order;
    });
    const size_t count = order.size();
    for (size_t i = 0; i < count; ++i) {
        // The order reference is not used from here on, since a handler that dispatches a key may
        // resize m_keyOrders and invalidate it.
        KeyListener* l = m_keyOrders[depth][i];
        if (l->m_removed || !listensNow(l->m_node)) continue;
        auto keepAlive = l->m_node->weak_from_this().lock();
        auto& handler = released ? l->onKeyReleased : l->onKeyPressed;
        if (handler) handler(key);
    }
    --m_dispatching;
    compact();
}

}  // namespace engine
