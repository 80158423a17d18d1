// "equations.txt": five-line records, read back as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equation_fixtures.h"
#include "equations/equation_file.h"

namespace veltra {
namespace {

using testing::Entry;
using testing::EquationFolder;
using testing::SameEntry;

void ExpectSameList(const EquationList& got, const EquationList& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(SameEntry(got[i], expected[i]))
        << "entry " << i << ": \"" << got[i].Expression.substr(0, 20) << "\" " << got[i].XMax << " "
        << got[i].XMin << " " << got[i].XStep << " " << got[i].YMax << " " << got[i].YMin << " "
        << got[i].YStep;
  }
}

TEST(EquationFile, DefaultEntryIsWrittenInFiveLines) {
  EquationFolder folder;
  const std::string file = folder.File("equations.txt");
  ASSERT_TRUE(SaveEquations({DefaultEquation()}, file));
  const std::string expected = PadEquationText("sin(sqr(x*x+y*y))") + "\r\n" +
                               PadEquationText("File Missing - Default Equation Loaded") + "\r\n" +
                               " 30 -30  1\r\n 30 -30  1\r\n----\r\n";
  EXPECT_EQ(EquationFolder::Read(file), expected);
}

TEST(EquationFile, WrittenListReadsBackTheSame) {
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
  EXPECT_EQ(start, text.size());
}

TEST(EquationFile, HandWrittenFileReadsByBlanksOnly) {
  EquationList read;
  LoadEquations(read, VELTRA_TEST_DATA "/equations_handwritten.txt");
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

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

class EquationFileCases : public ::testing::TestWithParam<FileCase> {};

TEST_P(EquationFileCases, ReadAsTheListShows) {
  EquationFolder folder;
  EquationList read = {Entry("left over", 1, 1, 1, 1, 1, 1)};
  LoadEquations(read, folder.Write("equations.txt", GetParam().bytes));
  ExpectSameList(read, GetParam().expected);
}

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
        FileCase{"empty file", "", {DefaultEquation()}},
        FileCase{"Ctrl-Z alone", "\x1a", {DefaultEquation()}}),
    [](const ::testing::TestParamInfo<FileCase>& param) {
      std::string name = param.param.name;
      for (char& ch : name) ch = (ch == ' ' || ch == '-') ? '_' : ch;
      return name;
    });

TEST(EquationFile, UnreadableOrMissingFileGivesTheDefaultEntry) {
  EquationFolder folder;
  for (const std::string& path : {folder.File("missing.txt"), folder.File("")}) {  // "" names the folder
    EquationList read = {Entry("left over", 1, 1, 1, 1, 1, 1), Entry("and more", 1, 1, 1, 1, 1, 1)};
    LoadEquations(read, path);
    ExpectSameList(read, {DefaultEquation()});
  }
}

TEST(EquationFile, FailedSaveIsReported) {
  EquationFolder folder;
  EXPECT_FALSE(SaveEquations({DefaultEquation()}, folder.File("no such folder/equations.txt")));
}

}  // namespace
}  // namespace veltra
