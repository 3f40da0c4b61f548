#pragma once
// What the autoplay sees of the running scene: nodes found by their names,
// where they are, and whether they are parked, hidden or busy.
#include <string>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/nodes/node.h"
#include "engine/nodes/scene.h"
#include "hosts/autoplay/tool_plan.h"

namespace autoplay {

class SceneReader;

/// "base[i]", as the game names the members of its node arrays.
std::string indexed(const std::string& base, int index);

/// Nodes far off screen (the game parks what it does not need at 100000, 100000).
bool isParked(const engine::Node& node);

/// Tool n is out of the panel but not flying home: its icon hidden, the tool shown where the
/// last finger left it (a finger lifted while the scene's input was locked). A touch takes it again.
bool toolLeftOut(const SceneReader& scene, int n);

/// The treatment scenes lock their input by running a delay on `background`.
bool treatmentInputLocked(const SceneReader& scene);

bool holds(const engine::Node& node, const Condition& condition);
/// The value a condition watches, so that a change of it counts as progress.
float watchedValue(const engine::Node& node, Check check);

class SceneReader {
public:
    explicit SceneReader(engine::Scene* scene);
    engine::Scene* scene() const { return m_scene; }
    /// The scene's class name ("" without a scene).
    std::string sceneName() const;
    /// The first node of that name, depth first; null when there is none (or no name is given).
    engine::Node* find(const std::string& name) const;
    /// The members of an array (base[first..first+count-1]), or the one node when count is 0; missing ones left out.
    std::vector<engine::Node*> findAll(const std::string& base, int count, int first = 0) const;
    /// The layer the scene's game code works in: the child named after the scene, else the scene.
    engine::Node* workLayer() const;

    /// A node's place in the work layer's space: the centre of its box, as `aim` takes it.
    engine::Vec2 placeOf(const engine::Node& node, Aim aim) const;
    /// The box of a node in the work layer's space, as `aim` takes it.
    engine::Rect boxOf(const engine::Node& node, Aim aim) const;
    /// Work layer space to drawing coordinates (design units from the bottom left) and back.
    engine::Vec2 toWorld(engine::Vec2 layerPoint) const;
    engine::Vec2 toLayer(engine::Vec2 world) const;

    /// Sum of every progress bar's percentage in the scene: loading bars move without any touch.
    float progressBarsSum() const;

private:
    engine::Scene* m_scene;
};

}  // namespace autoplay
