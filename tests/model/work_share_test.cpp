// A share of a build's work counted in parts of its own measure.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "model/build_progress.h"

namespace veltra {
namespace {

TEST(WorkShare, MovesInProportionAndFinishesWhatThePartsLeft) {
  const struct {
    const char* what;
    std::uint64_t units, parts;
    std::vector<std::uint64_t> done;
    std::uint64_t before, after;  // units counted before Finish and after it
  } cases[] = {
      {"every part", 100, 7, {3, 4}, 100, 100},
      {"a part of them", 100, 7, {3}, 42, 100},
      {"more parts than said", 100, 7, {5, 5}, 100, 100},
      {"fewer units than parts", 5, 1000, std::vector<std::uint64_t>(999, 1), 4, 5},
      {"no parts to count", 40, 0, {3}, 0, 40},
      {"nothing to count", 0, 50, {50}, 0, 0},
  };
  for (const auto& c : cases) {
    BuildProgress progress;
    WorkShare share(&progress, c.units, c.parts);
    for (const std::uint64_t part : c.done) share.Done(part);
    EXPECT_EQ(progress.done.load(), c.before) << c.what;
    share.Finish();
    share.Finish();  // a second time adds nothing
    EXPECT_EQ(progress.done.load(), c.after) << c.what;
  }
  WorkShare unwatched(nullptr, 10, 10);
  unwatched.Done(10);
  unwatched.Finish();
}

// Parts done on several threads at once count each unit once.
TEST(WorkShare, CountsEachUnitOnceAcrossThreads) {
  constexpr std::uint64_t kParts = 70'000, kUnits = 12'345;
  for (const std::size_t threads : {1, 2, 3, 7}) {
    BuildProgress progress;
    WorkShare share(&progress, kUnits, kParts);
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < threads; ++t)
      pool.emplace_back([&, t] {
        for (std::uint64_t p = t; p < kParts; p += threads) share.Done(1);
      });
    for (std::thread& thread : pool) thread.join();
    EXPECT_EQ(progress.done.load(), kUnits) << threads;
  }
}

}  // namespace
}  // namespace veltra
