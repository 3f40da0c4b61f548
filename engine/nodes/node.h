#pragma once
// Node: the element of the scene graph. It has a transform (position, anchor,
// size, scale, rotation), an exact 8-bit opacity, z-orders, a name and a tag,
// children it owns, and the actions, timers and input listeners bound to it.
// Game code keeps plain pointers to nodes; the parent owns them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/affine.h"
#include "engine/render/draw_list.h"

namespace engine {

class Action;
class Engine;
class Touch;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create();
    /// Kind of node, for dumps and error messages ("Node", "Sprite", ...).
    virtual const char* typeName() const { return "Node"; }

    // --- transform ---------------------------------------------------------
    void setPosition(Vec2 p) { m_position = p; }
    void setPosition(float x, float y) { m_position = {x, y}; }
    Vec2 getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { m_position.x = x; }
    void setPositionY(float y) { m_position.y = y; }
    void setAnchorPoint(Vec2 a) { m_anchor = a; }
    Vec2 getAnchorPoint() const { return m_anchor; }
    virtual void setContentSize(Size s) { m_contentSize = s; }
    Size getContentSize() const { return m_contentSize; }
    void setScale(float s) { m_scaleX = m_scaleY = s; }
    void setScale(float sx, float sy) { m_scaleX = sx; m_scaleY = sy; }
    void setScaleX(float s) { m_scaleX = s; }
    void setScaleY(float s) { m_scaleY = s; }
    /// The x scale; nodes are usually scaled uniformly.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    /// Degrees, clockwise.
    void setRotation(float deg) { m_rotation = deg; }
    float getRotation() const { return m_rotation; }
    /// Turn about the x axis in degrees: drawn as the node turning over, ignored by hit tests.
    void setRotationX3D(float deg) { m_rotationX3D = deg; }
    float getRotationX3D() const { return m_rotationX3D; }
    /// Layers are placed by their lower-left corner but scale and rotate about their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorForPosition = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorForPosition; }

    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    /// Axis-aligned box of the content rectangle under this node's transform, in the parent's space.
    Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
    /// The touch's drawing location in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;

    // --- appearance ----------------------------------------------------------
    void setVisible(bool v) { m_visible = v; }
    bool isVisible() const { return m_visible; }
    /// True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;
    /// Exact 8-bit opacity: what is set is what is read back.
    void setOpacity(uint8_t o) { m_opacity = o; }
    uint8_t getOpacity() const { return m_opacity; }
    void setColor(Color3B c) { m_color = c; }
    Color3B getColor() const { return m_color; }
    /// When on, children are drawn with this node's opacity multiplied in.
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }

    // --- ordering, identity -------------------------------------------------
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZ; }
    /// Overrides tree order when drawing and for touch priority (higher is on top).
    void setGlobalZOrder(float z) { m_globalZ = z; }
    float getGlobalZOrder() const { return m_globalZ; }
    /// The node's own global z, or its nearest ancestor's non-zero one.
    float getEffectiveGlobalZOrder() const;
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& getName() const { return m_name; }

    // --- tree ------------------------------------------------------------------
    /// Adds a child and returns it as a plain pointer for the caller to keep.
    template <class T>
    T* addChild(std::shared_ptr<T> child, int localZ, int tag) {
        T* raw = child.get();
        addChildNode(std::move(child), localZ, tag);
        return raw;
    }
    template <class T>
    T* addChild(std::shared_ptr<T> child, int localZ = 0) {
        T* raw = child.get();
        addChildNode(std::move(child), localZ, raw ? raw->getTag() : -1);
        return raw;
    }
    template <class T>
    T* addChild(std::shared_ptr<T> child, int localZ, const std::string& name) {
        T* raw = child.get();
        if (raw) raw->setName(name);
        addChildNode(std::move(child), localZ, raw ? raw->getTag() : -1);
        return raw;
    }
    void addChildNode(std::shared_ptr<Node> child, int localZ, int tag);
    /// Removes the child; with cleanup its actions, timers and listeners (and its children's) go too.
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren();
    Node* getParent() const { return m_parent; }
    const std::vector<std::shared_ptr<Node>>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Children in drawing order (local z, then order of addition).
    void sortChildren();

    // --- life in a running scene ------------------------------------------------
    /// True while the node is in the running scene: its actions, timers and listeners work.
    bool isRunning() const { return m_running; }
    virtual void onEnter();
    virtual void onExit();
    /// Stops actions, timers and listeners of this node and its children.
    virtual void cleanup();
    /// Holds this node's actions and timers until resume().
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }

    // --- actions -----------------------------------------------------------
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    /// Top-level actions that have not finished; exact at every frame.
    size_t getNumberOfRunningActions() const;
    /// Steps this node's actions; called by the action manager once a frame.
    void stepActions(float dt);
    bool hasActions() const { return !m_actions.empty(); }

    // --- timers -------------------------------------------------------------
    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;
    /// Calls fn every interval seconds (every frame for 0); with a delay the first call
    /// comes after the delay, then every interval; repeat counts the calls after the first.
    void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0.0f,
                  unsigned repeat = kRepeatForever, float delay = 0.0f);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- drawing -----------------------------------------------------------
    /// Appends this node's and its children's draw commands in drawing order.
    void visit(DrawList& out, const Affine& parentToWorld, uint8_t parentOpacity, float parentGlobalZ = 0.0f);
    /// Calls fn for this node and its descendants in drawing order (tree order).
    void visitInDrawOrder(const std::function<void(Node&)>& fn);

protected:
    /// Appends the node's own drawing; world maps content space to design space.
    virtual void draw(DrawList& /*out*/, const Affine& /*world*/, uint8_t /*opacity*/) {}
    void setRunningRecursive(bool running);

private:
    friend class ActionManager;
    friend class EventDispatcher;
    uint32_t m_drawIndex = 0;  // position in the last drawing-order walk, for touch priority
    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1.0f, m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    float m_rotationX3D = 0.0f;
    bool m_ignoreAnchorForPosition = false;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = false;
    int m_localZ = 0;
    float m_globalZ = 0.0f;
    uint64_t m_orderOfArrival = 0;
    int m_tag = -1;
    std::string m_name;
    Node* m_parent = nullptr;
    std::vector<std::shared_ptr<Node>> m_children;
    bool m_childrenSorted = true;
    bool m_running = false;
    bool m_paused = false;

    std::vector<std::unique_ptr<Action>> m_actions;
    bool m_steppingActions = false;
    bool m_actionsStoppedWhileStepping = false;
    size_t m_actionSlot = SIZE_MAX;  // index in the action manager's list
};

/// Makes a node of type T and runs its init(); null when init fails.
template <class T, class... Args>
std::shared_ptr<T> createNode(Args&&... args) {
    auto node = std::make_shared<T>();
    if (!node->init(std::forward<Args>(args)...)) return nullptr;
    return node;
}

}  // namespace engine
