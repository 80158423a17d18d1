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
#include <string_view>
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

// The text readers count the bytes they go over: the file's size once for the read and once
// for each share after it (every pass over the bytes, and making the model's memory ready),
// all put ahead when the file is opened, and every one done by the end, on any number of
// threads.
struct TextReaderCase {
  const char* name;
  std::function<std::string()> bytes;
  Reader read;
  std::uint64_t shares;  // the read included
};

const TextReaderCase kTextReaders[] = {
    {"long.stla", [] { return TextFacets(2000); }, ReadStlTextFile, 5},
    {"long.stl", [] { return TextFacets(2000); }, ReadStlFile, 4},
    {"long.tov", [] { return TovPoints(70000); }, ReadTovFile, 4},
};

TEST(ReadProgress, TheTextReadersCountTheBytesOfEveryPass) {
  test::TempFolder folder;
  for (const TextReaderCase& c : kTextReaders) {
    const std::string bytes = c.bytes();
    const std::string path = folder.Write(c.name, bytes);
    for (std::size_t threads : {1, 2, 3, 7}) {
      BuildProgress progress;
      ReadChunking chunking = SmallPieces(&progress);
      chunking.threads = threads;
      ModelStore store;
      EXPECT_EQ(c.read(store, path, chunking).result, LoadResult::ReadWhole) << c.name << " " << threads;
      EXPECT_EQ(progress.total.load(), c.shares * bytes.size()) << c.name << " " << threads;
      EXPECT_EQ(progress.done.load(), progress.total.load()) << c.name << " " << threads;
    }
  }
}

// A stop asked in any share of the work ends the read there: in the read or the first pass
// the model before stays, once the memory for the new one is being made ready the store holds
// an empty model. Each share is as many units as the file has bytes, so the stop is asked a
// little way into share k at k times the file's size.
TEST(ReadProgress, StopsInEachPassOfATextFile) {
  test::TempFolder folder;
  constexpr std::size_t kPieceBytes = 256;
  const struct {
    const char* name;
    Reader read;
    const char* pass;
    std::uint64_t share;  // the read is share 0
    Stopped stopped;
  } cases[] = {
      {"long.stla", ReadStlTextFile, "counting the facets", 1, Stopped::KeepsTheModel},
      {"long.stla", ReadStlTextFile, "making the memory ready", 2, Stopped::LeavesAnEmptyOne},
      {"long.stla", ReadStlTextFile, "counting the lines", 3, Stopped::LeavesAnEmptyOne},
      {"long.stla", ReadStlTextFile, "reading the facets", 4, Stopped::LeavesAnEmptyOne},
      {"long.stl", ReadStlFile, "counting the facets", 1, Stopped::KeepsTheModel},
      {"long.stl", ReadStlFile, "making the memory ready", 2, Stopped::LeavesAnEmptyOne},
      {"long.stl", ReadStlFile, "reading the facets", 3, Stopped::LeavesAnEmptyOne},
      {"long.tov", ReadTovFile, "counting the lines", 1, Stopped::KeepsTheModel},
      {"long.tov", ReadTovFile, "making the memory ready", 2, Stopped::LeavesAnEmptyOne},
      {"long.tov", ReadTovFile, "reading the records", 3, Stopped::LeavesAnEmptyOne},
  };
  for (const auto& c : cases) {
    const std::string bytes = std::string_view(c.name).ends_with(".tov") ? TovPoints(200000) : TextFacets(20000);
    const std::string path = folder.Write(c.name, bytes);
    const std::uint64_t size = bytes.size();
    BuildProgress progress;
    progress.stopWhenDone = c.share * size + 2 * kPieceBytes;
    ReadChunking chunking = SmallPieces(&progress);
    chunking.textChunkBytes = kPieceBytes;
    chunking.threads = 1;
    ModelStore store = test::SampleStore();
    const std::string what = std::string(c.name) + ", " + c.pass;
    EXPECT_EQ(c.read(store, path, chunking).result, LoadResult::Cancelled) << what;
    // The read ended in the share it was stopped in, before the next one counted anything.
    EXPECT_LE(progress.done.load(), (c.share + 1) * size) << what;
    EXPECT_LT(progress.done.load(), progress.total.load()) << what;
    if (c.stopped == Stopped::KeepsTheModel)
      EXPECT_TRUE(test::SameModel(store, test::SampleStore())) << what;
    else
      EXPECT_EQ(store.PointCount(), 0) << what;
  }
}

// A binary file's pieces are of equal length; making its memory ready before them counts as
// much as reading them, so the bar moves while it is made ready, and a stop asked there ends
// the read before any piece.
TEST(ReadProgress, ABinaryFilesMemoryCountsAsMuchAsItsRead) {
  test::TempFolder folder;
  const std::string path = folder.Write("many.stlb", BinaryFacets(3000));
  const std::uint64_t pieces = (3000 + 63) / 64;
  for (const bool stopping : {false, true}) {
    BuildProgress progress;
    if (stopping) progress.stopWhenDone = 1;
    ReadChunking chunking = SmallPieces(&progress);
    chunking.threads = 1;
    ModelStore store;
    const LoadOutcome outcome = ReadStlBinaryFile(store, path, chunking);
    EXPECT_EQ(outcome.result, stopping ? LoadResult::Cancelled : LoadResult::ReadWhole);
    EXPECT_EQ(progress.total.load(), 2 * pieces);
    EXPECT_EQ(progress.done.load(), stopping ? pieces : 2 * pieces);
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
