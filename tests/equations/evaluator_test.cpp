// Values of the rewriting evaluator. Each row is one text and the value it gives; the "why"
// is what the rewriting does with it.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "equations/evaluator.h"
#include "equations/grid_text.h"
#include "text/number_text.h"

namespace veltra {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct ValueCase {
  const char* expression;
  float x, y;  // substituted as the surface generator does
  float value;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.expression)) << " at x " << c.x << ", y " << c.y << " gives " << c.value;
}

class EvaluatorValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(EvaluatorValues, GivesTheProgramsValue) {
  const ValueCase& c = GetParam();
  const std::string text = SubstituteGridValues(c.expression, c.x, c.y);
  EXPECT_EQ(EvaluateEquation(text), c.value) << "expression " << c.expression << " as text " << text;
}

// The language's own table: precedence is the table order, results are written back.
INSTANTIATE_TEST_SUITE_P(
    Language, EvaluatorValues,
    ::testing::Values(ValueCase{"sin(sqr(x*x+y*y))", 3, 4, -0.96f},
                      ValueCase{"8/2*2", 0, 0, 2},          // "*" before "/"
                      ValueCase{"1-2+3", 0, 0, 2},          // "-" before "+"
                      ValueCase{"1-2-3", 0, 0, -4},
                      ValueCase{"2*-3", 0, 0, -3},          // "*" has an empty right operand
                      ValueCase{"2*(-3)", 0, 0, -6},        // the group writes back "-3"
                      ValueCase{"-x^2", 3, 0, -9},
                      ValueCase{"(-3)^2", 0, 0, 9},
                      ValueCase{"2^-1", 0, 0, 0},           // 2^0, then 1 - 1
                      ValueCase{"SIN(1)", 0, 0, 0.84f},
                      ValueCase{"2SIN(0)", 0, 0, 0},        // the 2 is the dropped left operand
                      ValueCase{"2x", 3, 0, 23},            // the group lands next to the 2
                      ValueCase{"(2)(3)", 0, 0, 23},
                      ValueCase{"5000*5000", 0, 0, 2.5e7f}, // 2.5E+7, then "+" makes 2.5E7
                      ValueCase{"5000*5000*2", 0, 0, 2.5e14f},  // 7*2 after the E+
                      ValueCase{"PI", 0, 0, 3.14159f},      // no operation, no rounding
                      ValueCase{"PI*1", 0, 0, 3.14f},
                      ValueCase{"2*PI", 0, 0, 6.28f},
                      ValueCase{"7\\2", 0, 0, 3},
                      ValueCase{"7.5\\2", 0, 0, 4},         // 7.5 rounds to 8
                      ValueCase{"-7 MOD 3", 0, 0, -1},
                      ValueCase{"7 MOD 0", 0, 0, 0},
                      ValueCase{"LOG(0)", 0, 0, 0},
                      ValueCase{"SQR(-4)", 0, 0, -4},
                      ValueCase{"0^(-1)", 0, 0, 0},         // NaN writes back as 0
                      ValueCase{"0^0", 0, 0, 1},
                      ValueCase{"", 0, 0, 0},
                      ValueCase{"()", 0, 0, 0},
                      ValueCase{"(1))+2", 0, 0, 1},         // the stray ")" ends the reading
                      ValueCase{"1/x", 0, 0, kInfinity}));

INSTANTIATE_TEST_SUITE_P(
    Functions, EvaluatorValues,
    ::testing::Values(ValueCase{"ATN(1)", 0, 0, 0.79f},
                      ValueCase{"cos(0)", 0, 0, 1},
                      ValueCase{"TAN(1)", 0, 0, 1.56f},     // sin 1 / cos 1 = 1.557
                      ValueCase{"LOGTEN(100)", 0, 0, 2},
                      ValueCase{"log10(1000)", 0, 0, 3},
                      ValueCase{"log2(8)", 0, 0, 3},
                      ValueCase{"LOG(100)+LOGTEN(100)", 0, 0, 6.61f},  // LOG does not eat LOGTEN
                      ValueCase{"LOGTWO(0)", 0, 0, 0},
                      ValueCase{"LOGTEN(-5)", 0, 0, 0},
                      ValueCase{"LOG(-1)", 0, 0, 0},
                      ValueCase{"EXP10(2)", 0, 0, 100},
                      ValueCase{"EXP2(3)+EXP(1)", 0, 0, 10.72f},
                      ValueCase{"SQR(16)", 0, 0, 4},
                      ValueCase{"sqr 9", 0, 0, 3},          // a blank between name and number
                      ValueCase{"ABS(-3)", 0, 0, 3},
                      ValueCase{"SIN(COS(0))", 0, 0, 0.84f},
                      ValueCase{"cos pi", 0, 0, -1}));

