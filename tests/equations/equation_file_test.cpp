// "equations.txt": five-line records, read back as written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

#include "equation_fixtures.h"
#include "equations/equation_file.h"
#include "support/utf16_bytes.h"

namespace veltra {
namespace {

using testing::Entry;
using testing::EquationFolder;
using testing::SameEntry;

// Saves lists of equations and loads them again, and loads files written by hand, to pin down the
// record format: expression, description, x numbers, y numbers, then a line of dashes. Most tests
// end in ExpectSameList, which compares entry by entry. In the file a number line runs maximum,
// minimum, step, while Entry takes the minimum first, so " 30 -30  1" matches Entry(..., -30, 30,
// 1, ...). Each test works in its own EquationFolder or on a fixed data file.
void ExpectSameList(const EquationList& got, const EquationList& expected) {
  // Returns from this helper when the sizes differ, which keeps the index below in range. The
  // calling test itself goes on.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(SameEntry(got[i], expected[i]))
        << "entry " << i << ": \"" << got[i].Expression.Trimmed().substr(0, 20) << "\" " << got[i].XMax << " "
        << got[i].XMin << " " << got[i].XStep << " " << got[i].YMax << " " << got[i].YMin << " "
        << got[i].YStep;
  }
}

TEST(EquationFile, DefaultEntryIsWrittenInFiveLines) {
  EquationFolder folder;
  const std::string file = folder.File("equations.txt");
  ASSERT_TRUE(SaveEquations({DefaultEquation()}, file));
  // Both text lines are padded to a fixed length. In the number lines a blank stands where a minus
  // sign would, hence " 30 -30".
  const std::string expected = PadEquationText("sin(sqr(x*x+y*y))") + "\r\n" +
                               PadEquationText("File Missing - Default Equation Loaded") + "\r\n" +
                               " 30 -30  1\r\n 30 -30  1\r\n----\r\n";
  EXPECT_EQ(EquationFolder::Read(file), expected);
}

TEST(EquationFile, WrittenListReadsBackTheSame) {
  // Covers numbers with seven digits, very large and very small ones, empty text, blanks at both
  // ends, and an expression longer than the 200 characters a line holds.
  const EquationList list = {
      Entry("sin(x)*cos(y)", -3.141593f, 3.141593f, 0.1234567f, -1234567, 1234567, 0.0000012f, "trig"),
      Entry(std::string(250, 'x'), 2.5e7f, -0.5f, 0.01f, 0, 0, 0, "expression cut to 200"),
      Entry("", 0, 0, 0, 1e-7f, 9999999, -1, ""),
      Entry("  padded both ends  ", 1, 2, 3, 4, 5, 6, "  with blanks  ")};
  EquationFolder folder;
  const std::string file = folder.File("equations.txt");
  ASSERT_TRUE(SaveEquations(list, file));

  EquationList read;
  LoadEquations(read, file);
  ExpectSameList(read, list);

  const std::string text = EquationFolder::Read(file);
  std::size_t start = 0;
  for (int line = 0; line < 5 * 4; ++line) {
    const std::size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    if (line % 5 < 2) {
      EXPECT_EQ(end - start, 200u) << "line " << line + 1;
    }
    start = end + 2;
  }
  // The last line end is the end of the file: nothing follows the final record.
  EXPECT_EQ(start, text.size());
}

// A long list is written 1,024 records at a time: lists that end just before, at and just
// after a piece's end, and one of several pieces, read back entry for entry.
TEST(EquationFile, AListOfManyPiecesReadsBackTheSame) {
  EquationFolder folder;
  const std::string file = folder.File("equations.txt");
  for (const std::size_t count : {1023u, 1024u, 1025u, 2048u, 3 * 1024u + 1}) {
    EquationList list;
    for (std::size_t i = 0; i < count; ++i) {
      const auto n = static_cast<float>(i);
      // The index is part of each entry, so a record lost, doubled or moved at a piece's end shows
      // up. The numbers need few digits (3071 / 8 is 383.875), so they come back exactly.
      list.push_back(Entry("x*" + std::to_string(i), -n, n, 1, 0, n / 8, 0.5f, "entry " + std::to_string(i)));
    }
    ASSERT_TRUE(SaveEquations(list, file));
    EquationList read;
    LoadEquations(read, file);
    SCOPED_TRACE(::testing::Message() << count << " entries");
    ExpectSameList(read, list);
  }
}

// A value of more than seven digits changes once, on the first save; from then on it stays.
// The file: CR, blank, LF, then the number (lines end at CR or LF).
TEST(EquationFile, FirstSaveIsFinal) {
  EquationFolder folder;
  // The CR ends an empty expression and the LF a description of one blank, so the number stands on
  // the x line as the maximum. The length 14 counts these three characters and the eleven of the
  // number.
  const std::string file = folder.Write("equations.txt", std::string("\r \n.0096163816", 14));
  EquationList read;
  LoadEquations(read, file);
  ASSERT_TRUE(SaveEquations(read, file));
  const std::string first = EquationFolder::Read(file);
  // The value is now cut to seven digits, and the minimum and step that the file lacked are
  // written as 0.
  EXPECT_NE(first.find("\r\n 9.616381E-3  0  0\r\n"), std::string::npos);
  LoadEquations(read, file);
  ASSERT_TRUE(SaveEquations(read, file));
  EXPECT_EQ(EquationFolder::Read(file), first);
}

// A first expression whose bytes would read as a byte-order mark still comes back as it was.
TEST(EquationFile, TextThatLooksLikeAMarkReadsBack) {
  EquationFolder folder;
  const std::string file = folder.File("equations.txt");
  // The expression is the first thing in the file, so its bytes stand where a mark would. The last
  // text is only the first two bytes of the three-byte UTF-8 mark.
  for (const char* start : {"\xEF\xBB\xBFx", "\xFF\xFEx", "\xFE\xFF", "\xEF\xBB"}) {
    const EquationList list = {Entry(start, 1, 2, 3, 4, 5, 6, "d")};
    ASSERT_TRUE(SaveEquations(list, file));
    EquationList read;
    LoadEquations(read, file);
    ExpectSameList(read, list);
  }
}

TEST(EquationFile, HandWrittenFileReadsByBlanksOnly) {
  EquationList read;
  LoadEquations(read, VELTRA_TEST_DATA "/equations_handwritten.txt");
  // Limits are kept as the file gives them, even where the minimum is above the maximum, as in the
  // y range 2 to 1.
  ExpectSameList(read, {Entry("  sin(x)   ", -10, 10, 0.5f, 2, 1, 3, "Spaced numbers"),
                        // tabs are no separators: the first field is the whole line
                        Entry("x*y", 0, 1, 0, 5, 4, 0, "Tabs"),
                        // the empty line after the last record is one more record
                        Entry("", 0, 0, 0, 0, 0, 0, "")});
}

struct FileCase {
  const char* name;
  std::string bytes;
  EquationList expected;
};

// Names the case in failure messages in place of the raw bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

class EquationFileCases : public ::testing::TestWithParam<FileCase> {};

TEST_P(EquationFileCases, ReadAsTheListShows) {
  EquationFolder folder;
  // Starts with an entry in the list, to show that loading replaces the contents and does not
  // append.
  EquationList read = {Entry("left over", 1, 1, 1, 1, 1, 1)};
  LoadEquations(read, folder.Write("equations.txt", GetParam().bytes));
  ExpectSameList(read, GetParam().expected);
}

// Missing numbers count as 0: " 1 2" gives maximum 1, minimum 2, step 0. In "-1 junk 7x" the word
// reads as 0 and the last field as 7, while &H10 is hexadecimal for 16. A record needs neither its
// dashes nor its number lines to count.
INSTANTIATE_TEST_SUITE_P(
    Records, EquationFileCases,
    ::testing::Values(
        FileCase{"lines ended by LF", "a\nb\n 1 2 3\n 4 5 6\n----\n", {Entry("a", 2, 1, 3, 5, 4, 6, "b")}},
        FileCase{"record cut short", "a\r\nb\r\n 1 2", {Entry("a", 2, 1, 0, 0, 0, 0, "b")}},
        FileCase{"Ctrl-Z ends the text",
                 std::string("a\r\nb\r\n 1 2 3\r\n 4 5 6\r\n----\r\n\x1a\r\nmore\r\n"),
                 {Entry("a", 2, 1, 3, 5, 4, 6, "b")}},
        FileCase{"other number forms", "e\r\nd\r\n 2.5E+7 1E-7 &H10\r\n-1 junk 7x\r\n",
                 {Entry("e", 1e-7f, 2.5e7f, 16, 0, -1, 7, "d")}},
        FileCase{"long lines are cut", std::string(300, 'p') + "\r\n" + std::string(201, 'q') + "\r\n",
                 {Entry(std::string(200, 'p'), 0, 0, 0, 0, 0, 0, std::string(200, 'q'))}},
        // a file that holds no record gives the default, as a missing one does
        // an editor's byte-order mark changes nothing
        FileCase{"UTF-8 mark", "\xEF\xBB\xBFx*y\r\nd\r\n 30 -30  1\r\n 30 -30  1\r\n----\r\n",
                 {Entry("x*y", -30, 30, 1, -30, 30, 1, "d")}},
        FileCase{"UTF-16 little-endian", testing::Utf16Bytes(u"x*y\r\n\u00e9t\u00e9\r\n 30 -30  1\r\n 2 1 .5\r\n----\r\n", false),
                 {Entry("x*y", -30, 30, 1, 1, 2, 0.5f, "\xC3\xA9t\xC3\xA9")}},
        FileCase{"UTF-16 big-endian", testing::Utf16Bytes(u"x*y\r\nd\r\n 30 -30  1\r\n", true),
                 {Entry("x*y", -30, 30, 1, 0, 0, 0, "d")}},
        FileCase{"UTF-8 mark alone", "\xEF\xBB\xBF", {DefaultEquation()}},
        FileCase{"empty file", "", {DefaultEquation()}},
        FileCase{"Ctrl-Z alone", "\x1a", {DefaultEquation()}}),
    [](const ::testing::TestParamInfo<FileCase>& param) {
      std::string name = param.param.name;
      // GoogleTest accepts only letters, digits and underscores in a test name, so "Ctrl-Z alone"
      // becomes "Ctrl_Z_alone". Two names must not become equal this way.
      for (char& ch : name) ch = (ch == ' ' || ch == '-') ? '_' : ch;
      return name;
    });

TEST(EquationFile, UnreadableOrMissingFileGivesTheDefaultEntry) {
  EquationFolder folder;
  // The folder itself exists but cannot be read as a file, so it takes the same path as a missing
  // one.
  for (const std::string& path : {folder.File("missing.txt"), folder.File("")}) {  // "" names the folder
    EquationList read = {Entry("left over", 1, 1, 1, 1, 1, 1), Entry("and more", 1, 1, 1, 1, 1, 1)};
    LoadEquations(read, path);
    ExpectSameList(read, {DefaultEquation()});
  }
}

TEST(EquationFile, FailedSaveTellsWhy) {
  EquationFolder folder;
  const SaveOutcome missing = SaveEquations({DefaultEquation()}, folder.File("no such folder/equations.txt"));
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.reason, "no such file or directory");

