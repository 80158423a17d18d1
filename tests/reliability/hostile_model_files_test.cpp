// Model files that state more than they hold, or hold one endless line: each gives a defined
// model, and the memory a load takes stays within a small multiple of the file's size.
#include <gtest/gtest.h>

#include <ostream>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "allocation_meter.h"
#include "hostile_files.h"
#include "model/model_build.h"
#include "pipeline/pipeline.h"
#include "pipeline/raster_surface.h"
#include "sources/model_files.h"
#include "sources/reader_tuning.h"

namespace veltra {
namespace {

using test::HostileFiles;
using test::kFixedAllowance;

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

}  // namespace
}  // namespace veltra
