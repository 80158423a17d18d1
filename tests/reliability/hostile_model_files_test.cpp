// Model files that state more than they hold, or hold one endless line: each gives a defined
// model, and the memory a load takes stays within a small multiple of the file's size.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <ostream>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "address_space_limit.h"
#include "allocation_meter.h"
#include "hostile_files.h"
#include "model/model_build.h"
#include "model/model_memory.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"
#include "sources/builtin_models.h"
#include "sources/model_files.h"
#include "sources/reader_tuning.h"

namespace veltra {
namespace {

using test::HostileFiles;
using test::kFixedAllowance;
using test::kMiB;
using test::SparseBinaryStl;
using test::UnderAddressSpaceLimit;

std::string Le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int k = 0; k < 4; ++k) s[static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xff);
  return s;
}

std::string Real(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return Le32(bits);
}

// One 50-byte facet record: a zero normal, the three vertices, no attribute bytes.
std::string Facet(float a, float b, float c) {
  std::string r = Real(0) + Real(0) + Real(0);
  for (float v : {a, b, c}) r += Real(v) + Real(v + 1) + Real(v + 2);
  return r + std::string(2, '\0');
}

std::string BinaryStl(std::uint32_t stated, int records) {
  std::string s = std::string(80, ' ') + Le32(stated);
  for (int i = 0; i < records; ++i) s += Facet(static_cast<float>(10 * i), 1, 2);
  return s;
}

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

constexpr std::int64_t kSlack = kCountSlack;

struct ModelFileCase {
  const char* name;
  const char* file;  // its extension picks the reader
  std::function<std::string()> make;  // empty for the 100 MB files below
  std::int64_t points;
  std::int64_t triangles;
  // Peak bytes held during the load, as a multiple of the file's size (plus the allowance).
  std::size_t factor;
};

// Each 8-byte "endfacet" is a facet: three 40-byte points twice over, a 28-byte triangle and
// four lines of listing, about 40 bytes of model per byte of file. That is the format's own
// ratio; no reading of it can keep less.
constexpr std::size_t kDenseFacetFactor = 48;
// The same for ".stl" text, where the 6-byte word "facet " is a facet.
constexpr std::size_t kDenseWordFactor = 64;
const std::string kByteOrderMark = "\xEF\xBB\xBF";

