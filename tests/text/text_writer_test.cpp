#include "text/text_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"
#include "text/text_reader.h"

namespace veltra {
namespace {

TEST(TextWriter, LinesEndInCrLf) {
  std::string out;
  AppendTextLine(out, "first");
  AppendTextLine(out, "");
  AppendTextLine(out, "a\tb");
  EXPECT_EQ(out, "first\r\n\r\na\tb\r\n");
}

TEST(TextWriter, WrittenLinesReadBackUnchanged) {
  testing::TempFolder folder;
  const std::vector<std::string> lines = {"Equation", "", "  x * y  ", "-.05", "last"};
  std::string text;
  for (const std::string& line : lines) AppendTextLine(text, line);
  const std::string file = folder.File("lines.txt");
  ASSERT_TRUE(WriteWholeFile(file, text));
  EXPECT_EQ(testing::ReadBytes(file), text);
  TextReader reader(file);
  std::vector<std::string> read;
  while (!AtEndOfText(reader)) read.push_back(ReadTextLine(reader));
  EXPECT_EQ(read, lines);
}

TEST(TextWriter, ReplacesTheWholeFile) {
  testing::TempFolder folder;
  const std::string file = folder.Write("old.txt", std::string(10000, 'o'));
  ASSERT_TRUE(WriteWholeFile(file, "new"));
  EXPECT_EQ(testing::ReadBytes(file), "new");
  ASSERT_TRUE(WriteWholeFile(file, ""));
  EXPECT_EQ(testing::ReadBytes(file), "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "a stray file was left";
}

TEST(TextWriter, FailureLeavesTheOldFileAlone) {
  testing::TempFolder folder;
  EXPECT_FALSE(WriteWholeFile(folder.File("no such folder/file.txt"), "text"));
  const std::string sub = folder.File("sub");
  std::filesystem::create_directory(sub);
  EXPECT_FALSE(WriteWholeFile(sub, "text")) << "a folder is not a file";
  EXPECT_TRUE(std::filesystem::is_directory(sub));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "a stray file was left";
}

}  // namespace
}  // namespace veltra
