// The band painter hands out every row of a run exactly once, to a thread it has, whatever
// the number of threads and rows, run after run: woken ahead or not, and woken for a run
// of a few rows, which the calling thread paints alone.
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

}  // namespace
}  // namespace render_test
