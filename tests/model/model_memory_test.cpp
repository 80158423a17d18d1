// The memory check before a build: the system's figures read from their texts, the cost of a
// model, and the question whether it fits, with what the replaced model gives back.
#include "model/model_memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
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

// The figure for a model, part by part: what a facet of an STL file (three points of its own)
// and a triangle of a shared-point model add in each display mode, and how the bytes a reader
// holds, a listing left for later and the frame buffers of the model shown change it.
TEST(ModelMemory, AModelCostsItsArraysListingAndTheFramesOfItsDisplayMode) {
  const auto plan = [](std::int32_t mode, std::int64_t shownPoints = 0, std::int64_t shownTriangles = 0) {
    DrawingPlan p;
    p.displayType = mode;
    p.shownPoints = shownPoints;
    p.shownTriangles = shownTriangles;
    return p;
  };
  // Between 1,000,000 and 9,999,999 points a triangle's listing line is 2 + 3 x 8 bytes.
  const auto added = [](std::int64_t pointsPer, const DrawingPlan& p, std::uint64_t held = 0, bool later = false) {
    return ModelMemoryBytes(1000000 * pointsPer + pointsPer, 1000001, held, p, later) -
           ModelMemoryBytes(1000000 * pointsPer, 1000000, held, p, later);
  };
  struct Case {
    const char* what;
    std::int64_t pointsPerTriangle;
    std::int32_t mode;
    std::uint64_t bytes;
  };
  const Case cases[] = {
      // arrays 40 a point + 28, listing 16 a point + 26, frames:
      {"an STL facet drawn as surfaces", 3, 3, 3 * 40 + 28 + 3 * 16 + 26 + 3 * 12 + 104},
      {"an STL facet drawn as lines", 3, 2, 3 * 40 + 28 + 3 * 16 + 26 + 3 * 12 + 127},
      {"an STL facet drawn as points", 3, 1, 3 * 40 + 28 + 3 * 16 + 26 + 3 * 92},
      {"a shared-point triangle drawn as surfaces", 1, 3, 40 + 28 + 16 + 26 + 12 + 104},
      {"a display mode that draws nothing known counts as surfaces", 1, 7, 40 + 28 + 16 + 26 + 12 + 104},
  };
  for (const Case& c : cases) EXPECT_EQ(added(c.pointsPerTriangle, plan(c.mode)), c.bytes) << c.what;

  // A text file's bytes count only where they exceed the frames that follow them.
  const std::uint64_t model = ModelMemoryBytes(3000, 1000, 0, plan(3));
  EXPECT_EQ(ModelMemoryBytes(3000, 1000, 1000, plan(3)), model);
  const std::uint64_t frames = 3000 * 12 + 1000 * 104;
  EXPECT_EQ(ModelMemoryBytes(3000, 1000, frames + 5000, plan(3)), model + 5000);
  // Left for later, the listing comes after the bytes are gone, beside the frames; a
  // shared-point model keeps its triangles' vertices (12 bytes each) for it meanwhile.
  EXPECT_EQ(ModelMemoryBytes(3000, 1000, 0, plan(3), true), model);
  EXPECT_EQ(ModelMemoryBytes(2000, 1000, 0, plan(3), true), ModelMemoryBytes(2000, 1000, 0, plan(3)) + 12 * 1000);
  const std::uint64_t listing = 3000 * 16 + 1000 * (2 + 3 * 5);
  EXPECT_EQ(ModelMemoryBytes(3000, 1000, frames + listing + 7, plan(3), true), model + 7);
  // A model no frame draws (veltra --info) takes no frame buffers.
  DrawingPlan undrawn = plan(3);
  undrawn.drawn = false;
  EXPECT_EQ(ModelMemoryBytes(3000, 1000, 0, undrawn), model - frames);
  EXPECT_EQ(ModelMemoryBytes(3000, 1000, 2 * frames, undrawn), model + frames);
  // The frames of the model shown have grown the buffers the new one's use.
  EXPECT_EQ(ModelMemoryBytes(3000, 1000, 0, plan(3, 3000, 1000)), model - frames);
  EXPECT_EQ(ModelMemoryBytes(3000, 1000, 0, plan(3, 30000, 10000)), model - frames);
  EXPECT_EQ(ModelMemoryBytes(3000, 1000, 0, plan(3, 1500, 500)), model - frames / 2);

  // Built beside a model shown, a listing left for later is made once that model's arrays and
  // listing have gone: in their memory as far as it reaches. The reading's held bytes come
  // before, while the shown model is still there, and a listing made in the build gets nothing.
  DrawingPlan replacing = plan(3, 3000, 1000);
  const std::uint64_t arrays = ModelMemoryBytes(3000, 1000, 0, undrawn) - listing;
  struct Replacement {
    const char* what;
    std::uint64_t shownBytes;
    std::uint64_t held;
    bool later;
    std::uint64_t bytes;
  };
  const Replacement replacements[] = {
      {"a shown model larger than the listing", 10 * listing, 0, true, arrays},
      {"a shown model smaller than the listing", listing - 100, 0, true, arrays + 100},
      {"a held text beyond what the listing needs", 10 * listing, 5000, true, arrays + 5000},
      {"the listing made in the build", 10 * listing, 0, false, arrays + listing},
      {"no model shown", 0, 0, true, arrays + listing},
  };
  for (const Replacement& r : replacements) {
    replacing.shownBytes = r.shownBytes;
    EXPECT_EQ(ModelMemoryBytes(3000, 1000, r.held, replacing, r.later), r.bytes) << r.what;
  }

  EXPECT_EQ(ModelMemoryBytes(-1, -1), ModelMemoryBytes(0, 0));
  EXPECT_LT(ModelMemoryBytes(0, 0), 1024u);
  // The largest counts a store can hold, and any held bytes, do not overflow.
  EXPECT_GT(ModelMemoryBytes(INT32_MAX, INT32_MAX, 0, plan(1)), std::uint64_t{INT32_MAX} * (40 + 28 + 92));
  EXPECT_EQ(ModelMemoryBytes(INT32_MAX, INT32_MAX, UINT64_MAX), UINT64_MAX);
}

