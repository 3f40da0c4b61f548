/*
 * Sets up a tree root that has the window's size and pivots about its centre.
 */
#include "engine/nodes/scene.h"

#include "engine/stage/engine.h"

namespace engine {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Engine::current().director().getWinSize());
}

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

}  // namespace engine
