#pragma once
// The usual way a node listens: one-at-a-time touches that it does not swallow,
// and the keys let go, bound to the node so that they end with it.
#include <functional>

#include "engine/input/touch.h"

namespace engine {

/// Binds a touch listener to the node: `began` decides whether the node claims the
/// touch; `moved` and `ended` (either may be empty) then follow that touch.
void listenForTouches(Node* node, std::function<bool(Touch&)> began, std::function<void(Touch&)> moved = {},
                      std::function<void(Touch&)> ended = {});

/// Binds a key listener to the node that hears the keys as they are let go.
void listenForKeyReleases(Node* node, std::function<void(KeyCode)> released);

}  // namespace engine
