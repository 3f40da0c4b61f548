#pragma once
// A node tree as JSON for the trace's dump event.
#include "engine/nodes/node.h"
#include "hosts/headless/trace.h"

/// {"name","type","x","y","wx","wy","sx","sy","rot","opacity","visible","z","actions","image","children"}
/// with x, y in the parent's space and wx, wy in drawing coordinates; labels add "text".
TraceEvent dumpNode(const engine::Node& node);
