/*
 * Checks that a pool sized by thread count splits a loop into pieces [b, e) and runs each index
 * once, over several pool sizes, loop lengths and chunk sizes, and that a throw inside a piece
 * reaches the caller and leaves the pool usable.
 */
#include "engine/util/cworkerpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace loxa::engine {
namespace {

TEST(CWorkerPool, WorkersForWhatTheProcessMayUse) {
    const unsigned available = CWorkerPool::AvailableThreads();
    EXPECT_GE(available, 1u);
    // hardware_concurrency() may return 0 when the count is unknown, so the upper bound is at
    // least 1.
    EXPECT_LE(available, std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_EQ(CWorkerPool::WorkersFor(0), available);
    EXPECT_EQ(CWorkerPool::WorkersFor(3), 3u);
}

TEST(CWorkerPool, EveryIterationOnceOnAValidWorker) {
    for (const unsigned workers : {1u, 2u, 7u}) {
        CWorkerPool pool(workers);
        EXPECT_EQ(pool.GetNumWorkers(), workers);
        // Many short loops in a row, as a search hands them over.
        for (const std::size_t count : {0u, 1u, 5u, 64u, 1000u}) {
            for (const std::size_t chunk : {1u, 3u, 100u}) {
                // One counter per index, because a skipped index and a doubled one would cancel
                // out in a total.
                std::vector<std::atomic<int>> seen(count);
                std::atomic<bool> badWorker{false};
                pool.ParallelFor(count, chunk, [&](std::size_t b, std::size_t e, unsigned w) {
                    if (w >= workers || e - b > chunk) badWorker = true;
                    for (std::size_t i = b; i < e; ++i) ++seen[i];
                });
                EXPECT_FALSE(badWorker);
                for (std::size_t i = 0; i < count; ++i)
                    ASSERT_EQ(seen[i], 1) << workers << " workers, " << count << " iterations";
            }
        }
    }
}

TEST(CWorkerPool, AnExceptionReachesTheCaller) {
    CWorkerPool pool(4);
    // Chunks of 1 let a piece start at 37; with larger ones b might step over it.
    EXPECT_THROW(pool.ParallelFor(100, 1,
                                  [](std::size_t b, std::size_t, unsigned) {
                                      if (b == 37) throw std::runtime_error("bad");
                                  }),
                 std::runtime_error);
    // The pool still works afterwards.
    std::atomic<int> n{0};
    pool.ParallelFor(100, 7, [&](std::size_t b, std::size_t e, unsigned) { n += int(e - b); });
    EXPECT_EQ(n, 100);
}

} // namespace
} // namespace loxa::engine
