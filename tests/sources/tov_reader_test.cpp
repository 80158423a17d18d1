// TOV: the header word, the rounded counts of line 2, points and triangles from fields 2 to 4
// of blank-collapsed lines, and the states a damaged file ends in.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "sources/model_files.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

using test::Corners;
using test::CornersOf;
using test::PointAt;
using test::Xyz;

// Writes small TOV texts to disk, has ReadTovFile load them and compares the counts, points and
// corners of the resulting store with expected ones. The store holds the sample model beforehand,
// so a refused file shows as an unchanged sample and an accepted one as a replaced model. Several
// tests vary one or two lines of a fixed text through a table of cases, and SCOPED_TRACE names the
// case that failed. Points and triangles are numbered from 1.
const std::string kTriangle = "zq3DModel\r\n3 1\r\n1 0 0 0\r\n2 10 0 0\r\n3 0 10 0\r\n1 1 2 3\r\n";

// The folder and its file are gone when this returns; only the store goes back to the caller.
ModelStore ReadTov(const std::string& bytes) {
  test::TempFolder folder;
  const std::string path = folder.Write("model.tov", bytes);
  ModelStore store = test::SampleStore();
  ReadTovFile(store, path);
  return store;
}

bool IsSample(const ModelStore& store) { return test::SameModel(store, test::SampleStore()); }

void ExpectTriangleModel(const ModelStore& store) {
  // The counts are asserted first, so that a model of the wrong size ends this helper before
  // points and corners are looked up by number.
  ASSERT_EQ(store.PointCount(), 3);
  ASSERT_EQ(store.TriangleCount(), 1);
  EXPECT_EQ(PointAt(store, 1), (Xyz{0, 0, 0}));
  EXPECT_EQ(PointAt(store, 2), (Xyz{10, 0, 0}));
  EXPECT_EQ(PointAt(store, 3), (Xyz{0, 10, 0}));
  EXPECT_EQ(CornersOf(store, 1), (Corners{1, 2, 3}));
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched word
  // is not replaced again. The searched word must not be empty, since an empty one is found at any
  // position.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(TovReader, ReadsTheSixLineFile) {
  ModelStore store = test::SampleStore();
  ReadTovFile(store, test::DataFile("sources_triangle.tov"));
  ExpectTriangleModel(store);
  EXPECT_EQ(store.Points[3].srcY, 10);
  EXPECT_EQ(store.Points[3].endMarker, 1);
}

TEST(TovReader, EveryLineEndReadsTheSame) {
  const std::vector<std::pair<const char*, std::string>> variants = {
      {"LF alone", Replace(kTriangle, "\r\n", "\n")},
      {"CR alone", Replace(kTriangle, "\r\n", "\r")},
      {"no end on the last line", kTriangle.substr(0, kTriangle.size() - 2)},
      {"lines after the last triangle", kTriangle + "4 9 9 9\r\nanything\r\n"},
      {"Ctrl-Z after the last triangle", kTriangle + "\x1a" "4 9 9 9\r\n"},
  };
  for (const auto& [name, bytes] : variants) {
    SCOPED_TRACE(name);
    ExpectTriangleModel(ReadTov(bytes));
  }
}

TEST(TovReader, HeaderWordMustOpenLineOne) {
  struct Case {
    std::string line1;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"zq3DModel", true},
      {"zq3DModelAndMoreLetters", true},
      {"zq3DModel 2 1", true},
      {"ZQ3DMODEL", false},
      {"zq3dmodel", false},
      {" zq3DModel", false},
      {"zq3DMode", false},
      {"\tzq3DModel", false},
      {"", false},
      {"\x1azq3DModel", false},
  };
  const std::string rest = kTriangle.substr(kTriangle.find("\r\n") + 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    const ModelStore store = ReadTov(c.line1 + "\r\n" + rest);
    if (c.accepted) {
      ExpectTriangleModel(store);
    } else {
      EXPECT_TRUE(IsSample(store));
    }
  }
}

TEST(TovReader, CountsAreRoundedAndNegativeOnesCreateNoArray) {
  struct Case {
    std::string line2;
    std::int32_t points, triangles;  // -1: no array
  };
  // Five lines follow line 2 in every case; counts beyond them read empty lines.
  const std::vector<Case> cases = {
      {"3 1", 3, 1},
      {"2.5 1", 2, 1},
      {"3.5 0.5", 4, 0},
      {"-2.5 1", -1, 1},
      {"0 0", 0, 0},
      {"3 -1", 3, -1},
      {"-1 -1", -1, -1},
      {"   3 1", 0, 3},  // a leading blank run: field 1 is empty, field 2 is the 3
      {"3\t1", 3, 0},    // one field "3<tab>1", which reads as 3
      {"abc def", 0, 0},
      {"7 2 and more", 7, 2},
      {"&H3 &B1", 3, 1},
      {"", 0, 0},
  };
  const std::string rest = "1 0 0 0\r\n2 10 0 0\r\n3 0 10 0\r\n1 1 2 3\r\n1 3 2 1\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2);
    const ModelStore store = ReadTov("zq3DModel\r\n" + c.line2 + "\r\n" + rest);
    EXPECT_EQ(store.PointCount(), c.points);
    EXPECT_EQ(store.TriangleCount(), c.triangles);
  }
}

