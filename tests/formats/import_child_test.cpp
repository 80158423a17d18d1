// The library's reading runs in a child process: a child that crashes, never ends, runs out of
// its memory or ends without its result gives one line that says so, and the program goes on
// with the model before, no child left behind, in a bounded time. The faults come from files
// the library itself fails on, and from a test's own hook run in the child.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "formats/child/import_child.h"
#include "sources/model_files.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

// The rules for one test; the defaults come back at its end.
class ScopedRules {
 public:
  explicit ScopedRules(ImportChildRules rules) { SetImportChildRules(std::move(rules)); }
  ~ScopedRules() { SetImportChildRules({}); }
  ScopedRules(const ScopedRules&) = delete;
  ScopedRules& operator=(const ScopedRules&) = delete;
};

// True when this process has no child at all, neither running nor ended and unreaped.
::testing::AssertionResult NoChildLeft() {
  errno = 0;
  const pid_t pid = ::waitpid(-1, nullptr, WNOHANG);
  if (pid == -1 && errno == ECHILD) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "a child is left: waitpid gave " << pid;
}

// OFF goes through the library (PLY and OBJ have readers of their own, outside the child).
constexpr const char* kTriangle = "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";

void RunAway() {
  std::vector<std::vector<char>> held;
  for (;;) held.emplace_back(std::size_t{1} << 20, 'x');
}

void Spin() {
  volatile std::uint64_t n = 0;
  for (;;) n = n + 1;
}

struct ChildCase {
  const char* name;     // the file's name
  const char* content;  // its bytes; null: the fixture of that name in tests/data
  std::function<void()> hook;
  std::optional<std::uint64_t> memory;
  std::optional<unsigned> seconds;
  const char* message;
  int mostSeconds;  // the whole reading ends within this
};

void PrintTo(const ChildCase& c, std::ostream* os) { *os << c.name; }

const ChildCase kFailures[] = {
    {"segv.off", kTriangle, [] { ::raise(SIGSEGV); }, {}, {}, "segv.off: not read as OFF: the reader failed on this file (it crashed)", 10},
    {"abort.off", kTriangle, [] { std::abort(); }, {}, {}, "abort.off: not read as OFF: the reader failed on this file (it crashed)", 10},
    {"spins.off", kTriangle, Spin, {}, 1u, "spins.off: not read as OFF: the reader failed on this file (it took longer than 1 s)", 10},
    // Waiting uses no CPU time: the time in all ends it.
    {"waits.off", kTriangle, [] { ::pause(); }, {}, 1u, "waits.off: not read as OFF: the reader failed on this file (it took longer than 1 s)", 10},
    {"runaway.off", kTriangle, RunAway, std::uint64_t{64} << 20, {},
     "runaway.off: not read as OFF: the reader failed on this file (it ran out of its memory limit of 64 MiB)", 20},
    {"silent.off", kTriangle, [] { ::_exit(0); }, {}, {}, "silent.off: not read as OFF: the reader failed on this file (its result came back damaged)", 10},
    {"threw.off", kTriangle, [] { throw 7; }, {}, {}, "threw.off: not read as OFF: the reader failed on this file (it crashed)", 10},
    // Files the library itself fails on: a segmentation fault inside its reading, and a
    // header it reads on forever (a PLY header that the GLB reader, finding no GLB header,
    // leaves to the PLY reader; named .gltf it would not get past the check of its JSON).
    // Under AddressSanitizer the child first writes its report of the crash, with a stack it
    // names, which takes seconds on a busy machine.
    {"formats_library_crash.glb", nullptr, {}, {}, {},
     "formats_library_crash.glb: not read as GLB: the reader failed on this file (it crashed)", 40},
    {"formats_library_endless.glb", nullptr, {}, {}, 1u,
     "formats_library_endless.glb: not read as GLB: the reader failed on this file (it took longer than 1 s)", 10},
};

class ChildFailures : public ::testing::TestWithParam<ChildCase> {};

TEST_P(ChildFailures, SayWhyKeepTheModelAndLeaveNoChild) {
  const ChildCase& c = GetParam();
  test::TempFolder folder;
  const std::string path = c.content != nullptr ? folder.Write(c.name, c.content) : test::DataFile(c.name);
  ImportChildRules rules;
  rules.beforeImport = c.hook;
  rules.memoryBytes = c.memory;
  rules.seconds = c.seconds;
  const ScopedRules scoped(rules);
  ModelStore store = test::SampleStore();
  const auto start = std::chrono::steady_clock::now();
  const LoadOutcome outcome = LoadModelFile(store, path);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(DescribeLoadOutcome(path, outcome), c.message);
  EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
  EXPECT_FALSE(store.YUp);
  EXPECT_TRUE(NoChildLeft());
  EXPECT_LT(took, std::chrono::seconds(c.mostSeconds));
}

