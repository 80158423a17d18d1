#include "text/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace veltra {
namespace {

using Lines = std::vector<std::string>;

// Every line up to the end of the text, then checks that reading on gives empty lines.
Lines ReadAll(TextReader& reader) {
  Lines lines;
  while (!AtEndOfText(reader)) lines.push_back(ReadTextLine(reader));
  EXPECT_EQ(ReadTextLine(reader), "") << "a line read past the end";
  EXPECT_TRUE(AtEndOfText(reader));
  return lines;
}

struct LineCase {
  const char* name;
  std::string bytes;
  Lines lines;
};

const std::vector<LineCase>& LineCases() {
  static const std::vector<LineCase> cases = {
      {"CR LF", "a\r\nbc\r\n", {"a", "bc"}},
      {"CR alone", "a\rbc\r", {"a", "bc"}},
      {"LF alone", "a\nbc\n", {"a", "bc"}},
      {"mixed ends", "a\r\n\nb\rc\n", {"a", "", "b", "c"}},
      {"LF then CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"CR then CR LF is two ends", "a\r\r\nb", {"a", "", "b"}},
      {"no end after the last line", "a\r\nlast", {"a", "last"}},
      {"empty text", "", {}},
      {"a single line end", "\r\n", {""}},
      {"blank lines", "\n\n\n", {"", "", ""}},
      {"Ctrl-Z inside a line", "a\r\nb\x1a" "c\r\nd\r\n", {"a", "b"}},
      {"Ctrl-Z starting a line", "a\r\n\x1a" "b\r\n", {"a"}},
      {"Ctrl-Z between CR and LF", "a\r\x1a\nb", {"a"}},
      {"Ctrl-Z alone", "\x1a", {}},
      {"other control bytes stay", "a\tb\x01\x7f\r\n", {"a\tb\x01\x7f"}},
      {"bytes above 127 stay", "\xe4\xf6\xfc\xff\n", {"\xe4\xf6\xfc\xff"}},
      {"NUL bytes stay", std::string("a\0b\n\0", 5), {std::string("a\0b", 3), std::string("\0", 1)}},
  };
  return cases;
}

TEST(TextReader, LineEndsFromMemory) {
  for (const LineCase& c : LineCases()) {
    TextReader reader = TextReader::FromText(c.bytes);
    EXPECT_TRUE(reader.IsOpen()) << c.name;
    EXPECT_EQ(ReadAll(reader), c.lines) << c.name;
  }
}

TEST(TextReader, LineEndsFromFile) {
  testing::TempFolder folder;
  for (const LineCase& c : LineCases()) {
    TextReader reader(folder.Write("lines.txt", c.bytes));
    EXPECT_TRUE(reader.IsOpen()) << c.name;
    EXPECT_EQ(ReadAll(reader), c.lines) << c.name;
  }
}

// Files are read in large pieces; a line, a CR LF pair or a Ctrl-Z may straddle two of them.
TEST(TextReader, EndsAcrossReadPieces) {
  testing::TempFolder folder;
  for (const std::size_t offset : {std::size_t{1} << 16, std::size_t{1} << 20, std::size_t{1} << 21}) {
    const std::string first(offset - 1, 'x');
    {
      TextReader reader(folder.Write("split.txt", first + "\r\nnext\r\n"));
      EXPECT_EQ(ReadAll(reader), (Lines{first, "next"})) << "CR LF split at " << offset;
    }
    {
      TextReader reader(folder.Write("split.txt", first + "\r\r\nnext"));
      EXPECT_EQ(ReadAll(reader), (Lines{first, "", "next"})) << "CR, CR LF at " << offset;
    }
    {
      TextReader reader(folder.Write("split.txt", first + "y\x1a" "after\r\n"));
      EXPECT_EQ(ReadAll(reader), (Lines{first + "y"})) << "Ctrl-Z at " << offset;
    }
    {
      const std::string lines = std::string(offset, '\n') + "z";
      TextReader reader(folder.Write("split.txt", lines));
      std::size_t empty = 0;
      std::string line;
      for (ReadTextLine(reader, line); line.empty() && !AtEndOfText(reader); ReadTextLine(reader, line)) ++empty;
      EXPECT_EQ(empty, offset) << "empty lines before the one across " << offset;
      EXPECT_EQ(line, "z");
      EXPECT_TRUE(AtEndOfText(reader));
    }
  }
}

TEST(TextReader, LongLinesHaveNoLimit) {
  testing::TempFolder folder;
  std::string longLine(5'000'000, 'a');
  for (std::size_t i = 0; i < longLine.size(); i += 997) longLine[i] = static_cast<char>('b' + i % 20);
  TextReader reader(folder.Write("long.txt", "short\n" + longLine + "\nend"));
  EXPECT_EQ(ReadAll(reader), (Lines{"short", longLine, "end"}));
}

TEST(TextReader, ReadingIntoALineReplacesItsText) {
  TextReader reader = TextReader::FromText("ab\r\n\r\ncd");
  std::string line = "left over";
  const Lines expected = {"ab", "", "cd", "", ""};
  for (const std::string& want : expected) {
    ReadTextLine(reader, line);
    EXPECT_EQ(line, want);
  }
}

TEST(TextReader, WhatDoesNotOpenReadsAsEnded) {
  testing::TempFolder folder;
  const std::string paths[] = {folder.Path().string(), folder.File("missing.txt"), "", "/dev/zero"};
  for (const std::string& path : paths) {
    TextReader reader(path);
    EXPECT_FALSE(reader.IsOpen()) << path;
    EXPECT_TRUE(AtEndOfText(reader)) << path;
    EXPECT_EQ(ReadTextLine(reader), "") << path;
  }
}

TEST(TextReader, AnOpenEmptyFileIsOpenAndEnded) {
  testing::TempFolder folder;
  TextReader reader(folder.Write("empty.txt", ""));
  EXPECT_TRUE(reader.IsOpen());
  EXPECT_TRUE(AtEndOfText(reader));
  EXPECT_TRUE(reader.IsOpen()) << "reaching the end does not close the reader";
}

TEST(TextReader, AMovedReaderGoesOnWhereItWas) {
  testing::TempFolder folder;
  TextReader first(folder.Write("moved.txt", "one\ntwo\nthree\n"));
  EXPECT_EQ(ReadTextLine(first), "one");
  TextReader second = std::move(first);
  EXPECT_EQ(ReadTextLine(second), "two");
  TextReader third = TextReader::FromText("x");
  third = std::move(second);
  EXPECT_EQ(ReadAll(third), (Lines{"three"}));
}

}  // namespace
}  // namespace veltra
