#include "engine/input/event_dispatcher.h"

#include <algorithm>

#include "engine/nodes/node.h"
#include "engine/nodes/scene.h"

namespace engine {
namespace {

bool listensNow(const Node* node) { return node && node->isRunning(); }

}  // namespace

void EventDispatcher::addTouchListener(std::shared_ptr<TouchListener> listener, Node* node) {
    listener->m_node = node;
    listener->m_removed = false;
    m_touch.push_back(std::move(listener));
}

void EventDispatcher::addKeyListener(std::shared_ptr<KeyListener> listener, Node* node) {
    listener->m_node = node;
    listener->m_removed = false;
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

void EventDispatcher::compact() {
    if (m_dispatching > 0) return;
    std::erase_if(m_touch, [](const auto& l) { return l->m_removed; });
    std::erase_if(m_keys, [](const auto& l) { return l->m_removed; });
}

void EventDispatcher::orderByPriority(Scene* scene) {
    // Number the nodes in drawing order; a later number is drawn on top.
    uint32_t index = 0;
    if (scene) scene->visitInDrawOrder([&index](Node& n) { n.m_drawIndex = ++index; });
    m_ordered.clear();
    for (auto& l : m_touch)
        if (!l->m_removed && listensNow(l->m_node)) m_ordered.push_back(l.get());
    std::sort(m_ordered.begin(), m_ordered.end(), [](const TouchListener* a, const TouchListener* b) {
        const float za = a->m_node->getEffectiveGlobalZOrder(), zb = b->m_node->getEffectiveGlobalZOrder();
        if (za != zb) return za > zb;
        return a->m_node->m_drawIndex > b->m_node->m_drawIndex;
    });
}

void EventDispatcher::dispatchTouch(Scene* scene, TouchPhase phase, int id, Vec2 viewLocation, float designHeight) {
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
    } else {
        if (touchIt == m_touches.end()) return;  // never began: nothing to tell
        touchIt->m_previous = touchIt->m_location;
        touchIt->m_location = location;
        touchIt->m_viewLocation = viewLocation;
    }
    Touch touch = *touchIt;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) m_touches.erase(touchIt);
    if (!m_enabled) {
        if (phase != TouchPhase::Began)
            for (auto& l : m_touch) std::erase(l->m_claimed, id);
        return;
    }

    ++m_dispatching;
    orderByPriority(scene);
    // Listeners added by a handler wait for the next touch.
    const std::vector<TouchListener*> order = m_ordered;
    for (TouchListener* l : order) {
        if (l->m_removed || !l->enabled || !listensNow(l->m_node)) continue;
        if (phase == TouchPhase::Began) {
            std::erase(l->m_claimed, id);
            const bool claimed = l->onTouchBegan && l->onTouchBegan(touch);
            if (!claimed) continue;
            l->m_claimed.push_back(id);
            if (l->swallowTouches) break;
            continue;
        }
        if (std::find(l->m_claimed.begin(), l->m_claimed.end(), id) == l->m_claimed.end()) continue;
        if (phase == TouchPhase::Moved) {
            if (l->onTouchMoved) l->onTouchMoved(touch);
        } else {
            std::erase(l->m_claimed, id);
            auto& handler = phase == TouchPhase::Ended ? l->onTouchEnded : l->onTouchCancelled;
            if (handler) handler(touch);
        }
    }
    --m_dispatching;
    compact();
}

void EventDispatcher::dispatchKey(Scene* scene, KeyCode key, bool released) {
    if (!m_enabled) return;
    ++m_dispatching;
    uint32_t index = 0;
    if (scene) scene->visitInDrawOrder([&index](Node& n) { n.m_drawIndex = ++index; });
    std::vector<KeyListener*> order;
    for (auto& l : m_keys)
        if (!l->m_removed && listensNow(l->m_node)) order.push_back(l.get());
    std::sort(order.begin(), order.end(),
              [](const KeyListener* a, const KeyListener* b) { return a->m_node->m_drawIndex > b->m_node->m_drawIndex; });
    for (KeyListener* l : order) {
        if (l->m_removed || !listensNow(l->m_node)) continue;
        auto& handler = released ? l->onKeyReleased : l->onKeyPressed;
        if (handler) handler(key);
    }
    --m_dispatching;
    compact();
}

}  // namespace engine
