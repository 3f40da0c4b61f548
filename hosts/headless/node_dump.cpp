/*
 * Builds one nested JSON object by recursion: a node's own fields come first, then the same object
 * for each child, in the order getChildren gives them.
 */
#include "hosts/headless/node_dump.h"

#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"

TraceEvent dumpNode(const engine::Node& node) {
    const engine::Vec2 pos = node.getPosition();
    const engine::Node* parent = node.getParent();
    // A position is in the parent's space, so the parent converts it; a node without a parent
    // reports wx, wy equal to x, y.
    const engine::Vec2 world = parent ? parent->convertToWorldSpace(pos) : pos;

    TraceEvent out;
    out["name"] = node.getName();
    out["type"] = node.typeName();
    out["x"] = traceNumber(pos.x);
    out["y"] = traceNumber(pos.y);
    out["wx"] = traceNumber(world.x);
    out["wy"] = traceNumber(world.y);
    out["sx"] = traceNumber(node.getScaleX());
    out["sy"] = traceNumber(node.getScaleY());
    out["rot"] = traceNumber(node.getRotation());
    out["opacity"] = node.getOpacity();
    out["visible"] = node.isVisible();
    out["z"] = node.getLocalZOrder();
    out["actions"] = node.getNumberOfRunningActions();
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    // The key is written for every node: null for a node that is no sprite and for a sprite
    // without an image name.
    out["image"] = sprite && !sprite->getImageName().empty() ? TraceEvent(sprite->getImageName()) : TraceEvent(nullptr);
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) out["text"] = label->getString();
    TraceEvent children = TraceEvent::array();
    for (const auto& child : node.getChildren()) children.push_back(dumpNode(*child));
    out["children"] = std::move(children);
    return out;
}
