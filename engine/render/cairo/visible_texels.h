#pragma once
// What of a picture is visible: its non-zero texels, found once when the picture is
// decoded. Drawing uses it to skip the picture's fully transparent parts, which
// normal and additive blending would leave unchanged anyway.
#include <cstdint>
#include <vector>

namespace engine {

struct Texture;

/// Texels x0..x1-1 of rows y0..y1-1 hold every visible texel, and so does the outline the
/// box is cut down to along each direction (ax, ay) of kCutAlong: every visible texel (x, y)
/// has ax * x + ay * y <= cut[i]. The first four directions are the corner diagonals; with
/// the eight steeper and flatter ones between them and the box's sides the outline is a
/// 16-gon, which hugs a round picture's clear corners closely along the sides too.
struct TexelBox {
    static constexpr int kNoCut = 1 << 29;
    static constexpr int kCuts = 12;
    static constexpr int kCutAlong[kCuts][2] = {{1, 1},   {1, -1},  {-1, 1},  {-1, -1}, {1, 2},   {2, 1},
                                                {1, -2},  {2, -1},  {-1, 2},  {-2, 1},  {-1, -2}, {-2, -1}};
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int cut[kCuts] = {kNoCut, kNoCut, kNoCut, kNoCut, kNoCut, kNoCut,
                      kNoCut, kNoCut, kNoCut, kNoCut, kNoCut, kNoCut};
    bool empty() const { return x0 >= x1 || y0 >= y1; }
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

/// The smallest box holding every non-zero pixel of the picture, with its cuts (empty when
/// there is none).
TexelBox visibleBox(const Texture& texture);

/// The texels a quad samples (minX..maxX, minY..maxY, edge texels repeating beyond them),
/// how far past them its samples reach, in texels along x and along y, and whether its rows
/// run across the picture's texel rows (turned) or along them.
struct SampledTexels {
    int minX, maxX, minY, maxY;
    double reachX, reachY;
    bool turned = true;
};

/// For each direction (ax, ay) of TexelBox::kCutAlong: a bound W such that a bilinear sample
/// at (x, y), with ax * x + ay * y > W, reads only clear texels, although samples beyond the
/// sampled texels repeat the edge ones (which `runs`, when known, tells apart). Samples may be
/// off by `slack` texels along each axis. TexelBox::kNoCut where no sample of the quad can be
/// cut, or where the other cuts already leave none beyond W. An upright quad is cut only
/// along the diagonals, and only where its corners are clear well past its edge lines.
void clearBeyondCuts(const TexelBox& box, const RowRuns* runs, const SampledTexels& sampled, double slack,
                     double (&bounds)[TexelBox::kCuts]);

}  // namespace engine
