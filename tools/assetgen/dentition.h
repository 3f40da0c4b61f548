#pragma once
// The teeth of the close-up face: two rows along the inside of the lips, in design
// coordinates. The row is spaced so that the teeth patient 2 loses (and gets back) are whole
// teeth of it, and every dirt spot, stone and stain of the scenes lies on a tooth.
#include <vector>

namespace assetgen {

struct Tooth {
    double x, y;      // centre
    double angle;     // radians; the tooth's long axis points away from the mouth's centre
    double width, height;
    bool upper;
};

const std::vector<Tooth>& dentition();
/// The tooth whose centre is nearest to (x, y).
const Tooth& toothNear(double x, double y);

}  // namespace assetgen
