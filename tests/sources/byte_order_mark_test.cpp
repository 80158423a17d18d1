// A UTF-8 byte-order mark at the start of a text model file, as some editors write one, is
// not part of the text: the file reads as it would without it. Only a mark at the very start,
// and only once, is skipped; any other bytes there still decide the file's kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/model_files.h"
#include "sources/text_lines.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

const std::string kMark = "\xEF\xBB\xBF";

ModelStore Load(const std::string& name, const std::string& bytes, LoadResult& result) {
  test::TempFolder folder;
  ModelStore store = test::SampleStore();
  result = LoadModelFile(store, folder.Write(name, bytes)).result;
  return store;
}

TEST(ByteOrderMark, IsSkippedAtTheStartOfEveryTextModelFile) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"cube.stla", test::ReadBytes(test::DataFile("sources_cube12.stla"))},
      {"triangle.tov", test::ReadBytes(test::DataFile("sources_triangle.tov"))},
      {"tetra.stl", test::ReadBytes(test::DataFile("sources_tetra_cr.stl"))},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    LoadResult plain, marked;
    const ModelStore expected = Load(name, bytes, plain);
    ASSERT_EQ(plain, LoadResult::ReadWhole);
    EXPECT_TRUE(test::SameModel(Load(name, kMark + bytes, marked), expected));
    EXPECT_EQ(marked, LoadResult::ReadWhole);
    // A second mark, or one after a blank, is text of the first line, which then does not
    // begin with the file's word.
    for (const std::string& start : {kMark + kMark, " " + kMark, std::string("\xFF\xFE"), kMark.substr(0, 2)}) {
      LoadResult result;
      const ModelStore store = Load(name, start + bytes, result);
      EXPECT_EQ(result, LoadResult::NotThisKind);
      EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
    }
  }
}

TEST(ByteOrderMark, OnlyALeadingMarkIsTakenAway) {
  EXPECT_EQ(SkipByteOrderMark(kMark + "solid"), "solid");
  EXPECT_EQ(SkipByteOrderMark(kMark), "");
  EXPECT_EQ(SkipByteOrderMark(kMark + kMark), kMark);
  EXPECT_EQ(SkipByteOrderMark("solid" + kMark), "solid" + kMark);
  EXPECT_EQ(SkipByteOrderMark("\xEF\xBB"), "\xEF\xBB");
  EXPECT_EQ(SkipByteOrderMark(""), "");
}

}  // namespace
}  // namespace veltra
