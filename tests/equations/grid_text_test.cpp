// How grid values are written into the expression.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "equations/evaluator.h"
#include "equations/grid_text.h"
#include "text/number_text.h"

namespace veltra {
namespace {

struct ValueText {
  float value;
  const char* text;
};
void PrintTo(const ValueText& c, std::ostream* os) {
  *os << c.value << " writes " << ::testing::PrintToString(std::string(c.text));
}

class GridValueTexts : public ::testing::TestWithParam<ValueText> {};

TEST_P(GridValueTexts, WritesOneNumber) { EXPECT_EQ(GridValueText(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Plain, GridValueTexts,
    ::testing::Values(ValueText{3, " 3"}, ValueText{-0.5f, "-.5"}, ValueText{0, " 0"},
                      ValueText{12.5f, " 12.5"}, ValueText{-30, "-30"}, ValueText{1234567, " 1234567"},
                      ValueText{0.0000012f, " .0000012"}, ValueText{1.0000001f, " 1"}));

// Where SignedNumberText would take the exponent form.
INSTANTIATE_TEST_SUITE_P(
    Positional, GridValueTexts,
    ::testing::Values(ValueText{7.450581e-8f, " .0000001"},   // the residue of -1 + 10 x 0.1
                      ValueText{-7.450581e-8f, "-.0000001"},
                      ValueText{3e-8f, " 0"},
                      ValueText{-3e-8f, " 0"},
                      ValueText{1.2e-7f, " .0000001"},
                      ValueText{0.01234567f, " .0123457"},
                      ValueText{-0.09999994f, "-.0999999"},
                      ValueText{12345678, " 12345680"},
                      ValueText{-1e7f, "-10000000"},
                      ValueText{3e9f, " 3000000000"},
                      ValueText{std::numeric_limits<float>::infinity(), " 9.999999E+998"}));

struct SubstitutionCase {
  const char* expression;
  float x, y;
  const char* text;
};
void PrintTo(const SubstitutionCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.expression)) << " at x " << c.x << ", y " << c.y << " reads " << ::testing::PrintToString(std::string(c.text));
}

class Substitutions : public ::testing::TestWithParam<SubstitutionCase> {};

TEST_P(Substitutions, ReplaceLowerCaseVariablesOnly) {
  const SubstitutionCase& c = GetParam();
  EXPECT_EQ(SubstituteGridValues(c.expression, c.x, c.y), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, Substitutions,
    ::testing::Values(SubstitutionCase{"x", 3, 0, "( 3)"},
                      SubstitutionCase{"x*y", -0.5f, 2, "(-.5)*( 2)"},
                      SubstitutionCase{"exp(x)", 3, 0, "exp(( 3))"},
                      SubstitutionCase{"X+Y", 3, 4, "X+Y"},
                      SubstitutionCase{"yxy", 1, -1, "(-1)( 1)(-1)"},
                      SubstitutionCase{"x ", 1e-8f, 0, "( 0) "}));

// The x of a function name is no variable: EXP, EXP2, EXP10, EXPTEN and EXPTWO in any case.
INSTANTIATE_TEST_SUITE_P(
    FunctionNames, Substitutions,
    ::testing::Values(SubstitutionCase{"exp2(x)+exp10(y)", 1, 2, "exp2(( 1))+exp10(( 2))"},
                      SubstitutionCase{"expten(x)*exptwo(y)", 1, 2, "expten(( 1))*exptwo(( 2))"},
                      SubstitutionCase{"Exp(x)+eXp(x)+ExP(y)", 1, 2, "Exp(( 1))+eXp(( 1))+ExP(( 2))"},
                      SubstitutionCase{"xexpx", 1, 0, "( 1)exp( 1)"},
                      SubstitutionCase{"eexp(y)", 0, 2, "eexp(( 2))"},
                      SubstitutionCase{"ex", 1, 0, "e( 1)"},  // no function name: a variable
                      SubstitutionCase{"exexp", 1, 0, "e( 1)exp"},
                      SubstitutionCase{"xp", 1, 0, "( 1)p"}));

// The surface of a lower-case "exp" is the function's, not a flat 0.
TEST(Substitutions, LowerCaseExpGivesTheFunctionsValue) {
  EXPECT_EQ(EvaluateEquation(SubstituteGridValues("exp(x)", 1, 0)), 2.72f);
  EXPECT_EQ(EvaluateEquation(SubstituteGridValues("exp2(x)+exp10(y)", 3, 1)), 18);
  EXPECT_EQ(EvaluateEquation(SubstituteGridValues("EXP(x)", 1, 0)), EvaluateEquation(SubstituteGridValues("exp(x)", 1, 0)));
}

// Whatever value a small grid value is written as, its group must come back as one number,
// or the rest of the expression reads the pieces of an exponent form as operands.
TEST(GridValueTexts, SmallValuesComeBackPlainFromTheirGroup) {
  for (float v = 1e-9f; v < 0.1f; v *= 1.0001f) {
    for (const float w : {v, -v}) {
      const float z = EvaluateEquation(SubstituteGridValues("x", w, 0));
      ASSERT_EQ(NumberText(z, 7).find('E'), std::string::npos) << "value " << w << " gives " << z;
      // a few steps of 10^-7 at most; a negative value is rounded by its "-", an operation
      ASSERT_NEAR(z, w, w < 0 ? 0.005 : 6e-7) << "value " << w;
    }
  }
}

}  // namespace
}  // namespace veltra