TEST(TovReader, PointAndTriangleLinesReadFieldsTwoToFour) {
  struct Case {
    std::string pointLine;
    Xyz point;
    std::string triangleLine;
    Corners corners;
  };
  // A leading blank run shrinks to one blank and leaves field 1 empty, so " 1 10 20 30" yields 1,
  // 10, 20. Tabs do not separate, so a tabbed line is a single field and fields 2 to 4 read as 0.
  // Corners round halves to even (1.5 and 2.5 both give 2) and stop at the limits of a 32-bit
  // integer.
  const std::vector<Case> cases = {
      {"1 10 20 30", {10, 20, 30}, "1 1 2 3", {1, 2, 3}},
      {"1    10   20     30", {10, 20, 30}, "1   3  2   1", {3, 2, 1}},
      {" 1 10 20 30", {1, 10, 20}, " 1 2 3 4", {1, 2, 3}},
      {"1\t10\t20\t30", {0, 0, 0}, "1\t1\t2\t3", {0, 0, 0}},
      {"1 5x 6y 7z", {5, 6, 7}, "1 1.5 2.5 3.5", {2, 2, 4}},
      {"p -1.5e+01 .25 1D1", {-15, 0.25f, 10}, "t 0 -5 99", {0, -5, 99}},
      {"1 a b c", {0, 0, 0}, "1 1e20 -1e20 nan", {std::numeric_limits<std::int32_t>::max(),
                                                 std::numeric_limits<std::int32_t>::min(), 0}},
      {"1", {0, 0, 0}, "1", {0, 0, 0}},
      {"1 " + std::string(1 << 20, ' ') + "4 5 6", {4, 5, 6},
       "1 7 8 " + std::string(1 << 20, '9'), {7, 8, std::numeric_limits<std::int32_t>::max()}},
  };
  for (const Case& c : cases) {
    // The last case has lines of more than a million characters, so the trace shows only the
    // beginning.
    SCOPED_TRACE(c.pointLine.substr(0, 30));
    const ModelStore store = ReadTov("zq3DModel\r\n1 1\r\n" + c.pointLine + "\r\n" + c.triangleLine + "\r\n");
    ASSERT_EQ(store.PointCount(), 1);
    ASSERT_EQ(store.TriangleCount(), 1);
    EXPECT_EQ(PointAt(store, 1), c.point);
    EXPECT_EQ(CornersOf(store, 1), c.corners);
  }
}

TEST(TovReader, ShortFilesAndWrongCountsEndInTheirDefinedState) {
  // Counts 4 and 2 with three point lines: the first triangle line becomes point 4.
  const ModelStore shifted =
      ReadTov("zq3DModel\r\n4 2\r\n1 0 0 0\r\n2 10 0 0\r\n3 0 10 0\r\n1 1 2 3\r\n2 3 2 1\r\n");
  ASSERT_EQ(shifted.PointCount(), 4);
  ASSERT_EQ(shifted.TriangleCount(), 2);
  EXPECT_EQ(PointAt(shifted, 4), (Xyz{1, 2, 3}));
  // Point 4 used up the line "1 1 2 3", so triangle 1 comes from "2 3 2 1", and its fields 2 to 4
  // are 3, 2, 1.
  EXPECT_EQ(CornersOf(shifted, 1), (Corners{3, 2, 1}));
  // No line is left for triangle 2; its missing fields read as 0.
  EXPECT_EQ(CornersOf(shifted, 2), (Corners{0, 0, 0}));

  // The file ends after point 2: point 3 is the origin and the triangle names point 0.
  const ModelStore early = ReadTov("zq3DModel\r\n3 1\r\n1 0 0 0\r\n2 10 0 0");
  ASSERT_EQ(early.PointCount(), 3);
  // The last line has no line end and still counts in full.
  EXPECT_EQ(PointAt(early, 2), (Xyz{10, 0, 0}));
  EXPECT_EQ(PointAt(early, 3), (Xyz{0, 0, 0}));
  EXPECT_EQ(CornersOf(early, 1), (Corners{0, 0, 0}));

  // Header only: no line 2 gives counts of 0, an empty model.
  const ModelStore bare = ReadTov("zq3DModel");
  EXPECT_EQ(bare.PointCount(), 0);
  EXPECT_EQ(bare.TriangleCount(), 0);
}

TEST(TovReader, HugeCountsStopShortlyAfterTheFileEnds) {
  struct Case {
    std::string line2;
    std::int32_t points, triangles;
  };
  // Eight lines follow line 2, so the counts may reach 8 + 1,024 together.
  const std::vector<Case> cases = {
      {"1000000000 1000000000", 1032, 0},
      {"5 1e30", 5, 1027},
      {"1032 0", 1032, 0},
      {"1033 0", 1032, 0},
      {"-1 1e9", -1, 1032},
      {"1e9 -1", 1032, -1},
  };
  std::string rest;
  for (int i = 1; i <= 8; ++i) rest += std::to_string(i) + " 1 2 3\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2);
    const ModelStore store = ReadTov("zq3DModel\r\n" + c.line2 + "\r\n" + rest);
    EXPECT_EQ(store.PointCount(), c.points);
    EXPECT_EQ(store.TriangleCount(), c.triangles);
  }
}

TEST(TovReader, UnreadableFilesKeepThePreviousModel) {
  test::TempFolder folder;
  // A path with no file, a folder instead of a file, and an empty path.
  for (const std::string& path : {folder.File("missing.tov"), folder.Path().string(), std::string()}) {
    ModelStore store = test::SampleStore();
    ReadTovFile(store, path);
    EXPECT_TRUE(IsSample(store)) << path;
  }
  EXPECT_TRUE(IsSample(ReadTov("")));
}

}  // namespace
}  // namespace veltra
