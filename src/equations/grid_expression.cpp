/*
 * Splits an equation at its variables once, then evaluates it at many points by joining the pieces
 * with the texts of x and y. The constructor decides between this prepared way and the plain one,
 * and ValueText and Evaluate both follow that choice. So the texts given to Evaluate must come
 * from ValueText of the same object.
 */
#include "equations/grid_expression.h"

#include "equations/grid_text.h"
#include "text/number_text.h"

namespace veltra {
namespace {

constexpr char kMarkX = '\x01';
constexpr char kMarkY = '\x02';
constexpr std::string_view kMarks("\x01\x02", 2);

bool IsMark(char c) { return c == kMarkX || c == kMarkY; }

}  // namespace

GridExpression::GridExpression(std::string_view expression) : expression_(expression) {
  if (expression.find_first_of(kMarks) != std::string_view::npos) return;
  std::string marked(expression);
  // Marked before normalizing, since upper-casing would turn x and y into letters that
  // IsGridVariable no longer accepts.
  for (std::size_t i = 0; i < marked.size(); ++i)
    if (IsGridVariable(expression, i)) marked[i] = expression[i] == 'x' ? kMarkX : kMarkY;
  std::string normalized;
  ExpressionEvaluator().Normalize(marked, normalized);
  std::size_t start = 0;
  for (std::size_t at = 0; at < normalized.size(); ++at) {
    if (!IsMark(normalized[at])) continue;
    pieces_.push_back(normalized.substr(start, at - start));
    variables_.push_back(normalized[at] == kMarkX ? 'x' : 'y');
    start = at + 1;
  }
  // Added even when empty, so there is one piece more than variables: x*y gives an empty piece,
  // "*" and an empty piece.
  pieces_.push_back(normalized.substr(start));
  prepared_ = true;
}

std::string GridExpression::ValueText(ExpressionEvaluator& evaluator, float v) const {
  const std::string text = GridValueText(v);
  if (!prepared_) return text;
  // inside the whole text, the value's characters are normalized by "-" becoming "_" alone
  std::string normalized;
  for (const char c : text) normalized += c == '-' ? '_' : c;
  return NumberText(evaluator.Reduce(normalized), 7);
}

float GridExpression::Evaluate(ExpressionEvaluator& evaluator, std::string& text, std::string_view xText,
                               std::string_view yText) const {
  text.clear();
  if (!prepared_) {
    for (std::size_t i = 0; i < expression_.size(); ++i) {
      const char c = expression_[i];
      if (IsGridVariable(expression_, i)) {
        // ValueText adds no parentheses, so the plain way puts them here to keep a negative value
        // in its own group.
        text += '(';
        text += c == 'x' ? xText : yText;
        text += ')';
      } else {
        text += c;
      }
    }
    return evaluator.Evaluate(text);
  }
  for (std::size_t i = 0; i < variables_.size(); ++i) {
    text += pieces_[i];
    text += variables_[i] == 'x' ? xText : yText;
  }
  text += pieces_.back();
  return evaluator.Reduce(text);
}

}  // namespace veltra
