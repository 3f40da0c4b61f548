#pragma once
// Touches and keys as the game sees them, and the listeners bound to nodes.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/geometry.h"

namespace engine {

class Node;

/// One finger. View locations have their origin at the top left (design
/// units); drawing locations (getLocation) at the bottom left.
class Touch {
public:
    int getID() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getLocationInView() const { return m_viewLocation; }
    Vec2 getDelta() const { return m_location - m_previous; }

private:
    friend class EventDispatcher;
    int m_id = 0;
    Vec2 m_location, m_previous, m_start, m_viewLocation;
};

/// One-at-a-time touch listener: began decides whether it claims the touch;
/// moved, ended and cancelled go only to the listeners that claimed it.
class TouchListener {
public:
    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;
    /// A swallowing listener that claims a touch keeps its began from the others.
    bool swallowTouches = false;
    bool enabled = true;
    Node* node() const { return m_node; }

private:
    friend class EventDispatcher;
    Node* m_node = nullptr;
    std::vector<int> m_claimed;
    bool m_removed = false;
    uint64_t m_order = 0;  // order of addition: breaks ties between listeners of one node
};

enum class KeyCode { Back, Menu, Other };

class KeyListener {
public:
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
    Node* node() const { return m_node; }

private:
    friend class EventDispatcher;
    Node* m_node = nullptr;
    bool m_removed = false;
    uint64_t m_order = 0;
};

}  // namespace engine
