/*
 * Feeds TextReader small tables of byte strings and compares the lines that come out, once from
 * memory and once through a file in a temporary folder, since both ways must agree. Further tests
 * put line ends, Ctrl-Z and surrogate pairs around large power-of-two offsets, where a reader that
 * works in pieces has to carry state from one piece to the next. ReadAll is the common path: it
 * drains a reader and also checks how it behaves after the end. The rest covers paths that do not
 * open, moved readers and byte-order marks.
 */
#include "text/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/utf16_bytes.h"

namespace veltra {
namespace {

using Lines = std::vector<std::string>;

// Every line up to the end of the text, then checks that reading on gives empty lines.
Lines ReadAll(TextReader& reader) {
  Lines lines;
  while (!AtEndOfText(reader)) lines.push_back(ReadTextLine(reader));
  // These checks do not stop the test, so the lines are still returned and compared. The second
  // one makes sure that a read past the end leaves the reader at its end.
  EXPECT_EQ(ReadTextLine(reader), "") << "a line read past the end";
  EXPECT_TRUE(AtEndOfText(reader));
  return lines;
}

// The name appears only in failure messages; the lines are what both sources must give for the
// bytes.
struct LineCase {
  const char* name;
  std::string bytes;
  Lines lines;
};

// Built on the first call and shared by three tests. Literals such as "\x1a" "c" are split because
// a hex escape takes in every hex digit after it. The NUL case passes its length, 5, since a
// string built from a bare literal would stop at the first NUL.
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
    // Each pass overwrites the same file; the reader of the pass before is already gone by then.
    TextReader reader(folder.Write("lines.txt", c.bytes));
    EXPECT_TRUE(reader.IsOpen()) << c.name;
    EXPECT_EQ(ReadAll(reader), c.lines) << c.name;
  }
}

// Skipping a line goes exactly as far as reading it: the count of lines is the same.
TEST(TextReader, SkippingGoesAsFarAsReading) {
  testing::TempFolder folder;
  for (const LineCase& c : LineCases()) {
    TextReader fromMemory = TextReader::FromText(c.bytes);
    TextReader fromFile(folder.Write("skip.txt", c.bytes));
    for (TextReader* reader : {&fromMemory, &fromFile}) {
      // Counting is enough here: a skip that took CR LF for two ends, or ran past Ctrl-Z, would
      // give a different number from the lines expected.
      std::size_t skipped = 0;
      while (!AtEndOfText(*reader)) {
        SkipTextLine(*reader);
        ++skipped;
      }
      EXPECT_EQ(skipped, c.lines.size()) << c.name;
    }
  }
  // Mixes the two calls on one reader, to show that a skip leaves the position exactly at the
  // start of the next line, and at the end after a last line without a line end.
  TextReader reader = TextReader::FromText("one\r\ntwo\nthree");
  SkipTextLine(reader);
  EXPECT_EQ(ReadTextLine(reader), "two");
  SkipTextLine(reader);
  EXPECT_TRUE(AtEndOfText(reader));
}

