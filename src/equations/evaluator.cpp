#include "equations/evaluator.h"

#include <array>
#include <cstdint>
#include <utility>

#include "equations/evaluator_operations.h"
#include "text/ascii_case.h"
#include "text/number_text.h"
#include "text/number_value.h"
#include "text/rounding.h"

namespace veltra {
namespace {

constexpr int kDigits = 7;
constexpr std::size_t kPlus = kOperationNames.size() - 1;

// The rewrites of the user's spellings, applied one after the other, each over the whole text.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kSpellings = {{
    {"LOG10", "LOGTEN"},
    {"LOG2", "LOGTWO"},
    {"EXP10", "EXPTEN"},
    {"EXP2", "EXPTWO"},
    {"PI", "3.14159"},
    {"-", "_"},  // the user's minus becomes an operation; "-" is left to signs written back
}};

constexpr bool IsOperandChar(char c) {
  return c == ' ' || c == '.' || c == '-' || (c >= '0' && c <= '9');
}

// For each character, the operations whose name begins with it: a text without any of
// those characters needs no search for them.
using OperationSet = std::uint32_t;
constexpr std::array<OperationSet, 256> MakeFirstCharacters() {
  std::array<OperationSet, 256> table{};
  for (std::size_t step = 0; step < kOperationNames.size(); ++step)
    table[static_cast<unsigned char>(kOperationNames[step][0])] |= OperationSet{1} << step;
  return table;
}
constexpr std::array<OperationSet, 256> kFirstCharacters = MakeFirstCharacters();

OperationSet PossibleOperations(std::string_view text) {
  OperationSet set = 0;
  for (const char c : text) set |= kFirstCharacters[static_cast<unsigned char>(c)];
  return set;
}

std::string_view TrimmedBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// An operand is read as a 4-byte real; an empty one is 0.
double OperandValue(std::string_view run) {
  const std::string_view trimmed = TrimmedBlanks(run);
  if (trimmed.empty()) return 0.0;
  return static_cast<float>(NumberValue(trimmed));
}

float RoundToHundredths(float v) {
  return static_cast<float>(RoundHalfEven(static_cast<double>(v) * 100.0) / 100.0);
}

void ReplaceAll(const std::string& in, std::string_view from, std::string_view to, std::string& out) {
  out.clear();
  std::size_t start = 0;
  for (std::size_t at = in.find(from); at != std::string::npos; at = in.find(from, start)) {
    out.append(in, start, at - start);
    out.append(to);
    start = at + from.size();
  }
  out.append(in, start, std::string::npos);
}

}  // namespace

void ExpressionEvaluator::Normalize(std::string_view expression, std::string& out) {
  out.assign(TrimmedBlanks(expression));
  ToUpperAsciiInPlace(out);
  for (const auto& [from, to] : kSpellings) {
    if (out.find(from) == std::string::npos) continue;
    ReplaceAll(out, from, to, scratch_);
    out.swap(scratch_);
  }
}

float ExpressionEvaluator::Evaluate(std::string_view expression) {
  Normalize(expression, normalized_);
  return Reduce(normalized_);
}

// Groups are evaluated innermost first as their ")" arrives, which gives what evaluating the
// leftmost group first and recursing into it gives: a group's value depends on its own text
// alone, and its text is complete, inner groups replaced, when its ")" is reached. The depth
// of nesting therefore costs no stack, and every character is copied a bounded number of
// times. A "(" left open at the end of the text is closed there, innermost first.
float ExpressionEvaluator::Reduce(std::string_view text) {
  text_.clear();
  openGroups_.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t mark = start;
    while (mark < text.size() && text[mark] != '(' && text[mark] != ')') ++mark;
    text_.append(text, start, mark - start);
    if (mark == text.size()) break;
    if (text[mark] == '(') {
      openGroups_.push_back(text_.size());
    } else if (!openGroups_.empty()) {
      CloseGroup();
    } else {
      text_.push_back(')');  // without a partner it stays, and ends the final reading there
    }
    start = mark + 1;
  }
  while (!openGroups_.empty()) CloseGroup();
  return ReduceGroupFree(text_);
}

void ExpressionEvaluator::CloseGroup() {
  const std::size_t begin = openGroups_.back();
  openGroups_.pop_back();
  const float value = ReduceGroupFree(std::string_view(text_).substr(begin));
  text_.resize(begin);
  AppendNumberText(text_, value, kDigits);
}

float ExpressionEvaluator::ReduceGroupFree(std::string_view text) {
  current_.assign(text);
  const OperationSet possible = PossibleOperations(current_);
  for (std::size_t step = 0; step < kOperationNames.size(); ++step) {
    // a "+" may also come from an exponent form written back by an earlier operation
    if (step == kPlus || (possible & (OperationSet{1} << step)) != 0) ApplyOccurrences(step);
  }
  return static_cast<float>(NumberValue(current_));
}

// Applies the operation at each of its occurrences from the left. No operation but "+"
// writes back its own name and none joins characters into a name, so the occurrences are
// those of the text as it stands, taken in order; the left operand of each lies at the end
// of what has been rewritten so far (possibly the result just written).
void ExpressionEvaluator::ApplyOccurrences(std::size_t step) {
  const std::string_view name = kOperationNames[step];
  std::size_t at = current_.find(name);
  if (at == std::string::npos) return;
  next_.clear();
  std::size_t from = 0;
  while (at != std::string::npos) {
    next_.append(current_, from, at - from);
    const std::size_t rightBegin = at + name.size();
    std::size_t rightEnd = rightBegin;
    while (rightEnd < current_.size() && IsOperandChar(current_[rightEnd])) ++rightEnd;
    std::size_t written =
        ApplyAtEnd(step, OperandValue(std::string_view(current_).substr(rightBegin, rightEnd - rightBegin)));
    if (step == kPlus) {
      // A result of 10^7 or more was written as d.dddE+n: that "+" is now the leftmost one.
      // Its left operand is empty (after the E) and its right one the exponent's digits,
      // which end the written text.
      for (std::size_t plus = next_.find('+', written); plus != std::string::npos;
           plus = next_.find('+', written)) {
        const double exponent = OperandValue(std::string_view(next_).substr(plus + 1));
        next_.resize(plus);
        written = ApplyAtEnd(step, exponent);
      }
    }
    from = rightEnd;
    at = current_.find(name, from);
  }
  next_.append(current_, from, std::string::npos);
  current_.swap(next_);
}

// Applies the operation with the operand run at the end of next_ on its left, replaces that
// run by the result and returns where the result begins.
std::size_t ExpressionEvaluator::ApplyAtEnd(std::size_t step, double right) {
  std::size_t leftBegin = next_.size();
  while (leftBegin > 0 && IsOperandChar(next_[leftBegin - 1])) --leftBegin;
  const double left = OperandValue(std::string_view(next_).substr(leftBegin));
  const auto result = static_cast<float>(ApplyOperation(step, left, right));
  next_.resize(leftBegin);
  AppendNumberText(next_, RoundToHundredths(result), kDigits);
  return leftBegin;
}

// The free functions each work in an evaluator of their own; callers that evaluate many texts
// keep an ExpressionEvaluator instead.
float EvaluateEquation(std::string_view expression) { return ExpressionEvaluator().Evaluate(expression); }

std::string NormalizeExpression(std::string_view expression) {
  std::string out;
  ExpressionEvaluator().Normalize(expression, out);
  return out;
}

float ReduceExpression(std::string_view text) { return ExpressionEvaluator().Reduce(text); }

}  // namespace veltra