INSTANTIATE_TEST_SUITE_P(
    Operators, EvaluatorValues,
    ::testing::Values(ValueCase{"2^3^2", 0, 0, 64},         // leftmost first: 8^2
                      ValueCase{"2*3^2", 0, 0, 18},
                      ValueCase{"10/5/2", 0, 0, 1},
                      ValueCase{"2+3-1", 0, 0, 4},
                      ValueCase{"2^.5", 0, 0, 1.41f},
                      ValueCase{"(-2)^3", 0, 0, -8},
                      ValueCase{"(-2)^2.5", 0, 0, 4},       // 2.5 rounds to 2
                      ValueCase{"(-2)^3.5", 0, 0, 16},      // 3.5 rounds to 4
                      ValueCase{"0^2", 0, 0, 0},
                      ValueCase{"2.5\\1", 0, 0, 2},         // 2.5 rounds to 2
                      ValueCase{"-7\\2", 0, 0, -3},         // "\" before the minus
                      ValueCase{"7\\0", 0, 0, kInfinity},
                      ValueCase{"7.5 MOD 2", 0, 0, 1.5f},   // MOD does not round its operands
                      ValueCase{"-1/0", 0, 0, -kInfinity},
                      ValueCase{"0/0", 0, 0, 0},
                      ValueCase{"5000000+5000000", 0, 0, 1e7f}));  // 1E+7 loses its "+" too

// Every intermediate result is rounded to two decimals, halves to even.
INSTANTIATE_TEST_SUITE_P(
    Rounding, EvaluatorValues,
    ::testing::Values(ValueCase{"1/3", 0, 0, 0.33f},
                      ValueCase{"2/3", 0, 0, 0.67f},
                      ValueCase{"1/3*3", 0, 0, 0.11f},      // 3*3 first, then 1/9
                      ValueCase{"0.125*1", 0, 0, 0.12f},
                      ValueCase{"0.375*1", 0, 0, 0.38f},
                      ValueCase{"1.005", 0, 0, 1.005f},     // nothing to apply, nothing rounded
                      ValueCase{"-x", 0.125f, 0, -0.12f}));  // the user's minus is an operation

// Texts that are not quite expressions still give a number.
INSTANTIATE_TEST_SUITE_P(
    Oddities, EvaluatorValues,
    ::testing::Values(ValueCase{"5 3+1", 0, 0, 6},          // "5 3" reads as 5
                      ValueCase{"2 X", 0, 0, 2},            // a capital X is no variable
                      ValueCase{"X+1", 0, 0, 0},            // the text starts with a letter
                      ValueCase{"2*X", 0, 0, 0},
                      ValueCase{"1)+2", 0, 0, 1},
                      ValueCase{"1E5", 0, 0, 1e5f},         // the final reading takes an exponent
                      ValueCase{"exp(x)", 3, 0, 20.09f},    // the x of "exp" is no variable
                      ValueCase{"EXP(x)", 0, 0, 1},
                      ValueCase{"  sin(0)  ", 0, 0, 0},
                      ValueCase{"((((2))))", 0, 0, 2},
                      ValueCase{"(1+(2*(3+4)))", 0, 0, 15}));

// MOD of negative operands, which reach it only from groups, against the remainder written
// out independently: |L| less the largest whole multiple of |R| that fits, with L's sign.
TEST(EvaluatorValues, ModKeepsTheSignOfItsLeftOperand) {
  struct Case {
    const char* left;
    const char* right;
  };
  const Case cases[] = {{"-7", "3"},   {"7", "-3"},    {"-7", "-3"},  {"-7.5", "2"}, {"7.5", "-2"},
                        {"-1", "3"},   {"5", "-7"},    {"-2.5", "1"}, {"-.75", ".5"}, {"-9", "4.5"},
                        {"-6", "-4"},  {"-10.25", "3"}};
  for (const Case& c : cases) {
    // from_chars, not stod: the test runs under a German locale too, where stod stops at ".".
    double l = 0, r = 0;
    std::from_chars(c.left, c.left + std::strlen(c.left), l);
    std::from_chars(c.right, c.right + std::strlen(c.right), r);
    const double magnitude = std::fabs(l) - std::fabs(r) * std::floor(std::fabs(l) / std::fabs(r));
    const auto expected = static_cast<float>(l < 0 ? -magnitude : magnitude);
    const std::string text = std::string("(") + c.left + ") MOD (" + c.right + ")";
    EXPECT_EQ(EvaluateEquation(text), expected) << text;
  }
}

