#pragma once
// Delivers touches and keys to the listeners of nodes in the running scene,
// the node drawn on top first (global z-order, then tree order).
#include <memory>
#include <vector>

#include "engine/input/touch.h"

namespace engine {

class Scene;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    void addTouchListener(std::shared_ptr<TouchListener> listener, Node* node);
    void addKeyListener(std::shared_ptr<KeyListener> listener, Node* node);
    void removeTouchListener(TouchListener* listener);
    /// Drops every listener bound to the node (its clean-up calls this).
    void removeListenersFor(Node* node);
    /// Global switch for all input dispatch.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    /// viewLocation: origin top left, design units. designHeight converts it to drawing coordinates.
    void dispatchTouch(Scene* scene, TouchPhase phase, int id, Vec2 viewLocation, float designHeight);
    void dispatchKey(Scene* scene, KeyCode key, bool released);
    size_t listenerCount() const { return m_touch.size() + m_keys.size(); }

private:
    void numberInDrawOrder(Scene* scene);
    void orderByPriority(Scene* scene, std::vector<TouchListener*>& out);
    void compact();
    std::vector<std::shared_ptr<TouchListener>> m_touch;
    std::vector<std::shared_ptr<KeyListener>> m_keys;
    // Listener orders, one per nesting depth of dispatch, reused so that a steady
    // stream of touches allocates nothing.
    std::vector<std::vector<TouchListener*>> m_touchOrders;
    std::vector<std::vector<KeyListener*>> m_keyOrders;
    std::vector<Touch> m_touches;
    bool m_enabled = true;
    int m_dispatching = 0;
    uint64_t m_nextOrder = 0;
};

}  // namespace engine
