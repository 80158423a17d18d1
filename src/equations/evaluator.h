#pragma once
// The text-rewriting evaluator of z = f(x, y), with x and y already replaced by numbers.
// It builds no parse tree: it evaluates parenthesised groups, then applies the nineteen
// operations in a fixed order at their leftmost occurrence, writing every result (rounded to
// two decimals) back into the text; the value is whatever number the text finally reads as.
// Every text yields a number; nothing is reported.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veltra {

// ReduceExpression of NormalizeExpression of the text; the caller's text is not changed.
float EvaluateEquation(std::string_view expression);
// Blanks trimmed, upper-cased, LOG10 LOG2 EXP10 EXP2 PI and "-" rewritten.
std::string NormalizeExpression(std::string_view expression);
// The rewriting itself, on a text already normalized.
float ReduceExpression(std::string_view text);

// The same evaluator with buffers that live across calls, so evaluating point after point
// allocates nothing once the buffers have grown. One per thread, made by the caller (each
// worker of a grid build has its own); each call of the free functions above makes one.
class ExpressionEvaluator {
 public:
  float Evaluate(std::string_view expression);
  float Reduce(std::string_view text);
  // Writes NormalizeExpression of the expression into out.
  void Normalize(std::string_view expression, std::string& out);

 private:
  void CloseGroup();
  float ReduceGroupFree(std::string_view text);
  void ApplyOccurrences(std::size_t step);
  std::size_t ApplyAtEnd(std::size_t step, double right);

  std::string normalized_;
  std::string scratch_;
  std::string text_;   // the text read so far, every closed group already replaced
  std::vector<std::size_t> openGroups_;  // where in text_ each open group begins
  std::string current_;
  std::string next_;
};

}  // namespace veltra
