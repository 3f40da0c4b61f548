#include "tools/assetgen/dentition.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace assetgen {
namespace {

struct Arc {
    double cx, cy, a, b;
    bool upper;
    double toothHeight;
};

// Upper teeth along the top of the mouth, lower teeth along the bottom (taller, reaching up
// to the stones that sit above them).
constexpr Arc kUpper{390, 512, 262, 118, true, 92};
constexpr Arc kLower{395, 524, 234, 104, false, 110};
constexpr double kLowerSpacing = 55, kHalfRange = 222;

std::pair<double, double> pointAt(const Arc& arc, double t) { return {arc.cx + arc.a * std::cos(t), arc.cy + arc.b * std::sin(t)}; }

double arcLength(const Arc& arc, double t0, double t1) {
    double length = 0;
    auto prev = pointAt(arc, t0);
    for (int i = 1; i <= 2000; ++i) {
        const auto p = pointAt(arc, t0 + (t1 - t0) * i / 2000);
        length += std::hypot(p.first - prev.first, p.second - prev.second);
        prev = p;
    }
    return length;
}

double paramOfX(const Arc& arc, double x) {
    const double c = std::clamp((x - arc.cx) / arc.a, -1.0, 1.0);
    return arc.upper ? std::acos(c) : -std::acos(c);
}

/// Teeth spaced evenly by arc length, one of them centred at the parameter `must`.
void placeRow(const Arc& arc, double must, double spacing, std::vector<Tooth>& out) {
    auto point = [&](double t) { return pointAt(arc, t); };
    const double dt = 0.0005;
    auto walk = [&](double from, double dir) {
        std::vector<double> params;
        double t = from, acc = 0;
        auto [px, py] = point(t);
        while (true) {
            t += dir * dt;
            auto [x, y] = point(t);
            acc += std::hypot(x - px, y - py);
            px = x;
            py = y;
            if (std::fabs(x - arc.cx) > kHalfRange) break;
            if (acc >= spacing) {
                params.push_back(t);
                acc = 0;
            }
        }
        return params;
    };
    std::vector<double> params = walk(must, -1);
    params.insert(params.begin(), must);
    for (double t : walk(must, 1)) params.push_back(t);
    for (double t : params) {
        auto [x, y] = point(t);
        // Normal of the ellipse at t, pointing outwards.
        const double nx = std::cos(t) / arc.a, ny = std::sin(t) / arc.b;
        out.push_back({x, y, std::atan2(ny, nx) - M_PI / 2, spacing * 1.04, arc.toothHeight, arc.upper});
    }
}

}  // namespace

const std::vector<Tooth>& dentition() {
    static const std::vector<Tooth> teeth = [] {
        std::vector<Tooth> t;
        // Patient 2's decayed teeth are whole teeth of the rows: the third (x 531) and the second
        // (x 357) three teeth apart in the upper row, the first (x 455) in the lower row.
        const double upperSpacing = arcLength(kUpper, paramOfX(kUpper, 531), paramOfX(kUpper, 357)) / 3;
        placeRow(kUpper, paramOfX(kUpper, 531), upperSpacing, t);
        placeRow(kLower, paramOfX(kLower, 455), kLowerSpacing, t);
        return t;
    }();
    return teeth;
}

const Tooth& toothNear(double x, double y) {
    const Tooth* best = &dentition().front();
    double bestD = std::numeric_limits<double>::max();
    for (const auto& t : dentition()) {
        const double d = std::hypot(t.x - x, t.y - y);
        if (d < bestD) {
            bestD = d;
            best = &t;
        }
    }
    return *best;
}

}  // namespace assetgen
