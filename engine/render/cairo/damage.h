#pragma once
// Where two frames can differ: the pixel boxes of the quads that appeared, went or
// changed between them, merged into a few disjoint rectangles. A frame repaints only
// those, and a window uploads only those, in place of the whole picture.
#include <vector>

#include "engine/render/cairo/quad_blitter.h"

namespace engine {

/// The pixels of a target width x height that the quad may change (empty for none).
PixelRect pixelsTouched(const Quad& quad, int width, int height);

/// Rectangles outside which the two frames' quads (each list in drawing order) make the
/// same pixels on a target width x height. They come in bands of rows, top first: the
/// rectangles of a band span the same rows, left to right, and no two bands share a row.
void changedRects(const std::vector<Quad>& before, const std::vector<Quad>& after, int width, int height,
                  std::vector<PixelRect>& out);

}  // namespace engine
