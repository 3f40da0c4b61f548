/*
 * Answers questions about a running scene by walking its node tree afresh on each call; the reader
 * keeps the scene pointer and caches no nodes. A missing node comes back as null or is left out of
 * a list, and the helpers that look nodes up by name turn that into a plain false. Geometry starts
 * from a node's box, is brought into the work layer's space when the aim asks for it, and is then
 * reduced to a centre point.
 */
#include "hosts/autoplay/scene_reader.h"

#include <cmath>
#include <functional>

#include "engine/nodes/progress_timer.h"

namespace autoplay {

namespace {

// Half the parking coordinate, compared strictly and on either axis, so a parked node that drifts
// a little still counts. The node's own position is tested, not its ancestors'.
constexpr float kParkedBeyond = 50000.0f;

engine::Node* findIn(engine::Node& node, const std::string& name) {
    if (node.getName() == name) return &node;
    for (const auto& child : node.getChildren())
        if (engine::Node* found = findIn(*child, name)) return found;
    return nullptr;
}

void forEachNode(engine::Node& node, const std::function<void(engine::Node&)>& fn) {
    fn(node);
    for (const auto& child : node.getChildren()) forEachNode(*child, fn);
}

}  // namespace

std::string indexed(const std::string& base, int index) { return base + "[" + std::to_string(index) + "]"; }

bool isParked(const engine::Node& node) {
    const engine::Vec2 p = node.getPosition();
    return std::fabs(p.x) > kParkedBeyond || std::fabs(p.y) > kParkedBeyond;
}

bool toolLeftOut(const SceneReader& scene, int n) {
    const engine::Node* icon = scene.find(indexed("panelTools", n));
    const engine::Node* tool = scene.find(indexed("movingTools", n));
    return icon && tool && !icon->isVisible() && tool->isVisible() && !isParked(*tool) &&
           tool->getNumberOfRunningActions() == 0;
}

bool treatmentInputLocked(const SceneReader& scene) {
    const engine::Node* lock = scene.find("background");
    return lock && lock->getNumberOfRunningActions() > 0;
}

bool holds(const engine::Node& node, const Condition& condition) {
    switch (condition.check) {
        case Check::OpacityAtMost: return static_cast<float>(node.getOpacity()) <= condition.value;
        case Check::OpacityIs: return static_cast<float>(node.getOpacity()) == condition.value;
        case Check::ScaleXAtMost: return node.getScaleX() <= condition.value;
        case Check::ScaleXAbove: return node.getScaleX() > condition.value;
        case Check::Idle: return node.getNumberOfRunningActions() == 0;
        case Check::Hidden: return !node.isVisible();
        case Check::Visible: return node.isVisible();
        case Check::Parked: return isParked(node);
    }
    return false;
}

// Gives the raw quantity rather than pass or fail: a fade from 255 to 200 shows up as a change
// although OpacityAtMost 0 is still false for both.
float watchedValue(const engine::Node& node, Check check) {
    switch (check) {
        case Check::OpacityAtMost:
        case Check::OpacityIs: return node.getOpacity();
        case Check::ScaleXAtMost:
        case Check::ScaleXAbove: return node.getScaleX();
        case Check::Idle: return static_cast<float>(node.getNumberOfRunningActions());
        case Check::Hidden:
        case Check::Visible: return node.isVisible() ? 1.0f : 0.0f;
        case Check::Parked: return isParked(node) ? 1.0f : 0.0f;
    }
    return 0.0f;
}

SceneReader::SceneReader(engine::Scene* scene) : m_scene(scene) {}

std::string SceneReader::sceneName() const {
    if (!m_scene) return "";
    // An unnamed scene is identified by its type name instead.
    return m_scene->getName().empty() ? std::string(m_scene->typeName()) : m_scene->getName();
}

engine::Node* SceneReader::find(const std::string& name) const {
    return m_scene && !name.empty() ? findIn(*m_scene, name) : nullptr;
}

std::vector<engine::Node*> SceneReader::findAll(const std::string& base, int count, int first) const {
    std::vector<engine::Node*> out;
    if (count == 0) {
        if (engine::Node* n = find(base)) out.push_back(n);
        return out;
    }
    // With first 1 and count 3 this looks up base[1], base[2] and base[3]. If base[2] is missing,
    // base[3] moves up to out[1], so a position in the result is not the array index.
    for (int i = first; i < first + count; ++i)
        if (engine::Node* n = find(indexed(base, i))) out.push_back(n);
    return out;
}

engine::Node* SceneReader::workLayer() const {
    if (!m_scene) return nullptr;
    for (const auto& child : m_scene->getChildren())
        if (child->getName() == m_scene->getName()) return child.get();
    return m_scene;
}

engine::Rect SceneReader::boxOf(const engine::Node& node, Aim aim) const {
    const engine::Rect box = node.getBoundingBox();
    const engine::Node* parent = node.getParent();
    // AsParent keeps the box in the parent's own coordinates, and a node without a parent has
    // nothing to convert from.
    if (aim == Aim::AsParent || !parent) return box;
    // Applied right to left: parent space to world, then world to the work layer. This path needs
    // a reader that has a scene.
    const engine::Affine toLayerSpace = workLayer()->getWorldToNodeTransform() * parent->getNodeToWorldTransform();
    return toLayerSpace.applyToRect(box);
}

engine::Vec2 SceneReader::placeOf(const engine::Node& node, Aim aim) const {
    const engine::Rect box = boxOf(node, aim);
    return {box.getMidX(), box.getMidY()};
}

engine::Vec2 SceneReader::toWorld(engine::Vec2 layerPoint) const {
    // Without a scene there is no layer to convert through, so the point passes unchanged; toLayer
    // does the same.
    return workLayer() ? workLayer()->convertToWorldSpace(layerPoint) : layerPoint;
}

engine::Vec2 SceneReader::toLayer(engine::Vec2 world) const {
    return workLayer() ? workLayer()->convertToNodeSpace(world) : world;
}

float SceneReader::progressBarsSum() const {
    float sum = 0.0f;
    if (!m_scene) return sum;
    forEachNode(*m_scene, [&](engine::Node& n) {
        if (auto* bar = dynamic_cast<engine::ProgressTimer*>(&n)) sum += bar->getPercentage();
    });
    return sum;
}

}  // namespace autoplay