// More "(" than ")": the group left open runs to the end of the text.
INSTANTIATE_TEST_SUITE_P(
    UnclosedGroups, EvaluatorValues,
    ::testing::Values(ValueCase{"2*(3+4", 0, 0, 14},
                      ValueCase{"((1)", 0, 0, 1},
                      ValueCase{"((2)+3", 0, 0, 5},
                      ValueCase{"(", 0, 0, 0},
                      ValueCase{"1+(", 0, 0, 1},
                      ValueCase{"2*(1+(2", 0, 0, 6}));

struct NormalCase {
  const char* text;
  const char* normalized;
};

void PrintTo(const NormalCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.text)) << " reads " << ::testing::PrintToString(std::string(c.normalized));
}

class NormalizeCases : public ::testing::TestWithParam<NormalCase> {};

TEST_P(NormalizeCases, RewritesTheSpellings) {
  EXPECT_EQ(NormalizeExpression(GetParam().text), GetParam().normalized);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, NormalizeCases,
    ::testing::Values(NormalCase{"  sin(x) ", "SIN(X)"},
                      NormalCase{"\tx\t", "\tX\t"},            // only blanks are trimmed
                      NormalCase{"log10(100)", "LOGTEN(100)"},
                      NormalCase{"Log2(8)", "LOGTWO(8)"},
                      NormalCase{"exp10(2)+exp2(3)", "EXPTEN(2)+EXPTWO(3)"},
                      NormalCase{"log102", "LOGTEN2"},         // LOG10 goes first
                      NormalCase{"log210", "LOGTWO10"},
                      NormalCase{"ppii", "P3.14159I"},
                      NormalCase{"pi*-1", "3.14159*_1"},
                      NormalCase{"1 - - 2", "1 _ _ 2"},
                      NormalCase{"\xe9x", "\xe9X"},             // bytes above 127 stay
                      NormalCase{"   ", ""}));

TEST(EvaluatorDepth, NestingCostsNoStack) {
  constexpr int kDepth = 100'000;
  // (1+(1+(1+ ... 1))) adds one per level
  std::string sums;
  for (int i = 0; i < kDepth; ++i) sums += "(1+";
  sums += "1";
  sums += std::string(kDepth, ')');
  EXPECT_EQ(EvaluateEquation(sums), kDepth + 1.0f);

  const std::string unclosed = std::string(kDepth, '(') + "3";
  EXPECT_EQ(EvaluateEquation(unclosed), 3.0f);

  const std::string closedNeg = std::string(kDepth, '(') + "-2" + std::string(kDepth, ')') + "*3";
  EXPECT_EQ(EvaluateEquation(closedNeg), -6.0f);
}

TEST(EvaluatorLength, AMegabyteOfTermsAddsUp) {
  constexpr int kTerms = 500'000;
  std::string text = "1";
  for (int i = 1; i < kTerms; ++i) text += "+1";
  EXPECT_EQ(EvaluateEquation(text), static_cast<float>(kTerms));

  std::string products = "x";
  for (int i = 1; i < kTerms / 2; ++i) products += "*x";
  EXPECT_EQ(EvaluateEquation(SubstituteGridValues(products, 1, 0)), 1.0f);
}

TEST(EvaluatorState, CallsDoNotInfluenceEachOther) {
  ExpressionEvaluator evaluator;
  EXPECT_EQ(evaluator.Evaluate(std::string(5000, '(') + "1/3*3"), 0.11f);
  EXPECT_EQ(evaluator.Evaluate("2"), 2.0f);
  EXPECT_EQ(evaluator.Reduce("1_2"), -1.0f);
  EXPECT_EQ(evaluator.Reduce("1-2"), 1.0f);  // "-" is a sign only, so this is the number 1
}

}  // namespace
}  // namespace veltra
