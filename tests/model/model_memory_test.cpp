// The memory check before a build: the system's figures read from their texts, the cost of a
// model, and the question whether it fits, with what the replaced model gives back.
#include "model/model_memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "model/model_build.h"

namespace veltra {
namespace {

TEST(ModelMemory, ReadsTheSystemsFiguresFromTheirText) {
  struct Case {
    std::string text;
    std::optional<std::uint64_t> available;
  };
  const std::vector<Case> cases = {
      {"MemTotal:       24680656 kB\nMemFree:  1 kB\nMemAvailable:   23171644 kB\nBuffers: 5 kB\n",
       std::uint64_t{23171644} * 1024},
      {"MemAvailable:0 kB", 0},
      {"MemTotal: 100 kB\n", std::nullopt},
      {"MemAvailable: lots\n", std::nullopt},
      {"  MemAvailable: 5 kB\n", std::nullopt},  // only at the start of a line
      {"MemAvailable: 99999999999999999999 kB\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(MemAvailableOf(c.text), c.available) << c.text;
  const std::string status = "Name:\tm\nVmPeak:\t  200 kB\nVmSize:\t  123 kB\nVmData:\t\t7 kB\n";
  EXPECT_EQ(StatusBytesOf(status, "VmSize:"), std::uint64_t{123} * 1024);
  EXPECT_EQ(StatusBytesOf(status, "VmData:"), std::uint64_t{7} * 1024);
  EXPECT_EQ(StatusBytesOf(status, "VmSwap:"), std::nullopt);
}

TEST(ModelMemory, AModelCostsItsArraysListingAndFrameBuffers) {
  // The arrays alone: two 40-byte points and a 28-byte triangle per facet, for a start.
  const std::uint64_t facet = ModelMemoryBytes(3000000, 1000000) - ModelMemoryBytes(2999997, 999999);
  EXPECT_GE(facet, 3 * 80u + 28u);
  EXPECT_EQ(ModelMemoryBytes(-1, -1), ModelMemoryBytes(0, 0));
  EXPECT_LT(ModelMemoryBytes(0, 0), 1024u);
  EXPECT_LT(ModelMemoryBytes(10, 10), ModelMemoryBytes(11, 10));
  EXPECT_LT(ModelMemoryBytes(10, 10), ModelMemoryBytes(10, 11));
  // The largest counts a store can hold do not overflow.
  EXPECT_GT(ModelMemoryBytes(INT32_MAX, INT32_MAX), std::uint64_t{INT32_MAX} * 2 * (80 + 28));
}

TEST(ModelMemory, FitsWhenTheNeedIsWithinWhatIsLeftAndWhatTheOldModelGivesBack) {
  ModelStore empty;
  const std::uint64_t need = ModelMemoryBytes(3000, 1000);
  EXPECT_TRUE(CheckModelMemory(empty, 3000, 1000, 0, need).fits);
  EXPECT_FALSE(CheckModelMemory(empty, 3000, 1000, 0, need - 1).fits);
  EXPECT_FALSE(CheckModelMemory(empty, 3000, 1000, 1, need).fits);  // the file held beside it
  const MemoryCheck refused = CheckModelMemory(empty, 3000, 1000, 100, need - 1);
  EXPECT_EQ(refused.needed, need + 100);
  EXPECT_EQ(refused.available, need - 1);
  // A model of the same size is replaced array by array: its memory counts as available.
  ModelStore previous;
  BeginModel(previous, 3000, 1000);
  FinishModel(previous);
  EXPECT_EQ(ModelArrayBytes(previous), 3001u * 40 + 1001u * 28);
  PrepareDrawPoints(previous);  // as points mode leaves it
  const std::uint64_t arrays = ModelArrayBytes(previous);
  EXPECT_EQ(arrays, 3001u * 80 + 1001u * 28);
  EXPECT_TRUE(CheckModelMemory(previous, 3000, 1000, 0, need - arrays).fits);
  EXPECT_FALSE(CheckModelMemory(previous, 3000, 1000, 0, need - arrays - 1).fits);
  EXPECT_FALSE(CheckModelMemory(empty, INT32_MAX, INT32_MAX, UINT64_MAX, UINT64_MAX - 1).fits);  // no wrap-around
}

std::uint64_t VmSize() {
  std::ifstream in("/proc/self/status");
  const std::string status((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return StatusBytesOf(status, "VmSize:").value_or(0);
}

// Under an address-space limit, what is left is at most the limit less what is in use.
TEST(ModelMemory, AvailableMemoryKeepsToTheAddressSpaceLimit) {
  const std::uint64_t unlimited = AvailableMemoryBytes();
  EXPECT_GT(unlimited, 0u);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::uint64_t budget = std::uint64_t{64} << 20;
    const rlimit limit{VmSize() + budget, VmSize() + budget};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
    const std::uint64_t left = AvailableMemoryBytes();
    _exit(left <= budget && left + (std::uint64_t{16} << 20) >= budget ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace veltra
