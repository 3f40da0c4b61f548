#pragma once
// Layer: a full-window node. It is placed by its lower-left corner but scales
// and rotates about its anchor point, which defaults to its centre.
#include "engine/nodes/node.h"

namespace engine {

class Layer : public Node {
public:
    Layer();
    static std::shared_ptr<Layer> create();
    const char* typeName() const override { return "Layer"; }
    /// Sizes the layer to the window; screens override it to build their nodes.
    virtual bool init();
};

/// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static std::shared_ptr<LayerColor> create(Color4B color);
    static std::shared_ptr<LayerColor> create(Color4B color, float width, float height);
    const char* typeName() const override { return "LayerColor"; }

protected:
    void draw(DrawList& out, const Affine& world, uint8_t opacity) override;
};

}  // namespace engine
