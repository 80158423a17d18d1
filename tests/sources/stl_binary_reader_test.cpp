// Binary STL: the count at byte 80, 50-byte records taken over bit for bit, missing bytes as
// zeros, and the bound on counts that the file cannot hold.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sources/model_files.h"
#include "sources/reader_tuning.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

using test::Corners;
using test::CornersOf;
using test::PointAt;
using test::SameModel;
using test::Xyz;

void Append32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void AppendReal(std::string& out, float v) { Append32(out, std::bit_cast<std::uint32_t>(v)); }

// Facet i (from 1) has vertex v (0 to 2) at (100i + 10v + 1, 100i + 10v + 2, 100i + 10v + 3),
// so every coordinate tells where it came from.
Xyz VertexOf(int facet, int v) {
  const float base = static_cast<float>(100 * facet + 10 * v);
  return {base + 1, base + 2, base + 3};
}

std::string Record(int facet) {
  std::string r;
  for (float n : {-1.0f, -2.0f, -3.0f}) AppendReal(r, n);  // a normal nobody reads
  for (int v = 0; v < 3; ++v) {
    const Xyz p = VertexOf(facet, v);
    for (float c : {p.x, p.y, p.z}) AppendReal(r, c);
  }
  r += "\xff\xff";  // attribute bytes
  return r;
}

std::string BinaryStl(std::uint32_t stated, int records, const std::string& header = "") {
  std::string bytes = header;
  bytes.resize(80, '\0');
  Append32(bytes, stated);
  for (int i = 1; i <= records; ++i) bytes += Record(i);
  return bytes;
}

// Reads the bytes as binary STL (over the sample model) in the usual pieces and in pieces of
// one and of three records, which must agree.
ModelStore ReadBinary(const std::string& bytes) {
  test::TempFolder folder;
  const std::string path = folder.Write("model.stlb", bytes);
  ModelStore store = test::SampleStore();
  ReadStlBinaryFile(store, path);
  for (std::size_t per : {1u, 3u}) {
    ModelStore pieces = test::SampleStore();
    ReadStlBinaryFile(pieces, path, ReadChunking{1, per, 2, {}});
    EXPECT_TRUE(SameModel(store, pieces)) << "pieces of " << per << " records differ";
  }
  return store;
}

// Facets 1..records come whole from their records; a record cut short is left to the caller;
// every facet after that is at the origin. Triangle i always names points 3i-2 .. 3i.
void ExpectFacetsFromRecords(const ModelStore& store, int facets, int records, bool cutRecord) {
  ASSERT_EQ(store.TriangleCount(), facets);
  ASSERT_EQ(store.PointCount(), 3 * facets);
  for (int i = 1; i <= facets; ++i) {
    ASSERT_EQ(CornersOf(store, i), (Corners{3 * i - 2, 3 * i - 1, 3 * i}));
    if (cutRecord && i == records + 1) continue;
    for (int v = 0; v < 3; ++v)
      ASSERT_EQ(PointAt(store, 3 * i - 2 + v), (i <= records ? VertexOf(i, v) : Xyz{0, 0, 0}))
          << "facet " << i << " vertex " << v;
  }
}

TEST(StlBinaryReader, ReadsCountAndRecords) {
  struct Case {
    const char* name;
    std::string bytes;
    int facets, records;
  };
  const std::vector<Case> cases = {
      {"84 bytes with F = 0", BinaryStl(0, 0), 0, 0},
      {"F = 2 with two records", BinaryStl(2, 2), 2, 2},
      {"F = 3 with two records", BinaryStl(3, 2), 3, 2},
      {"F = 1 with two records: the second is not read", BinaryStl(1, 2), 1, 1},
      {"a header that begins with solid", BinaryStl(2, 2, "solid but binary"), 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFacetsFromRecords(ReadBinary(c.bytes), c.facets, c.records, false);
  }
}

TEST(StlBinaryReader, PointFourHoldsTheRealsAtOffset146) {
  const std::string bytes = BinaryStl(2, 2);
  const ModelStore store = ReadBinary(bytes);
  std::uint32_t x, y, z;
  std::memcpy(&x, bytes.data() + 146, 4);
  std::memcpy(&y, bytes.data() + 150, 4);
  std::memcpy(&z, bytes.data() + 154, 4);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store.Points[4].x), x);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store.Points[4].y), y);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store.Points[4].z), z);
}

TEST(StlBinaryReader, CoordinatesAreTakenBitForBit) {
  const std::vector<std::uint32_t> patterns = {
      0x80000000u,  // -0
      0x7fc00001u,  // a NaN with a payload
      0xff800000u,  // minus infinity
      0x00000001u,  // the smallest subnormal
      0x7f7fffffu,  // the largest real
  };
  std::string bytes = BinaryStl(1, 0);
  bytes += std::string(12, '\0');
  for (std::size_t i = 0; i < 9; ++i) Append32(bytes, patterns[i % patterns.size()]);
  bytes += "\0\0";
  const ModelStore store = ReadBinary(bytes);
  for (std::size_t i = 0; i < 9; ++i) {
    const ModelPoint& p = store.Points[1 + i / 3];
    const float c = i % 3 == 0 ? p.x : i % 3 == 1 ? p.y : p.z;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c), patterns[i % patterns.size()]) << i;
  }
}

