// The band painter hands out every row of a run exactly once, to a thread it has, whatever
// the number of threads and rows, run after run: woken ahead or not, and woken for a run
// of a few rows, which the calling thread paints alone. Its threads' stretches of rows
// are cut where the parts' costs are shared out evenly.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/render/cairo/band_painter.h"

namespace render_test {
namespace {

TEST(BandPainterTest, EveryRowIsPaintedOnceByOneOfItsThreads) {
    struct Case {
        int threads, height;
    };
    // Rows that part and band sizes do not divide, the fewest rows that use the threads, a
    // few rows more than the threads' bands, no rows.
    const Case cases[] = {{1, 500}, {2, 65}, {3, 1024}, {4, 1025}, {4, 100}, {5, 777}, {4, 0}};
    struct Frame {
        bool wake;
        bool few;
    };
    const Frame frames[] = {{false, false}, {true, false}, {true, true}, {false, false}, {true, false}};
    for (const Case& c : cases) {
        engine::BandPainter bands(c.threads);
        for (const Frame& f : frames) {
            if (f.wake) bands.wake();
            const int height = f.few ? c.height / 20 : c.height;
            std::vector<std::atomic<int>> painted(static_cast<size_t>(height));
            std::atomic<int> strays{0};
            bands.run(height, [&](int thread, int first, int last) {
                if (thread < 0 || thread >= c.threads || first < 0 || first > last || last >= height) {
                    strays.fetch_add(1);
                    return;
                }
                for (int y = first; y <= last; ++y) painted[static_cast<size_t>(y)].fetch_add(1);
            });
            EXPECT_EQ(strays.load(), 0) << c.threads << " threads, " << height << " rows";
            for (int y = 0; y < height; ++y)
                ASSERT_EQ(painted[static_cast<size_t>(y)].load(), 1) << c.threads << " threads, " << height
                                                                     << " rows, row " << y;
        }
    }
}

TEST(BandPainterTest, StretchesAreCutWhereTheCostIsShared) {
    struct Case {
        std::vector<float> costs;
        int stretches;
        std::vector<int> firsts;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, 2, {0, 2, 5}},        // nothing measured yet: equal numbers of parts
        {{2, 2, 2, 2, 2, 2}, 3, {0, 2, 4, 6}},  // all alike
        {{9, 1, 1, 1}, 2, {0, 1, 4}},           // one costly part has a stretch to itself
        {{1, 1, 1, 1, 8}, 2, {0, 4, 5}},
        {{1, 1, 10, 1, 1}, 2, {0, 2, 5}},       // the costly part split in half goes to the later one
        {{1, 1}, 4, {0, 0, 1, 1, 2}},           // more stretches than parts: some are empty
        {{}, 3, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int> firsts;
        engine::splitByCost(c.costs, c.stretches, firsts);
        EXPECT_EQ(firsts, c.firsts) << c.costs.size() << " parts in " << c.stretches;
    }
}

}  // namespace
}  // namespace render_test
