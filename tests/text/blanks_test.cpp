/*
 * Checks the three blank helpers with tables of input and expected output. A blank here is the
 * space character alone, so tabs and line ends must come through untouched. The last check chains
 * two helpers, collapsing a text before taking a field from it.
 */
#include "text/blanks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltra {
namespace {

struct TextPair {
  std::string in;
  std::string out;
};

TEST(Blanks, TrimRemovesOnlyBlanksAtTheEnds) {
  const std::vector<TextPair> cases = {
      {"", ""},           {"   ", ""},         {"  a b  ", "a b"},       {"a", "a"},
      {"\ta\t", "\ta\t"}, {" \r\n ", "\r\n"},  {"  x", "x"},             {"x  ", "x"},
  };
  for (const TextPair& c : cases) EXPECT_EQ(TrimBlanks(c.in), c.out) << "\"" << c.in << "\"";
}

TEST(Blanks, CollapseLeavesOneBlankOfEveryRun) {
  const std::vector<TextPair> cases = {
      {"   a  b", " a b"},
      {"", ""},
      {" ", " "},
      {"     ", " "},
      {"a b", "a b"},
      {"a     b    ", "a b "},
      {"a \t  b", "a \t b"},  // a tab is no blank and splits the run
      {"  x  y  z  ", " x y z "},
  };
  for (const TextPair& c : cases) EXPECT_EQ(CollapseBlanks(c.in), c.out) << "\"" << c.in << "\"";
}

// Fields count from 1, and a number below 1 or past the last field gives an empty text. The
// largest int is among the cases, so counting up to n must not overflow.
TEST(Blanks, FieldsLieBetweenSingleBlanks) {
  struct FieldCase {
    std::string text;
    int n;
    std::string field;
  };
  const std::vector<FieldCase> cases = {
      {" a b", 1, ""},
      {" a b", 2, "a"},
      {" a b", 3, "b"},
      {" a b", 4, ""},
      {"vertex 1 2 3", 1, "vertex"},
      {"vertex 1 2 3", 4, "3"},
      {"a  b", 2, ""},  // two blanks enclose an empty field
      {"a  b", 3, "b"},
      {"a ", 2, ""},
      {"a ", 3, ""},
      {"", 1, ""},
      {"abc", 1, "abc"},
      {"abc", 2, ""},
      {"a\tb c", 1, "a\tb"},
      {"a b", 0, ""},
      {"a b", -1, ""},
      {"a b", 2147483647, ""},
  };
  for (const FieldCase& c : cases)
    EXPECT_EQ(FieldOf(c.text, c.n), c.field) << "field " << c.n << " of \"" << c.text << "\"";
  // Collapsing gives " a b", whose leading blank still encloses an empty field 1, so "a" is field
  // 2.
  EXPECT_EQ(FieldOf(CollapseBlanks("   a  b"), 2), "a");
}

}  // namespace
}  // namespace veltra
