#include "model/fresh_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace veltra {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Mapping pages ahead must never change what the memory holds: the arrays of a reused model
// and the bytes of the heap around a range are live data.
TEST(FreshMemory, PreparingLeavesEveryByteAsItWas) {
  const struct {
    const char* what;
    std::size_t size, offset, length;
  } cases[] = {
      {"a large range starting and ending inside pages", kMiB * 20, 13, kMiB * 20 - 27},
      {"a range starting on a page boundary", kMiB * 9, 4096, kMiB * 8},
      {"a range too small to prepare", 1 << 16, 5, 1000},
      {"an empty range", 64, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> bytes(c.size);
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    PrepareLargeMemory(bytes.data() + c.offset, c.length);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
      changed += bytes[i] != static_cast<unsigned char>(i * 7 + 1);
    EXPECT_EQ(changed, 0u) << c.what;
  }
  PrepareLargeMemory(nullptr, std::size_t{1} << 30);  // nothing to prepare, nothing touched
}

// A build asked to stop stops making its memory ready, and says so; one left alone does not.
TEST(FreshMemory, PreparingStopsWhenTheBuildIsToStop) {
  for (const std::size_t size : {kMiB * 40, kMiB / 2}) {
    std::vector<unsigned char> bytes(size, 5);
    BuildProgress going;
    EXPECT_TRUE(PrepareLargeMemory(bytes.data(), size, &going)) << size;
    BuildProgress stopped;
    stopped.stop = true;
    EXPECT_FALSE(PrepareLargeMemory(bytes.data(), size, &stopped)) << size;
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 5), static_cast<std::ptrdiff_t>(size));
  }
}

// The pages mapped count as they are mapped, a slice at a time, not at the end: a stop asked
// once a tenth of them is counted ends the making ready part-way.
TEST(FreshMemory, PreparingCountsTheBytesAsItMapsThem) {
  constexpr std::size_t kSize = kMiB * 256;
  const std::unique_ptr<unsigned char[]> bytes(new unsigned char[kSize]);
  for (const bool stopping : {false, true}) {
    BuildProgress progress;
    WorkShare mapped(&progress, 1000, kSize);
    if (stopping) progress.stopWhenDone = 100;
    EXPECT_EQ(PrepareLargeMemory(bytes.get(), kSize, &progress, &mapped), !stopping);
    if (stopping) {
      EXPECT_GE(progress.done.load(), 100u);
      EXPECT_LT(progress.done.load(), 1000u);
    } else {
      // All but the part of a page at either end.
      EXPECT_GE(progress.done.load(), 999u);
    }
  }
}

}  // namespace
}  // namespace veltra
