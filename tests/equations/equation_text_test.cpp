// The entry's texts: held without their padding, seen as the 200-character field.
#include "equations/equation_text.h"

#include <gtest/gtest.h>

#include <string>

#include "equations/equation_list.h"

namespace veltra {
namespace {

TEST(EquationText, IsTheFieldOf200CharactersPaddedWithBlanks) {
  // The lengths lie on both sides of 200. In the 199 "c" case the field ends after the first
  // blank, so the "d" is cut off and the trimmed text is the 199 letters alone.
  const std::string cases[] = {"", "x*y", "  sin(x)   ", std::string(200, 'a'), std::string(250, 'b'),
                               std::string(199, 'c') + "  d", "\t tab stays\t", std::string(300, ' ')};
  for (const std::string& text : cases) {
    EquationText field;
    field = text;
    const std::string padded = PadEquationText(text);
    EXPECT_EQ(field.Padded(), padded) << text;
    EXPECT_EQ(field, padded) << text;
    // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // expected text is empty. Only blanks count, so a trailing tab stays.
    EXPECT_EQ(field.Trimmed(), padded.substr(0, padded.find_last_not_of(' ') + 1)) << text;
    // The prefix shows that AppendPadded adds to the string and does not replace it.
    std::string out = "line: ";
    field.AppendPadded(out);
    EXPECT_EQ(out, "line: " + padded);
  }
}

TEST(EquationText, ComparesAsTheField) {
  EquationText a;
  a = "x*y";
  EquationText b;
  b = "x*y      ";
  EXPECT_EQ(a, b) << "trailing blanks are the padding";
  EquationText c;
  c = " x*y";
  EXPECT_NE(a, c) << "leading blanks are part of the text";
  EXPECT_NE(a, std::string("x*y")) << "the field is 200 characters long";
  EXPECT_NE(a, PadEquationText("x*z"));
  // One blank more makes 201 characters, so a plain string must match in length too.
  EXPECT_FALSE(a == PadEquationText("x*y") + " ");
}

TEST(EquationText, CopiesAreIndependent) {
  EquationText original;
  original = "sin(x)";
  EquationText copy = original;
  // If the copy shared its characters with the original, it would now read "cos(y)".
  original = "cos(y)";
  EXPECT_EQ(copy.Trimmed(), "sin(x)");
  copy = original;
  EXPECT_EQ(copy.Trimmed(), "cos(y)");
  EquationText moved = std::move(copy);
  EXPECT_EQ(moved.Trimmed(), "cos(y)");
  const EquationText& itself = moved;
  moved = itself;  // assigning a text to itself keeps it
  EXPECT_EQ(moved.Trimmed(), "cos(y)");
}

// Many entries cost little: an empty text holds nothing beyond its pointer.
TEST(EquationText, AnEntryIsSmall) {
  // With 8-byte pointers and 4-byte floats the bound is 2 * 8 + 6 * 4 = 40 bytes.
  EXPECT_LE(sizeof(EquationEntry), 2 * sizeof(void*) + 6 * sizeof(float));
}

}  // namespace
}  // namespace veltra
