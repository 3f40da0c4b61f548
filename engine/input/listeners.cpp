/*
 * Wraps plain functions in a listener object and hands it to the dispatcher, which then shares
 * ownership and ties it to the node.
 */
#include "engine/input/listeners.h"

#include <memory>
#include <utility>

#include "engine/input/event_dispatcher.h"
#include "engine/stage/engine.h"

namespace engine {

// swallowTouches keeps its default of false and no cancel handler is set, so a cancelled touch
// calls none of these functions.
void listenForTouches(Node* node, std::function<bool(Touch&)> began, std::function<void(Touch&)> moved,
                      std::function<void(Touch&)> ended) {
    auto listener = std::make_shared<TouchListener>();
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = std::move(moved);
    listener->onTouchEnded = std::move(ended);
    events().addTouchListener(std::move(listener), node);
}

void listenForKeyReleases(Node* node, std::function<void(KeyCode)> released) {
    auto listener = std::make_shared<KeyListener>();
    listener->onKeyReleased = std::move(released);
    events().addKeyListener(std::move(listener), node);
}

}  // namespace engine