INSTANTIATE_TEST_SUITE_P(Table, ChildFailures, ::testing::ValuesIn(kFailures), [](const auto& row) {
  std::string name = row.param.name;
  for (char& ch : name)
    if (ch == '.') ch = '_';
  return name;
});

// Cancel reaches a child that would never end: it is ended, the model before stays.
TEST(ImportChild, AStopEndsAChildThatNeverEnds) {
  test::TempFolder folder;
  const std::string path = folder.Write("spins.off", kTriangle);
  ImportChildRules rules;
  rules.beforeImport = Spin;
  const ScopedRules scoped(rules);
  BuildProgress progress;
  std::thread watcher([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    progress.stop = true;
  });
  ModelStore store = test::SampleStore();
  const auto start = std::chrono::steady_clock::now();
  const LoadOutcome outcome = LoadModelFile(store, path, &progress);
  const auto took = std::chrono::steady_clock::now() - start;
  watcher.join();
  EXPECT_EQ(DescribeLoadOutcome(path, outcome), "spins.off: loading cancelled");
  EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
  EXPECT_TRUE(NoChildLeft());
  EXPECT_LT(took, std::chrono::seconds(10));
}

// A hook that does nothing changes nothing: the child's model is the one the program builds.
TEST(ImportChild, AChildThatSucceedsGivesTheModel) {
  test::TempFolder folder;
  const std::string path = folder.Write("quad.off", "OFF\n4 1 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3\n");
  ImportChildRules rules;
  rules.beforeImport = [] {};
  const ScopedRules scoped(rules);
  ModelStore store = test::SampleStore();
  const LoadOutcome outcome = LoadModelFile(store, path);
  EXPECT_EQ(outcome.result, LoadResult::ReadWhole);
  ASSERT_EQ(store.PointCount(), 4);
  ASSERT_EQ(store.TriangleCount(), 2);
  EXPECT_EQ(test::PointAt(store, 3), (test::Xyz{1, 1, 0}));
  EXPECT_EQ(store.Triangles[2].vertex1, 1);
  EXPECT_EQ(store.Triangles[2].vertex3, 4);
  EXPECT_EQ(store.SourceNote, "1 quad split into 2 triangles");
  EXPECT_TRUE(store.YUp);
  EXPECT_TRUE(NoChildLeft());
}

// Several threads reading at once each fork a child of their own: every one gets its own
// file's model, whichever child ends first.
//
// Not with several threads under AddressSanitizer: its allocator (this compiler's runtime) takes
// no lock around fork, so a child forked while another reading thread allocates can wait
// forever for a lock no thread of the child holds (2 of 40 runs hung so; none of 160 without
// the sanitizer, whose allocator is glibc's, which fork leaves usable).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kReadingThreads[] = {1};
#else
constexpr int kReadingThreads[] = {1, 2, 3, 7};
#endif
TEST(ImportChild, ReadingsOnSeveralThreadsAtOnceKeepTheirOwnChildren) {
  test::TempFolder folder;
  for (const int threads : kReadingThreads) {
    std::vector<std::string> paths;
    for (int t = 0; t < threads; ++t) {
      std::string off = "OFF\n" + std::to_string(t + 3) + " " + std::to_string(t + 1) + " 0\n";
      for (int v = 0; v <= t + 2; ++v) off += std::to_string(v) + " " + std::to_string(t) + " 0\n";
      for (int v = 1; v <= t + 1; ++v) off += "3 0 " + std::to_string(v) + " " + std::to_string(v + 1) + "\n";
      paths.push_back(folder.Write("part" + std::to_string(t) + ".off", off));
    }
    std::vector<ModelStore> stores(static_cast<std::size_t>(threads));
    std::vector<LoadResult> results(static_cast<std::size_t>(threads));
    std::vector<std::thread> readers;
    for (int t = 0; t < threads; ++t)
      readers.emplace_back([&, t] {
        const auto i = static_cast<std::size_t>(t);
        results[i] = LoadModelFile(stores[i], paths[i]).result;
      });
    for (std::thread& r : readers) r.join();
    for (int t = 0; t < threads; ++t) {
      const auto i = static_cast<std::size_t>(t);
      EXPECT_EQ(results[i], LoadResult::ReadWhole) << threads << " threads, reader " << t;
      EXPECT_EQ(stores[i].TriangleCount(), t + 1) << threads << " threads, reader " << t;
      EXPECT_EQ(test::PointAt(stores[i], 2).y, static_cast<float>(t)) << threads << " threads, reader " << t;
    }
    EXPECT_TRUE(NoChildLeft()) << threads << " threads";
  }
}

}  // namespace
}  // namespace veltra
