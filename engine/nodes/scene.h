#pragma once
// Scene: the root of what the stage shows. Its name is the screen's class name.
#include "engine/nodes/node.h"

namespace engine {

class Scene : public Node {
public:
    Scene();
    static std::shared_ptr<Scene> create();
    const char* typeName() const override { return "Scene"; }
};

}  // namespace engine