TEST(StlBinaryReader, ShortAndDamagedFilesGiveTheirDefinedModel) {
  struct Case {
    const char* name;
    std::string bytes;
    int facets;
    int wholeRecords;
  };
  const std::string two = BinaryStl(2, 2);
  const std::vector<Case> cases = {
      {"empty file", "", 0, 0},
      {"cut inside the header", two.substr(0, 40), 0, 0},
      {"cut inside the count: its missing bytes are zero", two.substr(0, 81), 2, 0},
      {"cut right after the count", two.substr(0, 84), 2, 0},
      {"cut inside the normal of record 1", two.substr(0, 90), 2, 0},
      {"cut at the end of record 1", two.substr(0, 84 + 50), 2, 1},
      {"cut inside the third vertex of record 2", two.substr(0, 84 + 50 + 40), 2, 1},
      {"cut inside the attribute bytes of record 2", two.substr(0, 84 + 99), 2, 2},
      {"count of all ones with two records", BinaryStl(0xffffffffu, 2), 2 + 1024, 2},
      {"count 1,024 past the records held", BinaryStl(2 + 1024, 2), 2 + 1024, 2},
      {"count 1,025 past the records held", BinaryStl(2 + 1025, 2), 2 + 1024, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool cut = c.bytes.size() > 84 && (c.bytes.size() - 84) % 50 != 0;
    ExpectFacetsFromRecords(ReadBinary(c.bytes), c.facets, c.wholeRecords, cut);
  }
  // Record 2 cut six bytes into its second vertex: x arrives, y only in its two low bytes.
  const ModelStore partial = ReadBinary(two.substr(0, 84 + 50 + 24 + 6));
  EXPECT_EQ(PointAt(partial, 4), VertexOf(2, 0));
  EXPECT_EQ(partial.Points[5].x, VertexOf(2, 1).x);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(partial.Points[5].y),
            std::bit_cast<std::uint32_t>(VertexOf(2, 1).y) & 0xffffu);
  EXPECT_EQ(partial.Points[5].z, 0);
  EXPECT_EQ(PointAt(partial, 6), (Xyz{0, 0, 0}));
}

TEST(StlBinaryReader, TextFileReadAsBinaryKeepsItsCountWithinTheFile) {
  const std::string text = test::ReadBytes(test::DataFile("sources_cube12.stla"));
  const ModelStore store = ReadBinary(text);
  // Bytes 80 to 83 are text, a count of hundreds of millions; the model stops 1,024 facets
  // past the records the file could hold.
  std::uint32_t stated;
  std::memcpy(&stated, text.data() + 80, 4);
  ASSERT_GT(stated, 100'000'000u);
  const int held = static_cast<int>((text.size() - 84 + 49) / 50);
  ASSERT_EQ(store.TriangleCount(), held + 1024);
  float first;
  std::memcpy(&first, text.data() + 84 + 12, 4);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store.Points[1].x), std::bit_cast<std::uint32_t>(first));
  EXPECT_EQ(PointAt(store, static_cast<std::size_t>(3 * held + 1)), (Xyz{0, 0, 0}));
}

TEST(StlBinaryReader, CountBoundFollowsTheFileSize) {
  struct Case {
    std::uint32_t stated;
    std::uint64_t size;
    std::int64_t kept;
  };
  const std::vector<Case> cases = {
      {5, 0, 5},                      // no file size known: up to 1,024
      {2000, 0, 1024},
      {2000, 84, 1024},               // no record
      {2000, 85, 1025},               // one byte of a record counts as a record
      {2000, 84 + 50 * 900, 1924},
      {1924, 84 + 50 * 900, 1924},
      {0xffffffffu, 84 + 50ull * 1'000'000, 1'001'024},
      {0xffffffffu, std::uint64_t{1} << 40, kMaxFacetCount},  // indices stay 32-bit
  };
  for (const Case& c : cases)
    EXPECT_EQ(BoundedBinaryFacetCount(c.stated, c.size), c.kept) << c.stated << " in " << c.size;
}

TEST(StlBinaryReader, UnopenableFilesGiveAnEmptyModel) {
  test::TempFolder folder;
  for (const std::string& path : {folder.File("missing.stlb"), folder.Path().string()}) {
    ModelStore store = test::SampleStore();
    ReadStlBinaryFile(store, path);
    EXPECT_EQ(store.PointCount(), 0) << path;
    EXPECT_EQ(store.TriangleCount(), 0) << path;
  }
}

}  // namespace
}  // namespace veltra
