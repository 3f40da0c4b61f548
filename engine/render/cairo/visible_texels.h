#pragma once
// What of a picture is visible: its non-zero texels, found once when the picture is
// decoded. Drawing uses it to skip the picture's fully transparent parts, which
// normal and additive blending would leave unchanged anyway.
#include <cstdint>
#include <vector>

namespace engine {

struct Texture;

/// Texels x0..x1-1 of rows y0..y1-1 hold every visible texel, and so does the octagon the
/// box's corners are cut off by: every visible texel (x, y) has sx * x + sy * y <=
/// diagonal[cornerIndex(sx, sy)] for each corner direction (sx, sy), each of +1 or -1.
/// A round picture's clear corners lie beyond the diagonals.
struct TexelBox {
    static constexpr int kNoCut = 1 << 29;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int diagonal[4] = {kNoCut, kNoCut, kNoCut, kNoCut};
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    static int cornerIndex(int sx, int sy) { return (sx > 0 ? 0 : 2) + (sy > 0 ? 0 : 1); }
};

/// Per texel row of a picture: the columns between the first and last that are not
/// fully transparent (from..to, to < from for none) and its longest fully opaque run;
/// per texel column: the first and last rows holding a texel that is not (to < from for none).
struct RowRuns {
    std::vector<int> from, to, opaqueFrom, opaqueTo;
    std::vector<int> columnFrom, columnTo;
};

/// The row's first and last pixels that are not zero (to < from for none) and its longest
/// run of fully opaque pixels (opaqueTo < opaqueFrom for none).
void scanRow(const uint32_t* row, int width, int& from, int& to, int& opaqueFrom, int& opaqueTo);

/// The runs of every row and column of a picture.
RowRuns rowRunsOf(const Texture& texture);

/// The smallest box holding every non-zero pixel of the picture, with its corner
/// diagonals (empty when there is none).
TexelBox visibleBox(const Texture& texture);

/// The texels a quad samples (minX..maxX, minY..maxY, edge texels repeating beyond them) and
/// how far past them its samples reach, in texels along x and along y.
struct SampledTexels {
    int minX, maxX, minY, maxY;
    double reachX, reachY;
};

/// For each corner direction (sx, sy), by cornerIndex: a bound W such that a bilinear sample
/// at (x, y), with sx * x + sy * y > W, reads only clear texels, although samples beyond the
/// sampled texels repeat the edge ones (which `runs`, when known, tells apart). Samples may be
/// off by `slack` texels. TexelBox::kNoCut where no sample of the quad can be cut.
void clearBeyondCorners(const TexelBox& box, const RowRuns* runs, const SampledTexels& sampled, double slack,
                        double (&bounds)[4]);

}  // namespace engine
