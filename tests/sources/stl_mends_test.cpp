// ".stl" files that other readers read and this one once showed empty or refused without the
// right word: each gives the model its records or facets hold, or none, and says what it found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/model_files.h"
#include "sources/reader_tuning.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

struct MendCase {
  const char* name;
  const char* dataFile;  // nullptr: `content` written as part.stl
  std::string content;
  LoadResult result;
  std::int32_t triangles;  // -1: the model before stays
  const char* message;
};

void PrintTo(const MendCase& c, std::ostream* os) { *os << c.name; }

const MendCase kMends[] = {
    // A CAD exporter's binary file: a "solid" header and one byte after its records.
    {"padded_binary_with_solid_header", "sources_padded_binary_solid.stl", "", LoadResult::ReadPartly, 2,
     "sources_padded_binary_solid.stl: read as binary STL; the 1 byte after its 2 facets was ignored"},
    {"binary_count_beyond_its_records", "sources_damaged_binary.stl", "", LoadResult::ReadPartly, 2,
     "sources_damaged_binary.stl: a damaged binary STL file: the header says 5 facets, the file holds 2; read 2"},
    {"words_that_are_no_numbers", "sources_nonnumber_vertex.stl", "", LoadResult::ReadPartly, 2,
     "sources_nonnumber_vertex.stl: line 5: \"blah\" is no number, read as 0 (3 such words)"},
    {"byte_26_inside_the_text", "sources_byte26.stl", "", LoadResult::ReadPartly, 1,
     "sources_byte26.stl: the text ends at a byte 26 on line 9; the 111 bytes after it were ignored"},
    {"empty", nullptr, "", LoadResult::NoTriangles, -1, "part.stl: is empty"},
    {"solid_without_facets", nullptr, "solid x\nendsolid x\n", LoadResult::NoTriangles, -1,
     "part.stl: no triangles (the text holds no facet)"},
    {"binary_of_no_facets", nullptr, std::string(84, '\0'), LoadResult::NoTriangles, -1,
     "part.stl: no triangles (the header says 0 facets)"},
    // A byte 26 as the last byte, as old editors end a text, cuts nothing and says nothing.
    {"byte_26_at_the_end", nullptr,
     "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n\x1a",
     LoadResult::ReadWhole, 1, ""},
    // Text that is no STL stays "not an STL file", however long.
    {"plain_text", nullptr, std::string(300, 'a'), LoadResult::NotThisKind, -1, "part.stl: not an STL file"},
};

class StlMend : public ::testing::TestWithParam<MendCase> {
 protected:
  test::TempFolder folder;
};

TEST_P(StlMend, GivesWhatTheFileHoldsAndSaysWhatItFound) {
  const MendCase& c = GetParam();
  const std::string path =
      c.dataFile != nullptr ? test::DataFile(c.dataFile) : folder.Write("part.stl", c.content);
  ModelStore store = test::SampleStore();
  const LoadOutcome outcome = LoadModelFile(store, path);
  EXPECT_EQ(outcome.result, c.result);
  const std::string text = DescribeLoadOutcome(path, outcome);
  EXPECT_EQ(text.substr(0, std::string(c.message).size()), c.message) << text;
  if (c.triangles < 0) {
    EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
  } else {
    EXPECT_EQ(store.TriangleCount(), c.triangles);
    EXPECT_EQ(store.PointCount(), 3 * c.triangles);
    EXPECT_TRUE(store.YUp);
  }
}
INSTANTIATE_TEST_SUITE_P(Files, StlMend, ::testing::ValuesIn(kMends),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(StlMend, RecordsOfAPaddedBinaryAreReadAsTheyAre) {
  ModelStore store;
  ASSERT_EQ(LoadModelFile(store, test::DataFile("sources_padded_binary_solid.stl")).result, LoadResult::ReadPartly);
  ASSERT_EQ(store.PointCount(), 6);
  EXPECT_EQ(test::PointAt(store, 2), (test::Xyz{10, 0, 0}));
  EXPECT_EQ(test::PointAt(store, 5), (test::Xyz{10, 10, 0}));
}

// The words that are no number are counted piece by piece on the threads; the first one and
// the count come out the same however the text is split.
TEST(StlMend, NoNumbersAreToldAlikeOnAnyNumberOfThreads) {
  test::TempFolder folder;
  std::string text = "solid many\n";
  for (int i = 0; i < 200; ++i)
    text += "facet normal 0 0 1\n outer loop\n  vertex " + std::to_string(i) + " 0 " + (i % 7 == 3 ? "x" : "0") +
            "\n  vertex 0 1 0\n  vertex 0 0 " + (i % 11 == 5 ? "y" : "1") + "\n endloop\nendfacet\n";
  const std::string path = folder.Write("words.stl", text + "endsolid many\n");
  for (std::size_t threads : {1, 2, 3, 7}) {
    ReadChunking chunking;
    chunking.textChunkBytes = 300;
    chunking.threads = threads;
    ModelStore store;
    const LoadOutcome outcome = ReadStlFile(store, path, chunking);
    EXPECT_EQ(store.TriangleCount(), 200) << threads;
    EXPECT_EQ(DescribeLoadOutcome(path, outcome),
              "words.stl: line 25: \"x\" is no number, read as 0 (47 such words)")
        << threads;
  }
}

}  // namespace
}  // namespace veltra