const ModelFileCase kModelFileCases[] = {
    {"tov claiming 10^9 points and triangles", "points.tov",
     [] { return std::string("zq3DModel\r\n1000000000 1000000000\r\n1 1 2 3\r\n"); },
     1 + kSlack, 0, 4},
    {"tov claiming 10^9 triangles over three points", "triangles.tov",
     [] { return std::string("zq3DModel\r\n3 1000000000\r\n1 0 0 0\r\n2 1 0 0\r\n3 0 1 0\r\n1 1 2 3\r\n"); },
     3, 1 + kSlack, 4},
    {"tov with counts beyond every whole number", "infinite.tov",
     [] { return std::string("zq3DModel\r\n1e400 -1e400\r\n"); }, kSlack, -1, 4},
    {"tov with negative counts", "negative.tov",
     [] { return std::string("zq3DModel\r\n-5 -7\r\n1 1 1 1\r\n"); }, -1, -1, 4},
    {"tov claiming 10^9 points whose last line has no end", "counts-open-end.tov",
     [] { return std::string("zq3DModel\r\n1000000000 1000000000\r\n1 1 2 3"); }, 1 + kSlack, 0, 4},
    {"tov after a byte-order mark", "mark.tov",
     [] { return kByteOrderMark + "zq3DModel\r\n3 1\r\n1 0 0 0\r\n2 1 0 0\r\n3 0 1 0\r\n1 1 2 3\r\n"; }, 3, 1, 4},
    {"tov without a line end", "no-line-end.tov",
     [] { return std::string("zq3DModel 3 1"); }, 0, 0, 4},
    {"binary stl claiming 4 billion facets in its 84 bytes", "header-only.stlb",
     [] { return BinaryStl(0xFFFFFFFFu, 0); }, 3 * kSlack, kSlack, 4},
    {"binary stl claiming 4 billion facets over two records", "two-records.stlb",
     [] { return BinaryStl(0xFFFFFFFFu, 2); }, 3 * (2 + kSlack), 2 + kSlack, 4},
    {"binary stl shorter than its header", "stub.stlb", [] { return std::string(10, 'x'); }, 0,
     0, 4},
    {"text stl without a line end", "no-line-end.stla",
     [] { return std::string("solid a endfacet"); }, 3, 1, 4},
    {"text stl of one megabyte of endfacet", "dense.stla",
     [] { return std::string("solid ").append(Repeat("endfacet", 131072)); }, 3 * 131072, 131072, kDenseFacetFactor},
    {"text stl after a byte-order mark", "mark.stla",
     [] { return kByteOrderMark + "solid\nfacet\nouter loop\nvertex 1 2 3\nvertex 4 5 6\nvertex 7 8 9\nendloop\nendfacet\n"; },
     3, 1, 4},
    {"stl text of one megabyte of facet words", "dense.stl",
     [] { return std::string("solid\n").append(Repeat("facet ", 174762)); }, 3 * 174762, 174762, kDenseWordFactor},
    // All of it is the solid's name: no facet, no model.
    {"stl text on one line of a megabyte", "one-line.stl",
     [] { return std::string("solid ").append(Repeat("facet ", 174762)); }, -1, -1, 4},
    {"stl binary by its size", "exact.stl", [] { return BinaryStl(2, 2); }, 6, 2, 4},
    {"stl whose count is one record more than it holds: a damaged binary, its records read", "one-short.stl",
     [] { return BinaryStl(3, 2); }, 6, 2, 4},
};

void PrintTo(const ModelFileCase& c, std::ostream* os) { *os << c.name; }

class HostileModelFile : public testing::TestWithParam<ModelFileCase> {};