  // a read-only file is kept as it is, even for root
  const std::string file = folder.Write("equations.txt", "old");
  // Root can open a file for writing without the write permission, so a failed open alone would
  // not stop the save. The old text must still be there afterwards.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  const SaveOutcome readOnly = SaveEquations({DefaultEquation()}, file);
  EXPECT_EQ(readOnly.reason, "read-only file");
  EXPECT_EQ(EquationFolder::Read(file), "old");
}

TEST(EquationFile, SaveThroughALinkKeepsTheLink) {
  EquationFolder folder;
  std::filesystem::create_directory(folder.File("shared"));
  const std::string target = folder.Write("shared/equations.txt", "old");
  // The link's path is relative to the folder that holds the link. A save that put a new file in
  // the link's place would leave "old" in the target, so the list is read back through the
  // target's own path.
  std::filesystem::create_symlink("shared/equations.txt", folder.File("equations.txt"));
  ASSERT_TRUE(SaveEquations({DefaultEquation()}, folder.File("equations.txt")));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("equations.txt")));
  EquationList read;
  LoadEquations(read, target);
  ExpectSameList(read, {DefaultEquation()});
}

// What a save killed part-way left is gone once the program has started again.
TEST(EquationFile, LoadingRemovesTheLeftoverOfAKilledSave) {
  EquationFolder folder;
  const std::string file = folder.Write("equations.txt", "x\r\n");
  // Gives a process number that was real and belongs to a finished process once waitpid returns,
  // as after a killed save.
  const pid_t child = ::fork();
  // Leaves at once, without running the exit handlers or flushing the output buffers copied from
  // the test program.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The name carries the file it was meant for and the number of the process that wrote it.
  const std::string leftover = folder.Write(".equations.txt.veltra-save-" + std::to_string(child) + "-0", "half a rec");
  EquationList read;
  LoadEquations(read, file);
  EXPECT_FALSE(std::filesystem::exists(leftover));
  // The equations file beside the leftover is untouched: its one line is the expression, and the
  // rest is empty or 0.
  ExpectSameList(read, {Entry("x", 0, 0, 0, 0, 0, 0)});
}

}  // namespace
}  // namespace veltra
