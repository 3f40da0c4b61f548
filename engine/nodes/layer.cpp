/*
 * Creates layers sized to the window and coloured layers that draw themselves as a filled
 * rectangle. The colour given to LayerColor is split between the node's colour and opacity, and
 * draw joins them again.
 */
#include "engine/nodes/layer.h"

#include "engine/stage/engine.h"

namespace engine {

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

std::shared_ptr<Layer> Layer::create() {
    auto l = std::make_shared<Layer>();
    l->init();
    return l;
}

// The size is read once here, so it does not follow a later change of window size.
bool Layer::init() {
    setContentSize(Engine::current().director().getWinSize());
    return true;
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) {
    const Size win = Engine::current().director().getWinSize();
    return create(color, win.width, win.height);
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto l = std::make_shared<LayerColor>();
    l->setContentSize({width, height});
    l->setColor({color.r, color.g, color.b});
    // Alpha becomes the node's opacity; draw takes its alpha from the opacity argument instead of
    // reading this back.
    l->setOpacity(color.a);
    return l;
}

void LayerColor::draw(DrawList& out, const Affine& world, uint8_t opacity) {
    if (opacity == 0) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::FillRect;
    cmd.transform = world;
    cmd.size = getContentSize();
    cmd.source = {0, 0, cmd.size.width, cmd.size.height};
    const Color3B c = getColor();
    cmd.color = {c.r, c.g, c.b, opacity};
    // The colour bytes above are not multiplied by opacity, which is what this blend mode expects.
    cmd.blend = BlendFunc::nonPremultiplied();
    out.commands.push_back(std::move(cmd));
}

}  // namespace engine
