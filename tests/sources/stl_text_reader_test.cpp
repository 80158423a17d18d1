// Text STL: the first-line check, the facet count over every byte, the fixed groups of seven
// lines, the vertex fields, and the states a damaged file ends in. Every file is also read
// the plain way (stl_text_reference.h) and in many small pieces, which must give the same
// model bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "sources/model_files.h"
#include "sources/reader_tuning.h"
#include "sources_test_support.h"
#include "stl_text_reference.h"

namespace veltra {
namespace {

using test::Corners;
using test::CornersOf;
using test::PointAt;
using test::SameModel;
using test::Xyz;

std::string Facet(const std::string& v1, const std::string& v2, const std::string& v3) {
  return "facet normal 0 0 1\nouter loop\n" + v1 + "\n" + v2 + "\n" + v3 + "\nendloop\nendfacet\n";
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string Cube12() { return test::ReadBytes(test::DataFile("sources_cube12.stla")); }

// Reads the bytes as a text STL file into a store that held the sample model, and checks on
// the way that the plain reading and a reading in tiny pieces agree with it (the pieces also
// on the outcome).
ModelStore ReadText(const std::string& bytes) {
  test::TempFolder folder;
  const std::string path = folder.Write("model.stla", bytes);
  ModelStore store = test::SampleStore();
  const LoadResult result = ReadStlTextFile(store, path).result;
  ModelStore plain = test::SampleStore();
  test::ReadStlTextPlainly(plain, path);
  EXPECT_TRUE(SameModel(store, plain)) << "plain reading differs";
  for (std::size_t piece : {1u, 7u, 64u}) {
    ModelStore pieces = test::SampleStore();
    EXPECT_EQ(ReadStlTextFile(pieces, path, ReadChunking{piece, 1, 2, {}}).result, result)
        << "reading in pieces of " << piece;
    EXPECT_TRUE(SameModel(store, pieces)) << "reading in pieces of " << piece << " differs";
  }
  return store;
}

bool IsSample(const ModelStore& store) { return SameModel(store, test::SampleStore()); }

TEST(StlTextReader, ReadsTheTwelveFacetCube) {
  const ModelStore store = ReadText(Cube12());
  ASSERT_EQ(store.PointCount(), 36);
  ASSERT_EQ(store.TriangleCount(), 12);
  EXPECT_EQ(CornersOf(store, 5), (Corners{13, 14, 15}));
  EXPECT_EQ(CornersOf(store, 12), (Corners{34, 35, 36}));
  // Facet 5 is the first of the face y = -50, with the vertex order of the file.
  EXPECT_EQ(PointAt(store, 13), (Xyz{-50, -50, -50}));
  EXPECT_EQ(PointAt(store, 14), (Xyz{50, -50, -50}));
  EXPECT_EQ(PointAt(store, 15), (Xyz{50, -50, 50}));
  EXPECT_EQ(store.Points[1].srcX, -50);
  EXPECT_EQ(store.Points[36].endMarker, 1);
}

TEST(StlTextReader, EveryLineEndReadsTheSame) {
  const ModelStore lf = ReadText(Cube12());
  const std::vector<std::pair<const char*, std::string>> variants = {
      {"CR LF", Replace(Cube12(), "\n", "\r\n")},
      {"CR alone", Replace(Cube12(), "\n", "\r")},
      {"no end on the last line", Cube12().substr(0, Cube12().size() - 1)},
  };
  for (const auto& [name, bytes] : variants) EXPECT_TRUE(SameModel(ReadText(bytes), lf)) << name;
}

TEST(StlTextReader, FirstLineDecidesWhetherTheFileIsRead) {
  struct Case {
    std::string firstLine;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"solid part", true},
      {"   SOLID NAME IN CAPITALS", true},
      {"solidworks export", true},
      {"solid", true},
      {"sOlId   ", true},
      {"facet normal 0 0 1", false},
      {"\tsolid after a tab", false},
      {"so lid", false},
      {"soli", false},
      {"", false},
      {"\x1asolid after the end of the text", false},
  };
  const std::string body = Facet("vertex 1 2 3", "vertex 4 5 6", "vertex 7 8 9");
  for (const Case& c : cases) {
    const ModelStore store = ReadText(c.firstLine + "\n" + body);
    if (c.accepted) {
      EXPECT_EQ(store.PointCount(), 3) << c.firstLine;
      EXPECT_EQ(PointAt(store, 3), (Xyz{7, 8, 9})) << c.firstLine;
    } else {
      EXPECT_TRUE(IsSample(store)) << c.firstLine;
    }
  }
}

TEST(StlTextReader, VertexFieldsTwoToFourAreTheCoordinates) {
  struct Case {
    std::string line;
    Xyz point;
  };
  const std::vector<Case> cases = {
      {"vertex 1.5e+01  -2 3", {15, -2, 3}},
      {"        vertex    1     2  3     ", {1, 2, 3}},
      {"vertex\t1\t2\t3", {0, 0, 0}},
      {"vertex 1\t2 3", {1, 3, 0}},
      {"vertex 1x 2y 3z", {1, 2, 3}},
      {"vertex abc 2 3", {0, 2, 3}},
      {"vertex 1.5D+01 &H10 -.5", {15, 16, -0.5f}},
      {"vertex 0.1 1e39 -1e-50", {0.1f, std::numeric_limits<float>::infinity(), -0.0f}},
      {"vertex", {0, 0, 0}},
      {"", {0, 0, 0}},
      {"1 2 3 4", {2, 3, 4}},
      {std::string(1 << 20, ' ') + "vertex 4 5 6", {4, 5, 6}},
      {"vertex 7 8 9 " + std::string(1 << 20, '9'), {7, 8, 9}},
  };
  for (const Case& c : cases) {
    const ModelStore store = ReadText("solid\n" + Facet(c.line, "v 0 0 0", "v 0 0 0"));
    ASSERT_EQ(store.PointCount(), 3);
    EXPECT_EQ(PointAt(store, 1), c.point) << c.line.substr(0, 40);
    EXPECT_EQ(std::signbit(store.Points[1].z), std::signbit(c.point.z)) << c.line.substr(0, 40);
  }
}

TEST(StlTextReader, DamagedFilesEndInTheirDefinedState) {
  struct Case {
    const char* name;
    std::string bytes;
    bool kept;
    std::int32_t facets;  // when not kept
    std::int32_t lastReadPoint;  // points after it are (0, 0, 0)
  };
  const std::string cube = Cube12();
  const std::size_t facet5 = cube.find("facet normal 0.000000e+00 -1");
  const std::size_t end5 = cube.find("endfacet", facet5);
  const std::size_t vertex5b = cube.find("vertex", cube.find("vertex", facet5) + 1);
  std::string binaryWithSolid = "solid header of a binary file";
  binaryWithSolid.resize(80, ' ');
  binaryWithSolid += std::string("\x02\0\0\0", 4) + std::string(100, '\x40');
  const std::vector<Case> cases = {
      {"empty file", "", true, 0, 0},
      {"cut inside the first line", cube.substr(0, 3), true, 0, 0},
      {"first line only", "solid cube12\n", false, 0, 0},
      {"cut after line 1", cube.substr(0, cube.find('\n') + 1), false, 0, 0},
      {"cut inside the second vertex of facet 5", cube.substr(0, vertex5b + 12), false, 4, 12},
      {"cut inside the endfacet of facet 5", cube.substr(0, end5 + 6), false, 4, 12},
      {"cut right after the endfacet of facet 5", cube.substr(0, end5 + 8), false, 5, 15},
      {"Ctrl-Z before facet 5", cube.substr(0, facet5) + "\x1a" + cube.substr(facet5), false, 12, 12},
      {"endfacet in the solid's name", "solid endfacet\n" + Facet("v 1 1 1", "v 2 2 2", "v 3 3 3"),
       false, 2, 3},
      {"binary file whose header begins with solid", binaryWithSolid, false, 0, 0},
      {"ten thousand endfacet on one line", "solid\n" + Replace(std::string(10000, '#'), "#", "endfacet"),
       false, 10000, 0},
      {"name of a megabyte", "solid " + std::string(1 << 20, 'n') + "\n" +
                                 Facet("v 1 1 1", "v 2 2 2", "v 3 3 3"), false, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ModelStore store = ReadText(c.bytes);
    if (c.kept) {
      EXPECT_TRUE(IsSample(store));
      continue;
    }
    ASSERT_EQ(store.TriangleCount(), c.facets);
    ASSERT_EQ(store.PointCount(), 3 * c.facets);
    for (std::int32_t j = 1; j <= c.facets; ++j)
      ASSERT_EQ(CornersOf(store, j), (Corners{3 * j - 2, 3 * j - 1, 3 * j}));
    if (c.lastReadPoint > 0) {
      EXPECT_NE(PointAt(store, c.lastReadPoint), (Xyz{0, 0, 0}));
    }
    for (std::int32_t i = c.lastReadPoint + 1; i <= 3 * c.facets; ++i)
      ASSERT_EQ(PointAt(store, i), (Xyz{0, 0, 0})) << "point " << i;
  }
}

TEST(StlTextReader, GroupsShiftWithALineTooManyOrTooFew) {
  // A blank line after the first outer loop moves every later line one place down: facet 1
  // reads the blank line, then its first two vertices; facet 2 starts at facet 1's third.
  std::string bytes = "solid\n" + Facet("v 1 1 1", "v 2 2 2", "v 3 3 3") +
                      Facet("v 4 4 4", "v 5 5 5", "v 6 6 6");
  bytes.replace(bytes.find("outer loop\n") + 11, 0, "\n");
  const ModelStore longer = ReadText(bytes);
  ASSERT_EQ(longer.PointCount(), 6);
  EXPECT_EQ(PointAt(longer, 1), (Xyz{0, 0, 0}));
  EXPECT_EQ(PointAt(longer, 2), (Xyz{1, 1, 1}));
  EXPECT_EQ(PointAt(longer, 3), (Xyz{2, 2, 2}));
  // Facet 1's group ends at "v 3 3 3" and "endloop", both skipped; facet 2's group starts at
  // facet 1's "endfacet", so its vertex lines are "outer loop", "v 4 4 4" and "v 5 5 5".
  EXPECT_EQ(PointAt(longer, 4), (Xyz{0, 0, 0}));
  EXPECT_EQ(PointAt(longer, 5), (Xyz{4, 4, 4}));
  EXPECT_EQ(PointAt(longer, 6), (Xyz{5, 5, 5}));

  std::string shorter = "solid\n" + Facet("v 1 1 1", "v 2 2 2", "v 3 3 3") +
                        Facet("v 4 4 4", "v 5 5 5", "v 6 6 6");
  shorter.erase(shorter.find("outer loop\n"), 11);
  const ModelStore early = ReadText(shorter);
  // Without facet 1's outer loop its vertex lines are "v 2 2 2", "v 3 3 3" and "endloop", and
  // facet 2's group starts at its own outer loop line.
  EXPECT_EQ(PointAt(early, 1), (Xyz{2, 2, 2}));
  EXPECT_EQ(PointAt(early, 2), (Xyz{3, 3, 3}));
  EXPECT_EQ(PointAt(early, 3), (Xyz{0, 0, 0}));
  EXPECT_EQ(PointAt(early, 4), (Xyz{5, 5, 5}));
  EXPECT_EQ(PointAt(early, 6), (Xyz{0, 0, 0}));
}

TEST(StlTextReader, UnreadableFilesKeepThePreviousModel) {
  test::TempFolder folder;
  const std::vector<std::string> paths = {folder.File("missing.stla"), folder.Path().string(), ""};
  for (const std::string& path : paths) {
    ModelStore store = test::SampleStore();
    ReadStlTextFile(store, path);
    EXPECT_TRUE(IsSample(store)) << path;
  }
}

// Files with the shape of an STL file but every kind of damage mixed in: line ends of all
// three kinds, blank and extra lines, tabs, case changes, stray words and Ctrl-Z.
std::string RandomStlText(std::mt19937& random) {
  static const std::vector<std::string> lines = {
      "facet normal 0 0 1", "outer loop", "endloop", "endfacet", "EndFacet", "ENDFACETS",
      "vertex 1 2 3", "  vertex  -1.5e+01   2.25  7e-3  ", "vertex\t1\t2\t3", "vertex 1e40 -0 .5",
      "", "   ", "endsolid", "vertex &HFF 1d2 x", "\x1a", "garbage endfacetendfacet"};
  static const std::vector<std::string> ends = {"\n", "\r\n", "\r", "\n\r"};
  std::uniform_int_distribution<std::size_t> line(0, lines.size() - 1), end(0, ends.size() - 1);
  std::uniform_int_distribution<int> count(0, 60);
  std::string text = random() % 8 == 0 ? "  Solid" : "solid r";
  text += ends[end(random)];
  for (int n = count(random); n > 0; --n) text += lines[line(random)] + ends[end(random)];
  return text;
}

TEST(StlTextReader, PiecesAndPlainReadingAgreeOnRandomFiles) {
  std::mt19937 random(11);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    ReadText(RandomStlText(random));
  }
}

}  // namespace
}  // namespace veltra