TEST_P(HostileModelFile, GivesItsModelWithinBoundedMemory) {
  const ModelFileCase& c = GetParam();
  const std::string path = HostileFiles::Get().Write(c.file, c.make());
  const std::size_t size = HostileFiles::Get().SizeOf(c.file);
  ModelStore store;
  const std::size_t peak = test::PeakDuring([&] { LoadModelFile(store, path); });
  EXPECT_EQ(store.PointCount(), c.points);
  EXPECT_EQ(store.TriangleCount(), c.triangles);
  EXPECT_LE(peak, c.factor * size + kFixedAllowance) << "file of " << size << " bytes";
  // Whatever the triangles name, a frame reads only points of the model.
  ScaleToFit(store, 64, 48);
  RasterSurface surface(64, 48);
  ViewState view = StartViewState();
  FrameMemory memory;
  RunShortPipeline(store, view, surface, memory);
  EXPECT_GE(surface.showCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileModelFile, testing::ValuesIn(kModelFileCases),
                         [](const testing::TestParamInfo<ModelFileCase>& p) { return test::CaseName(p.param.file); });

TEST(HostileModelFile, ClaimedRecordsBeyondTheFileAreZeroAndTheHeldOnesRead) {
  const std::string path = HostileFiles::Get().Write("two-records.stlb", BinaryStl(0xFFFFFFFFu, 2));
  ModelStore store;
  LoadModelFile(store, path);
  ASSERT_EQ(store.PointCount(), 3 * (2 + kSlack));
  EXPECT_EQ(store.Points[4].x, 10.0f);  // facet 2, vertex 1
  EXPECT_EQ(store.Points[6].z, 4.0f);   // facet 2, vertex 3: (2, 3, 4)
  for (std::size_t i = 7; i < store.Points.size(); ++i)
    ASSERT_TRUE(store.Points[i].x == 0 && store.Points[i].y == 0 && store.Points[i].z == 0) << i;
}

TEST(HostileModelFile, TovWithoutLineEndOnItsLastLineReadsThatLine) {
  const std::string path =
      HostileFiles::Get().Write("open-last.tov", "zq3DModel\r\n1 1\r\n1 4 5 6\r\n1 1 1 1");
  ModelStore store;
  LoadModelFile(store, path);
  ASSERT_EQ(store.PointCount(), 1);
  ASSERT_EQ(store.TriangleCount(), 1);
  EXPECT_EQ(store.Points[1].z, 6.0f);
  EXPECT_EQ(store.Triangles[1].vertex3, 1);
}

// One line of 100 MB: the reader holds the file once, finds no second line and builds an
// empty model (the text STL counts no facet, the TOV reads no counts).
struct LongLineCase {
  const char* file;
  const char* head;
  char filler;
  std::int64_t points;
};
const LongLineCase kLongLineCases[] = {
    {"long-line.stla", "solid ", '7', 0},
    {"long-line.tov", "zq3DModel", ' ', 0},
    {"long-counts.tov", "zq3DModel\r\n", '9', kSlack},  // a count of 10^(10^8) points
};

TEST(HostileModelFile, HundredMegabyteSingleLineGivesAnEmptyModel) {
  for (const LongLineCase& c : kLongLineCases) {
    SCOPED_TRACE(c.file);
    const std::string path = HostileFiles::Get().WriteHundredMegabytes(c.file, c.head, c.filler);
    ModelStore store;
    BeginModel(store, 1, 1);
    FinishModel(store);
    const std::size_t peak = test::PeakDuring([&] { LoadModelFile(store, path); });
    EXPECT_EQ(store.PointCount(), c.points);
    EXPECT_LE(store.TriangleCount(), 0);
    EXPECT_LE(peak, 2 * test::kHundredMegabytes + kFixedAllowance);
  }
}

// 0 when the file is refused as too large, with a message naming it, its facet count and
// the memory it needs, and the cube stays; another number says what went wrong.
int RefusedKeepingTheCube(const std::string& path, const std::string& messageStart) {
  ModelStore store;
  CreateCube(store);
  const LoadOutcome outcome = LoadModelFile(store, path);
  if (outcome.result != LoadResult::TooLarge) return 10 + static_cast<int>(outcome.result);
  const std::string message = DescribeLoadOutcome(path, outcome);
  if (message.rfind(messageStart, 0) != 0 || message.find(" MiB of memory, ") == std::string::npos) return 20;
  if (outcome.bytesNeeded <= outcome.bytesAvailable) return 21;
  return store.PointCount() == 8 && store.TriangleCount() == 12 ? 0 : 22;
}

// A genuine binary file of 2,000,000 facets (100 MB, sparse) needs over a gigabyte as a
// model; under an address-space limit of a few hundred megabytes more than the program uses
// it is refused before any of that memory is asked for, and the model before stays. A small
// file still loads under the same limit.
TEST(HostileModelFile, AModelBeyondTheAddressSpaceLimitIsRefusedAndTheModelStays) {
  const std::string path = SparseBinaryStl("sparse.stlb", 2000000);
  if (path.empty()) GTEST_SKIP() << "no sparse file of 100 MB can be made here";
  const std::string small = HostileFiles::Get().Write("small.stlb", BinaryStl(1000, 1000));
  const std::string asStl = (HostileFiles::Get().Folder() / "sparse.stl").string();
  std::filesystem::remove(asStl);
  std::filesystem::create_hard_link(path, asStl);
  const int status = UnderAddressSpaceLimit(384 * kMiB, [&] {
    if (const int r = RefusedKeepingTheCube(path, "sparse.stlb: 2,000,000 facets need "); r != 0) return r;
    if (const int r = RefusedKeepingTheCube(asStl, "sparse.stl: 2,000,000 facets need "); r != 0) return 30 + r;
    ModelStore store;
    return LoadModelFile(store, small).result == LoadResult::ReadWhole && store.TriangleCount() == 1000 ? 0 : 60;
  });
  EXPECT_EQ(status, 0) << "98: the load ran out of memory instead of refusing the file";
}

// The text readers count what the file holds before they build, and ask the same question.
TEST(HostileModelFile, TextModelsBeyondTheAddressSpaceLimitAreRefusedToo) {
  struct Case {
    const char* file;
    std::string bytes;
    const char* messageStart;
  };
  const std::vector<Case> cases = {
      {"many.stla", std::string("solid ").append(Repeat("endfacet", 600000)), "many.stla: 600,000 facets need "},
      {"many.stl", std::string("solid\n").append(Repeat("facet ", 600000)), "many.stl: 600,000 facets need "},
      {"many.tov", std::string("zq3DModel\r\n5000000 0\r\n").append(Repeat("1\n", 5000000)),
       "many.tov: 5,000,000 points and 0 triangles need "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = HostileFiles::Get().Write(c.file, c.bytes);
    EXPECT_EQ(UnderAddressSpaceLimit(192 * kMiB, [&] { return RefusedKeepingTheCube(path, c.messageStart); }), 0);
  }
  // A text file whose bytes alone do not fit (a gigabyte, sparse) is not read at all.
  for (const char* name : {"hole.stla", "hole.stl", "hole.tov"}) {
    SCOPED_TRACE(name);
    const std::string path = HostileFiles::Get().Write(name, "solid\n");
    std::error_code ec;
    std::filesystem::resize_file(path, std::uint64_t{1} << 30, ec);
    if (ec) GTEST_SKIP() << "no sparse file of 1 GB can be made here";
    const std::string start = std::string(name) + ": reading the file needs 1,025 MiB of memory, ";
    EXPECT_EQ(UnderAddressSpaceLimit(192 * kMiB, [&] { return RefusedKeepingTheCube(path, start); }), 0);
  }
}

// The memory check is only as good as its figure for a model: a file of 400,000 facets, loaded
// and drawn in each display mode with sorting and culling, takes within 1.25 times what
// ModelMemoryBytes counts for that mode, frame memory included: a figure too low lets models
// in that do not fit, one too high refuses models that fit. (scripts/memory_peaks.sh holds the
// same figure against the real program's resident memory for every kind of model.)
TEST(HostileModelFile, AModelTakesWhatTheCheckCountsOnInEveryDisplayMode) {
  constexpr int kFacets = 400000;
  const std::string path = HostileFiles::Get().Write("measured.stlb", BinaryStl(kFacets, kFacets));
  for (const std::int32_t mode : {1, 2, 3}) {
    SCOPED_TRACE("display mode " + std::to_string(mode));
    ModelStore store;
    RasterSurface surface(800, 600);
    ViewState view = StartViewState();
    view.DepthSort = 1;
    view.BackFace = 1;
    view.Gradient = 1;
    view.DisplayType = mode;
    FrameMemory memory;
    const std::size_t peak = test::PeakDuring([&] {
      ASSERT_EQ(LoadModelFile(store, path).result, LoadResult::ReadWhole);
      ScaleToFit(store, 800, 600);
      RunShortPipeline(store, view, surface, memory);
      const float angle = 0.1f;
      RunPipeline(store, view, surface, angle, memory);
    });
    DrawingPlan plan;
    plan.displayType = mode;
    const std::uint64_t counted = ModelMemoryBytes(3 * kFacets, kFacets, 0, plan);
    EXPECT_LE(4 * std::uint64_t{peak}, 5 * counted) << "a model takes more than the check counts on";
    EXPECT_LE(4 * counted, 5 * std::uint64_t{peak}) << "the check counts on far more than a model takes";
  }
}

// A count no machine holds: refused with no limit set at all, in this process.
TEST(HostileModelFile, ABinaryFileOfSevenHundredMillionFacetsIsRefused) {
  const std::string path = SparseBinaryStl("huge.stlb", 700000000);
  if (path.empty()) GTEST_SKIP() << "no sparse file of 35 GB can be made here";
  EXPECT_EQ(RefusedKeepingTheCube(path, "huge.stlb: 700,000,000 facets need "), 0);
}

}  // namespace
}  // namespace veltra
