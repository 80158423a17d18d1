// The frame's threads: every task runs once, and a task that throws (an allocation that fails
// in a large frame) reaches the caller instead of ending the program on a helper thread.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <vector>

#include "model/parallel_chunks.h"
#include "pipeline/workers/worker_pool.h"

namespace veltra {
namespace {

TEST(WorkerPool, RunsEveryTaskOnce) {
  std::vector<std::atomic<int>> runs(257);
  RunTasks(runs.size(), [&](std::size_t k) { ++runs[k]; });
  for (std::size_t k = 0; k < runs.size(); ++k) EXPECT_EQ(runs[k].load(), 1) << k;
}

// Every task of a batch throws, so whichever thread takes one, some helper does; the batch
// still ends whole, the caller gets the exception, and the next batch runs as usual.
TEST(WorkerPool, ATaskThatThrowsReachesTheCaller) {
  if (FrameWorkers() < 2) GTEST_SKIP() << "one processor: no helper threads to throw on";
  for (int round = 0; round < 20; ++round) {
    std::atomic<int> ran{0};
    EXPECT_THROW(RunTasks(64, [&](std::size_t) {
                   ++ran;
                   throw std::bad_alloc();
                 }),
                 std::bad_alloc);
    EXPECT_EQ(ran.load(), 64);
    std::atomic<int> after{0};
    RunTasks(64, [&](std::size_t) { ++after; });
    EXPECT_EQ(after.load(), 64);
  }
}

// The builders' threads (RunChunks) pass an exception on in the same way.
TEST(ParallelChunks, AChunkThatThrowsReachesTheCaller) {
  std::atomic<int> ran{0};
  EXPECT_THROW(RunChunks(8, [&](std::size_t k) {
                 ++ran;
                 if (k != 0) throw std::bad_alloc();
               }),
               std::bad_alloc);
  EXPECT_EQ(ran.load(), 8);
}

}  // namespace
}  // namespace veltra
