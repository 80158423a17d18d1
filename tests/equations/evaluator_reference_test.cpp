// The evaluator against a word-for-word rewriting of the text: leftmost group first by
// recursion, then each operation at its leftmost occurrence, spliced back into one string.
// The evaluator under test gets there another way (groups closed as their ")" arrives, one
// pass per operation), so the two agreeing on many scrambled texts shows the shortcut keeps
// every result.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "equations/evaluator.h"
#include "equations/evaluator_operations.h"
#include "text/number_text.h"
#include "text/number_value.h"
#include "text/rounding.h"

namespace veltra {
namespace {

// strchr also finds the terminating null, so '\0' has to be ruled out separately. "-" belongs to a
// number as its sign; the minus operation is "_" after NormalizeExpression.
bool IsOperand(char c) { return std::strchr(" 0123456789.-", c) != nullptr && c != '\0'; }

// An operand that is missing or all blanks counts as 0. Only the outer blanks are removed; inner
// ones are left to NumberValue.
float ReadOperand(const std::string& run) {
  const std::size_t first = run.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  const std::size_t last = run.find_last_not_of(' ');
  return static_cast<float>(NumberValue(run.substr(first, last - first + 1)));
}

// Expects text that NormalizeExpression has already rewritten, and works on its own copy because
// each result is spliced into it.
float LiteralReduce(std::string t) {
  for (std::size_t open = t.find('('); open != std::string::npos; open = t.find('(')) {
    int count = 1;
    std::size_t partner = open + 1;
    // Counts nesting to find the matching ")". Without one, partner stops at t.size() and the
    // group takes the rest: "2*(3+4" reduces "3+4" and becomes "2*7".
    for (; partner < t.size(); ++partner) {
      if (t[partner] == '(') ++count;
      if (t[partner] == ')' && --count == 0) break;
    }
    const float inner = LiteralReduce(t.substr(open + 1, partner - open - 1));
    const std::size_t end = partner < t.size() ? partner + 1 : t.size();
    // The value is written directly against its neighbours, so "2(3)" becomes "23".
    t.replace(open, end - open, NumberText(inner, 7));
  }
  // The order of kOperationNames is the precedence: with "*" ahead of "/", "8/2*2" becomes "8/4"
  // and then 2.
  for (std::size_t step = 0; step < kOperationNames.size(); ++step) {
    const std::string name(kOperationNames[step]);
    // The search restarts at the front after every splice, since a written result can itself
    // contain an operation name, such as the "+" in 2.5E+7.
    for (std::size_t at = t.find(name); at != std::string::npos; at = t.find(name)) {
      std::size_t left = at;
      while (left > 0 && IsOperand(t[left - 1])) --left;
      std::size_t right = at + name.size();
      while (right < t.size() && IsOperand(t[right])) ++right;
      const float l = ReadOperand(t.substr(left, at - left));
      const float r = ReadOperand(t.substr(at + name.size(), right - at - name.size()));
      auto result = static_cast<float>(ApplyOperation(step, l, r));
      // The result is narrowed to float before the rounding, which is done in double; another
      // order could change the last bits that the test compares.
      result = static_cast<float>(RoundHalfEven(static_cast<double>(result) * 100) / 100);
      t.replace(left, right - left, NumberText(result, 7));
    }
  }
  return static_cast<float>(NumberValue(t));
}

std::string ScrambledText(std::mt19937& random) {
  static const std::vector<std::string> pieces = {
      "0", "1", "2", "3", "7", "9", ".", ".5", " ", "(", "(", ")", ")", "-", "+", "*", "/",
      "\\", "^", "SIN", "COS", "ATN", "TAN", "LOG", "LOG10", "LOG2", "EXP", "EXP10", "EXP2",
      "SQR", "ABS", " MOD ", "PI", "X", "E", "5000", "99999", "0.001", "12345678"};
  // "(" and ")" are in the list twice, which makes groups more frequent, balanced or not. A length
  // of 0 gives the empty text.
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 24);
  std::string text;
  for (int i = length(random); i > 0; --i) text += pieces[piece(random)];
  return text;
}

TEST(EvaluatorReference, AgreesWithLiteralRewriting) {
  // A fixed seed repeats the same texts on each run with one standard library; the distributions
  // may draw differently in another.
  std::mt19937 random(20240611);
  // One evaluator serves all the texts, so anything it carried over from one call could show as a
  // mismatch in a later one.
  ExpressionEvaluator evaluator;
  for (int i = 0; i < 20'000; ++i) {
    const std::string normalized = NormalizeExpression(ScrambledText(random));
    const float expected = LiteralReduce(normalized);
    const float got = evaluator.Reduce(normalized);
    ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0)
        << "text \"" << normalized << "\": literal " << expected << ", evaluator " << got;
  }
}

}  // namespace
}  // namespace veltra
