// A row's limits worked out with reciprocals are the columns that dividing gives, also
// where a limit lands on a whole pixel and the product rounds to the other side of it.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>

#include "engine/render/cairo/row_limits.h"

namespace {

using namespace engine::rows;

void expectSame(const Limits& a, const Limits& b) {
    EXPECT_EQ(a.xa, b.xa);
    EXPECT_EQ(a.xb, b.xb);
    EXPECT_EQ(a.fa, b.fa);
    EXPECT_EQ(a.fb, b.fb);
}

TEST(RowLimitsTest, LimitsOnAPixelBoundaryAreDividedAsBefore) {
    // A left edge -k / ax that divides to exactly n + 0.5 (or just off it) where -k times
    // the rounded 1 / ax lands on the other side: the reciprocal alone would start the row
    // one pixel early or late.
    struct Case {
        double ax, k;
    };
    const Case cases[] = {
        {0x1.0e5c575f5d94ep-2, -0x1.ee40cfba57143p+3},  // 58.5, the product just above
        {0x1.3624c75ef529dp-2, -0x1.c78604d378156p+2},  // 23.5, the product just below
        {0x1.988b98e38889dp-1, -0x1.a54ff5aaa4ce1p+3},  // just below 16.5, the product on it
        {0x1.5c974281fe633p-2, -0x1.33bd88b6c2939p+4},  // 56.5, the product just below
    };
    // Each case as where the left edge lets a row start, where the right edge lets it end (the
    // same product, mirrored) and where the left edge lets it be whole (1 - (1 + k) is -k
    // again for these k): the floor of one limit and the ceil of the others.
    struct Role {
        double leftC, rightC;  // the left and right edges' c, k the case's, far off for 1000
    };
    for (const Case& c : cases)
        for (const Role role : {Role{c.k, 1000}, Role{1000, -c.k}, Role{1 + c.k, 1000}})
            // The top and bottom far off, along the row (an upright quad), not quite (a turned
            // one) or one of each (worked out edge by edge).
            for (const auto& [top, bottom] : {std::pair{0.0, 0.0}, {1e-6, -1e-6}, {0.0, -1e-6}}) {
                const Edge edges[4] = {
                    {c.ax, 0, role.leftC}, {-c.ax, 0, role.rightC}, {top, 1, 1000}, {bottom, -1, 1000}};
                const Reciprocals r = reciprocalsOf(edges);
                ASSERT_FALSE(r.exact);
                Limits byReciprocal, byDivision;
                bool settled = true;
                limitsOf<false>(edges, r, 0.5, 97, byReciprocal, &settled);
                EXPECT_FALSE(settled) << "the product lies too near a whole pixel to trust";
                const bool some = rowLimits(edges, r, 0.5, 97, byReciprocal);
                EXPECT_EQ(some, limitsOf<true>(edges, r, 0.5, 97, byDivision, nullptr));
                expectSame(byReciprocal, byDivision);
            }
}

TEST(RowLimitsTest, TurnedQuadsGetTheColumnsThatDividingGives) {
    // Quads turned by any angle and by eighths of a turn, centred on whole and half pixels.
    std::mt19937_64 rng(3);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    const int width = 97;
    for (int q = 0; q < 3000; ++q) {
        const double angle = q % 3 == 0 ? std::atan(1.0) * static_cast<double>(rng() % 8) : uniform(-3.2, 3.2);
        const double cs = std::cos(angle), sn = std::sin(angle), w = uniform(1, 60), h = uniform(1, 60);
        const double x = std::round(uniform(0, width) * 2) / 2, y = std::round(uniform(0, 70) * 2) / 2;
        const Edge edges[4] = {{cs, sn, -(cs * x + sn * y) + w / 2 + 0.5},
                               {-cs, -sn, cs * x + sn * y + w / 2 + 0.5},
                               {-sn, cs, sn * x - cs * y + h / 2 + 0.5},
                               {sn, -cs, -sn * x + cs * y + h / 2 + 0.5}};
        const Reciprocals r = reciprocalsOf(edges);
        for (int row = 0; row < 71; ++row) {
            Limits byReciprocal, byDivision;
            const bool some = rowLimits(edges, r, row + 0.5, width, byReciprocal);
            ASSERT_EQ(some, limitsOf<true>(edges, r, row + 0.5, width, byDivision, nullptr)) << q << " " << row;
            if (some) expectSame(byReciprocal, byDivision);
        }
    }
}

}  // namespace
