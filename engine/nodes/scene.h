#pragma once
// Scene: the root of what the stage shows. Its name is the screen's class name.
#include <string>
#include <vector>

#include "engine/nodes/node.h"

namespace engine {

class Scene : public Node {
public:
    Scene();
    static std::shared_ptr<Scene> create();
    const char* typeName() const override { return "Scene"; }

    /// An image the scene shows only later (a texture a callback swaps in): named with
    /// what the scene draws ahead (the draw list's `upcoming`) while it is prepared or
    /// shown, so a backend has it ready before it is first drawn.
    void keepImageReady(const std::string& image) { m_readyImages.push_back(image); }
    const std::vector<std::string>& imagesKeptReady() const { return m_readyImages; }

private:
    std::vector<std::string> m_readyImages;
};

}  // namespace engine
