// Every reader with a progress: the very model it reads without one, its pieces counted, and a
// stop asked before it begins ending the read with Cancelled: the model before stays when the
// stop came before the build (the text readers read the whole file first), else the store holds
// an empty one.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "model/build_progress.h"
#include "sources/model_files.h"
#include "sources/reader_tuning.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

using Reader = LoadOutcome (*)(ModelStore&, const std::string&, const ReadChunking&);

std::string TextFacets(int count) {
  std::string text = "solid many\n";
  for (int i = 0; i < count; ++i) {
    const std::string v = std::to_string(i);
    text += "facet normal 0 0 1\n outer loop\n  vertex " + v + " 0 0\n  vertex 0 " + v +
            " 0\n  vertex 0 0 1\n endloop\nendfacet\n";
  }
  return text + "endsolid many\n";
}

std::string BinaryFacets(std::uint32_t count) {
  std::string bytes(84 + std::size_t{50} * count, '\0');
  std::memcpy(&bytes[80], &count, 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    const float xyz[9] = {static_cast<float>(i), 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(&bytes[84 + std::size_t{50} * i + 12], xyz, sizeof xyz);
  }
  return bytes;
}

// Points past 65,536, the lines between two looks of the TOV reader.
std::string TovPoints(int count) {
  std::string text = "zq3DModel\n" + std::to_string(count) + " 1\n";
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + " " + std::to_string(i % 97) + " 1 2\n";
  return text + "1 1 2 3\n";
}

// Vertices past 65,536, the items between two looks of the exchange formats' build.
std::string ObjVertices(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "v " + std::to_string(i) + " " + std::to_string(i % 97) + " 1\n";
  return text + "f 1 2 3\nf 3 2 4 5\n";
}

// The exchange formats take their progress through the dispatch.
LoadOutcome LoadWatched(ModelStore& store, const std::string& path, const ReadChunking& chunking) {
  return LoadModelFile(store, path, chunking.progress);
}

enum class Stopped { KeepsTheModel, LeavesAnEmptyOne };

struct ReaderCase {
  const char* name;  // the file's name
  std::function<std::string()> bytes;
  Reader read;
  Stopped stopped;
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

const ReaderCase kReaders[] = {
    {"many.stla", [] { return TextFacets(300); }, ReadStlTextFile, Stopped::KeepsTheModel},
    {"many.stl", [] { return TextFacets(300); }, ReadStlFile, Stopped::KeepsTheModel},
    {"many.stlb", [] { return BinaryFacets(3000); }, ReadStlBinaryFile, Stopped::LeavesAnEmptyOne},
    {"binary.stl", [] { return BinaryFacets(3000); }, ReadStlFile, Stopped::LeavesAnEmptyOne},
    {"many.tov", [] { return TovPoints(70000); }, ReadTovFile, Stopped::KeepsTheModel},
    {"many.obj", [] { return ObjVertices(70000); }, LoadWatched, Stopped::KeepsTheModel},
};

// Pieces small enough that these files cross many of them.
ReadChunking SmallPieces(BuildProgress* progress) {
  ReadChunking chunking;
  chunking.textChunkBytes = 4096;
  chunking.binaryChunkRecords = 64;
  chunking.progress = progress;
  return chunking;
}

class ReadProgress : public ::testing::TestWithParam<ReaderCase> {
 protected:
  test::TempFolder folder;
};

TEST_P(ReadProgress, CountsItsPiecesAndReadsTheSameModel) {
  const ReaderCase& c = GetParam();
  const std::string path = folder.Write(c.name, c.bytes());
  ModelStore plain;
  const LoadOutcome expected = c.read(plain, path, SmallPieces(nullptr));
  ASSERT_EQ(expected.result, LoadResult::ReadWhole);
  BuildProgress progress;
  ModelStore watched;
  EXPECT_EQ(c.read(watched, path, SmallPieces(&progress)).result, LoadResult::ReadWhole);
  EXPECT_TRUE(test::SameModel(watched, plain));
  EXPECT_GT(progress.done.load(), 1u);
  EXPECT_LE(progress.done.load(), progress.total.load());
  EXPECT_GE(ShareDone(progress), 0.5);
}

TEST_P(ReadProgress, AskedToStopEndsCancelled) {
  const ReaderCase& c = GetParam();
  const std::string path = folder.Write(c.name, c.bytes());
  BuildProgress progress;
  progress.stop = true;
  ModelStore store = test::SampleStore();
  const LoadOutcome outcome = c.read(store, path, SmallPieces(&progress));
  EXPECT_EQ(outcome.result, LoadResult::Cancelled);
  if (c.stopped == Stopped::KeepsTheModel) {
    EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
  } else {
    EXPECT_EQ(store.PointCount(), 0);
    EXPECT_EQ(store.TriangleCount(), 0);
  }
  EXPECT_EQ(DescribeLoadOutcome(path, outcome), std::string(c.name) + ": loading cancelled");
}
INSTANTIATE_TEST_SUITE_P(Readers, ReadProgress, ::testing::ValuesIn(kReaders),
                         [](const auto& row) {
                           std::string name = row.param.name;
                           for (char& ch : name)
                             if (ch == '.') ch = '_';
                           return name;
                         });

// A stop asked part-way (by a watcher once two pieces are done) ends the read between pieces,
// before its last one.
TEST(ReadProgress, StopsBetweenPiecesWhenAsked) {
  test::TempFolder folder;
  const std::string path = folder.Write("long.stlb", BinaryFacets(200000));
  BuildProgress progress;
  ReadChunking chunking = SmallPieces(&progress);
  chunking.binaryChunkRecords = 16;
  chunking.threads = 1;
  std::thread watcher([&] {
    while (progress.done.load() < 2) std::this_thread::yield();
    progress.stop = true;
  });
  ModelStore store;
  const LoadOutcome outcome = ReadStlBinaryFile(store, path, chunking);
  watcher.join();
  EXPECT_EQ(outcome.result, LoadResult::Cancelled);
  EXPECT_LT(progress.done.load(), progress.total.load());
  EXPECT_EQ(store.PointCount(), 0);
}

// A text file is looked at three times, piece by piece: its facets counted, the lines of each
// piece counted, its facets read. A stop asked in any of the three ends the read there; in the
// first the model before stays, afterwards the store holds an empty model.
TEST(ReadProgress, StopsInEachPassOfATextFile) {
  test::TempFolder folder;
  const std::string text = TextFacets(20000);
  const std::string path = folder.Write("long.stla", text);
  constexpr std::size_t kPieceBytes = 256;
  const std::uint64_t pieces = (text.size() + kPieceBytes - 1) / kPieceBytes;
  const struct {
    const char* pass;
    std::uint64_t stopAfter;  // pieces done when the stop is asked
    Stopped stopped;
  } cases[] = {
      {"counting the facets", 2, Stopped::KeepsTheModel},
      {"counting the lines", pieces + 2, Stopped::LeavesAnEmptyOne},
      {"reading the facets", 2 * pieces + 2, Stopped::LeavesAnEmptyOne},
  };
  for (const auto& c : cases) {
    BuildProgress progress;
    progress.stopWhenDone = c.stopAfter;
    ReadChunking chunking = SmallPieces(&progress);
    chunking.textChunkBytes = kPieceBytes;
    chunking.threads = 1;
    ModelStore store = test::SampleStore();
    const LoadOutcome outcome = ReadStlTextFile(store, path, chunking);
    EXPECT_EQ(outcome.result, LoadResult::Cancelled) << c.pass;
    // The read ended in the pass it was stopped in, not at the next pass's first look.
    EXPECT_LT(progress.done.load(), c.stopAfter + pieces / 2) << c.pass;
    EXPECT_LT(progress.done.load(), progress.total.load()) << c.pass;
    if (c.stopped == Stopped::KeepsTheModel)
      EXPECT_TRUE(test::SameModel(store, test::SampleStore())) << c.pass;
    else
      EXPECT_EQ(store.PointCount(), 0) << c.pass;
  }
}

// The dispatch hands its progress on.
TEST(ReadProgress, LoadModelFileHandsItOn) {
  test::TempFolder folder;
  const std::string path = folder.Write("many.stlb", BinaryFacets(100000));
  BuildProgress progress;
  ModelStore store;
  EXPECT_EQ(LoadModelFile(store, path, &progress).result, LoadResult::ReadWhole);
  EXPECT_EQ(progress.done.load(), progress.total.load());
  EXPECT_GT(progress.total.load(), 1u);
}

}  // namespace
}  // namespace veltra
