#pragma once
// The bobbing arrows that point at what a tool still has to do.
#include <functional>
#include <vector>

namespace engine {
class Sprite;
}
class TreatmentScene;

/// Hint arrow j over target j (30 plain units above it), for every target that still needs the tool.
void showArrowsOver(TreatmentScene& scene, const std::vector<engine::Sprite*>& targets,
                    const std::function<bool(const engine::Sprite*)>& needsWork);
