#pragma once
// Maps the engine's blend functions (source and destination factors, as a GPU
// would apply them to premultiplied colours) to cairo's compositing operators.
#include <cairo.h>

#include "engine/render/draw_list.h"

namespace engine {

/// The operator that gives the same picture as the blend function. Pairs with
/// no exact operator get the nearest one (see the table in the source).
cairo_operator_t cairoOperatorFor(BlendFunc blend);

/// Unbounded operators change the destination outside the drawn shape too
/// (cairo clears what the source does not cover), so they are drawn through a
/// clip to the shape, where a GPU would touch only the drawn quad.
bool isUnboundedOperator(cairo_operator_t op);

}  // namespace engine