// The decision, with the available figure given: a model fits exactly up to what is left and
// what the store built into gives back, as planned for by that store.
TEST(ModelMemory, FitsWhenTheNeedIsWithinWhatIsLeftAndWhatTheOldModelGivesBack) {
  ModelStore empty;
  const std::uint64_t need = ModelMemoryBytes(3000, 1000);
  EXPECT_TRUE(CheckModelMemory(empty, 3000, 1000, 0, need).fits);
  EXPECT_FALSE(CheckModelMemory(empty, 3000, 1000, 0, need - 1).fits);
  const std::uint64_t bigFile = std::uint64_t{1} << 30;  // held beyond what the frames take
  const MemoryCheck refused = CheckModelMemory(empty, 3000, 1000, bigFile, need - 1);
  EXPECT_FALSE(refused.fits);
  EXPECT_EQ(refused.needed, ModelMemoryBytes(3000, 1000, bigFile));
  EXPECT_EQ(refused.available, need - 1);
  // The store's plan decides the frames counted: points mode costs more than surfaces.
  ModelStore forPoints;
  forPoints.Frames.displayType = 1;
  EXPECT_FALSE(CheckModelMemory(forPoints, 3000, 1000, 0, need).fits);
  DrawingPlan pointsMode;
  pointsMode.displayType = 1;
  EXPECT_TRUE(CheckModelMemory(forPoints, 3000, 1000, 0, ModelMemoryBytes(3000, 1000, 0, pointsMode)).fits);
  // A store that holds a model gives its arrays back when it is built into.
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

// The plan of a build beside a shown model: its counts for the frame buffers, and what its
// arrays and listing hold (capacities: what goes back), the drawing copy of points mode aside.
TEST(ModelMemory, AReplacementIsPlannedWithWhatTheShownModelGivesBack) {
  ModelStore shown;
  BeginModel(shown, 3000, 1000);
  FinishModel(shown);
  shown.Points.Changing().reserve(3500);
  PrepareDrawPoints(shown);
  const DrawingPlan plan = PlanReplacing(shown, 2);
  EXPECT_EQ(plan.displayType, 2);
  EXPECT_EQ(plan.shownPoints, 3000);
  EXPECT_EQ(plan.shownTriangles, 1000);
  ASSERT_NE(shown.Listing, nullptr);
  EXPECT_EQ(plan.shownBytes, 3500u * 40 + 1001u * 28 + shown.Listing->capacity());
  const DrawingPlan nothingShown = PlanReplacing(ModelStore{}, 3);
  EXPECT_EQ(nothingShown.shownPoints, -1);
  EXPECT_EQ(nothingShown.shownBytes, 0u);
}

// A figure of this process's /proc status ("VmSize:", "VmRSS:") in bytes.
std::uint64_t OwnStatus(std::string_view key) {
  std::ifstream in("/proc/self/status");
  const std::string status((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return StatusBytesOf(status, key).value_or(0);
}

// Under an address-space limit, what is left is at most the limit less what is in use.
TEST(ModelMemory, AvailableMemoryKeepsToTheAddressSpaceLimit) {
  const std::uint64_t unlimited = AvailableMemoryBytes();
  EXPECT_GT(unlimited, 0u);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::uint64_t budget = std::uint64_t{64} << 20;
    const std::uint64_t size = OwnStatus("VmSize:");
    const rlimit limit{size + budget, size + budget};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
    const std::uint64_t left = AvailableMemoryBytes();
    _exit(left <= budget && left + (std::uint64_t{16} << 20) >= budget ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Pieces of a model freed all over the allocator's heap stay resident until they are given
// back; a piece still held above them keeps the heap from simply shrinking at its end.
TEST(ModelMemory, FreedPiecesGoBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' allocators keep their own memory";
#else
  constexpr std::size_t kPiece = 64 << 10, kPieces = 800;  // 50 MiB in pieces below mmap's
  std::vector<std::vector<char>> pieces;
  for (std::size_t i = 0; i < kPieces; ++i) pieces.emplace_back(kPiece, static_cast<char>(i));
  std::vector<char> above(kPiece, 1);
  pieces.clear();
  const std::uint64_t before = OwnStatus("VmRSS:");
  ReturnFreeMemory();
  const std::uint64_t after = OwnStatus("VmRSS:");
  EXPECT_GT(before, after + (std::uint64_t{32} << 20)) << before << " -> " << after;
  EXPECT_EQ(above[kPiece - 1], 1);
#endif
}

// A block of n bytes, every page written, that the compiler cannot leave out (only the tests
// without a sanitizer use it).
char* volatile lastTouched = nullptr;
[[maybe_unused]] char* TouchedBlock(std::size_t n) {
  auto* block = static_cast<char*>(std::malloc(n));
  if (block != nullptr) std::memset(block, 1, n);
  lastTouched = block;
  return block;
}

// A large block freed goes back to the system at once, however large the block freed before it
// (which would otherwise have raised the C library's threshold, so that the next block of that
// size came from its heap and stayed resident after it was freed). In a child process: the
// setting holds for the whole process.
TEST(ModelMemory, ALargeBlockFreedAfterAnotherGoesBackAtOnce) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' allocators keep their own memory";
#else
  constexpr std::size_t kBlock = 16 << 20;
  // A process of its own from the start: a forked one inherits the free chunks the tests
  // before left in the heap, which serve a large block without a mapping of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        GiveLargeBlocksBackAtOnce();
        std::free(TouchedBlock(kBlock));
        char* second = TouchedBlock(kBlock);
        const std::uint64_t before = OwnStatus("VmRSS:");
        std::free(second);
        const std::uint64_t after = OwnStatus("VmRSS:");
        std::_Exit(before > after + kBlock / 2 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace veltra