// Files are read in large pieces; a line, a CR LF pair or a Ctrl-Z may straddle two of them.
TEST(TextReader, EndsAcrossReadPieces) {
  testing::TempFolder folder;
  for (const std::size_t offset : {std::size_t{1} << 16, std::size_t{1} << 20, std::size_t{1} << 21}) {
    // One byte short of the offset, so the next byte is the last before the boundary. For 65536
    // there are 65535 letters, CR is byte 65535 and LF byte 65536, the first of the next piece if
    // one ends there.
    const std::string first(offset - 1, 'x');
    {
      TextReader reader(folder.Write("split.txt", first + "\r\nnext\r\n"));
      EXPECT_EQ(ReadAll(reader), (Lines{first, "next"})) << "CR LF split at " << offset;
    }
    {
      // The first CR is the last byte before the offset and the next byte is another CR, so it
      // must end its line alone; the CR LF after it makes the empty line.
      TextReader reader(folder.Write("split.txt", first + "\r\r\nnext"));
      EXPECT_EQ(ReadAll(reader), (Lines{first, "", "next"})) << "CR, CR LF at " << offset;
    }
    {
      // Here y fills the last byte before the offset and Ctrl-Z is the first byte after it, so
      // nothing of "after" may appear.
      TextReader reader(folder.Write("split.txt", first + "y\x1a" "after\r\n"));
      EXPECT_EQ(ReadAll(reader), (Lines{first + "y"})) << "Ctrl-Z at " << offset;
    }
    {
      const std::string lines = std::string(offset, '\n') + "z";
      TextReader reader(folder.Write("split.txt", lines));
      std::size_t empty = 0;
      std::string line;
      // Counts without keeping up to two million empty strings. The loop ends on the first line
      // with text, so "z" is not counted; the test for the end keeps it from running on forever if
      // "z" never comes.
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
  // Marks every 997th byte with a letter from b to u (position 0 gets b, 997 gets s), so that a
  // piece lost, doubled or out of place shows up even where the length is right.
  for (std::size_t i = 0; i < longLine.size(); i += 997) longLine[i] = static_cast<char>('b' + i % 20);
  TextReader reader(folder.Write("long.txt", "short\n" + longLine + "\nend"));
  EXPECT_EQ(ReadAll(reader), (Lines{"short", longLine, "end"}));
}

TEST(TextReader, ReadingIntoALineReplacesItsText) {
  TextReader reader = TextReader::FromText("ab\r\n\r\ncd");
  std::string line = "left over";
  // The text has three lines; the last two entries are reads past the end, which must clear the
  // string too rather than leave "cd" in it.
  const Lines expected = {"ab", "", "cd", "", ""};
  for (const std::string& want : expected) {
    ReadTextLine(reader, line);
    EXPECT_EQ(line, want);
  }
}

TEST(TextReader, WhatDoesNotOpenReadsAsEnded) {
  testing::TempFolder folder;
  // A folder can be opened for reading on Linux and /dev/zero never ends, so a successful open of
  // the path is not enough to accept it.
  const std::string paths[] = {folder.Path().string(), folder.File("missing.txt"), "", "/dev/zero"};
  for (const std::string& path : paths) {
    TextReader reader(path);
    EXPECT_FALSE(reader.IsOpen()) << path;
    EXPECT_TRUE(AtEndOfText(reader)) << path;
    EXPECT_EQ(ReadTextLine(reader), "") << path;
  }
}

// Both an empty file and one that did not open are at their end at once; IsOpen is what tells them
// apart.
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
  // Assigns over a reader that still holds unread text: its "x" must vanish and the position after
  // "two" must come along.
  third = std::move(second);
  EXPECT_EQ(ReadAll(third), (Lines{"three"}));
}

std::string Utf16(std::u16string_view text, bool big) { return testing::Utf16Bytes(text, big); }

// An empty asBytes means that the case is not read as bytes at all, which is how the UTF-16 rows
// use it.
struct MarkCase {
  const char* name;
  std::string bytes;
  TextForm form;
  Lines read;     // with TextMarks::Read
  Lines asBytes;  // with TextMarks::AsBytes, where it differs from the plain split of the bytes
};

// In the row of broken units each lone surrogate becomes one U+FFFD (EF BF BD), and so does the
// single byte "c" at the end, which is only half a unit.
const std::vector<MarkCase>& MarkCases() {
  static const std::vector<MarkCase> cases = {
      {"UTF-8 mark", "\xEF\xBB\xBFx*y\r\n 30 -30  1\r\n", TextForm::Utf8Marked, {"x*y", " 30 -30  1"},
       {"\xEF\xBB\xBFx*y", " 30 -30  1"}},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", TextForm::Utf8Marked, {}, {"\xEF\xBB\xBF"}},
      {"UTF-8 mark inside the text stays", "a\r\n\xEF\xBB\xBF" "b", TextForm::Plain, {"a", "\xEF\xBB\xBF" "b"},
       {"a", "\xEF\xBB\xBF" "b"}},
      {"UTF-16 little-endian", Utf16(u"[All]\r\nSpeed=7\r\n", false), TextForm::Utf16Little, {"[All]", "Speed=7"}, {}},
      {"UTF-16 big-endian", Utf16(u"[All]\nSpeed=7", true), TextForm::Utf16Big, {"[All]", "Speed=7"}, {}},
      {"UTF-16 beyond ASCII", Utf16(u"\u00e9t\u00e9 \u20ac\r\n\U0001F600", false), TextForm::Utf16Little,
       {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xF0\x9F\x98\x80"}, {}},
      {"UTF-16 Ctrl-Z ends the text", Utf16(u"a\r\nb\x1a" u"c\r\n", true), TextForm::Utf16Big, {"a", "b"}, {}},
      {"UTF-16 broken units", Utf16(u"a\xD800" u"b\xDC00\r\n", false) + "c", TextForm::Utf16Little,
       {"a\xEF\xBF\xBD" "b\xEF\xBF\xBD", "\xEF\xBF\xBD"}, {}},
      {"UTF-16 mark alone", "\xFF\xFE", TextForm::Utf16Little, {}, {}},
      // U+D7FF and U+E000 on either side of the surrogates are characters of their own; the
      // first and last pairs are U+10000 and U+10FFFF; two trails, or two leads, pair with
      // nothing.
      {"UTF-16 at the edges of the surrogates",
       Utf16(u"\uD7FF\uE000 \U00010000\U0010FFFF \xDC00\xDFFF \xDBFF\xDBFF\r\n", true),
       TextForm::Utf16Big,
       {"\xED\x9F\xBF\xEE\x80\x80 \xF0\x90\x80\x80\xF4\x8F\xBF\xBF \xEF\xBF\xBD\xEF\xBF\xBD "
        "\xEF\xBF\xBD\xEF\xBF\xBD"},
       {}},
  };
  return cases;
}

// Both from memory and from a file: a mark is read as it says with TextMarks::Read, kept as
// bytes otherwise, and reported either way.
TEST(TextReader, MarksAtTheStart) {
  testing::TempFolder folder;
  for (const MarkCase& c : MarkCases()) {
    const std::string file = folder.Write("marked.txt", c.bytes);
    TextReader fromFile(file, TextMarks::Read);
    TextReader fromMemory = TextReader::FromText(c.bytes, TextMarks::Read);
    EXPECT_EQ(fromFile.Form(), c.form) << c.name;
    EXPECT_EQ(fromMemory.Form(), c.form) << c.name;
    EXPECT_EQ(ReadAll(fromFile), c.read) << c.name;
    EXPECT_EQ(ReadAll(fromMemory), c.read) << c.name;
    if (c.asBytes.empty()) continue;
    // Without the second argument the mark stays in the first line, yet Form still reports it.
    TextReader plain(file);
    EXPECT_EQ(plain.Form(), c.form) << c.name;
    EXPECT_EQ(ReadAll(plain), c.asBytes) << c.name;
  }
}

// A UTF-16 file is read in pieces too: a unit, a surrogate pair or a CR LF may straddle two.
TEST(TextReader, Utf16AcrossReadPieces) {
  testing::TempFolder folder;
  // The mark takes 2 bytes and each x 2 more. With 2^19 - 2 of them the pair starts at byte 2^20 -
  // 2, so its halves lie on either side of 2^20; with one more it starts exactly there, and with
  // two more the last x does.
  for (const std::size_t units : {(std::size_t{1} << 19) - 2, (std::size_t{1} << 19) - 1, std::size_t{1} << 19}) {
    std::u16string text(units, u'x');
    text += u"\U0001F600\r\n\u00e9\r\nend";
    const Lines expected = {std::string(units, 'x') + "\xF0\x9F\x98\x80", "\xC3\xA9", "end"};
    for (const bool big : {false, true}) {
      TextReader reader(folder.Write("split16.txt", Utf16(text, big)), TextMarks::Read);
      EXPECT_EQ(ReadAll(reader), expected) << units << " units, big-endian " << big;
    }
  }
}

}  // namespace
}  // namespace veltra
