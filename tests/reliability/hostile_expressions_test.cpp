// Expressions no one types but a file can hold: deep nesting and texts of a megabyte. Each
// evaluation ends with its value and holds memory of a small multiple of the text.
#include <gtest/gtest.h>

#include <ostream>
#include <cmath>
#include <functional>
#include <string>

#include "allocation_meter.h"
#include "equations/evaluator.h"
#include "hostile_files.h"

namespace veltra {
namespace {

// Each table row pairs a function that builds a text with a check on the resulting value. The
// parameterized test builds the text, evaluates it inside PeakDuring, then checks the value and
// the peak against a bound that grows with the text's length. Rows hold builders rather than
// finished strings, so each long text exists only while its own test runs.
constexpr std::size_t kMegabyte = std::size_t{1} << 20;

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

struct ExpressionCase {
  const char* name;
  std::function<std::string()> make;
  std::function<bool(float)> expected;
  const char* expectation;
};

// Exact comparison is enough: the largest finite result here, 524289, is below 2^24, so float
// holds it exactly. A NaN fails every such check.
bool Is(float v, float want) { return v == want; }

// Counts follow from the piece length: 2^20 / 2 = 524288 copies of "1+" and a final "1" sum to
// 524289.
const ExpressionCase kExpressionCases[] = {
    {"100000 nested groups around 1", [] { return Repeat("(", 100000) + "1" + Repeat(")", 100000); },
     [](float v) { return Is(v, 1); }, "1"},
    {"100000 groups opened and never closed",
     [] { return Repeat("(", 100000) + "1"; }, [](float v) { return Is(v, 1); },
     "1, every open group closed at the end of the text"},
    {"100000 stray closing parentheses", [] { return Repeat(")", 100000) + "+2"; },
     [](float v) { return Is(v, 0); }, "0"},
    {"100000 nested functions", [] { return Repeat("SIN(", 100000) + "0" + Repeat(")", 100000); },
     [](float v) { return Is(v, 0); }, "0"},
    {"a megabyte of additions", [] { return Repeat("1+", kMegabyte / 2) + "1"; },
     [](float v) { return Is(v, static_cast<float>(kMegabyte / 2 + 1)); }, "524289"},
    {"a megabyte of subtractions", [] { return std::string("0").append(Repeat("-1", kMegabyte / 2)); },
     [](float v) { return Is(v, -static_cast<float>(kMegabyte / 2)); }, "-524288"},
    {"a megabyte of products", [] { return Repeat("1*", kMegabyte / 2) + "3"; },
     [](float v) { return Is(v, 3); }, "3"},
    {"a megabyte of function names", [] { return Repeat("ABS", kMegabyte / 3) + "-2"; },
     [](float v) { return Is(v, -2); }, "-2, each name reading an empty operand as 0"},
    {"a megabyte of digits", [] { return Repeat("1", kMegabyte); },
     [](float v) { return std::isinf(v) && v > 0; }, "infinite"},
    {"a megabyte of letters", [] { return Repeat("Q", kMegabyte); },
     [](float v) { return Is(v, 0); }, "0"},
    {"a megabyte of blanks and points", [] { return Repeat(" .", kMegabyte / 2); },
     [](float v) { return Is(v, 0); }, "0"},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const ExpressionCase& c, std::ostream* os) { *os << c.name; }

class HostileExpression : public testing::TestWithParam<ExpressionCase> {};

TEST_P(HostileExpression, EndsWithItsValueWithinBoundedMemory) {
  const ExpressionCase& c = GetParam();
  // Built before the measurement, so the text belongs to the starting level and the peak counts
  // just what evaluation adds.
  const std::string text = c.make();
  float value = 0;
  const std::size_t peak = test::PeakDuring([&] { value = EvaluateEquation(text); });
  EXPECT_TRUE(c.expected(value)) << "got " << value << ", expected " << c.expectation;
  // For the 1,048,576 digits this allows 8 MiB plus the fixed 1 MiB.
  EXPECT_LE(peak, 8 * text.size() + test::kFixedAllowance) << "text of " << text.size();
}

// GoogleTest needs unique names of letters, digits and underscores, so two case names must differ
// in more than punctuation.
INSTANTIATE_TEST_SUITE_P(Table, HostileExpression, testing::ValuesIn(kExpressionCases),
                         [](const testing::TestParamInfo<ExpressionCase>& p) { return test::CaseName(p.param.name); });

}  // namespace
}  // namespace veltra
