#include "equations/grid_expression.h"

#include "equations/grid_text.h"

namespace veltra {
namespace {

constexpr char kMarkX = '\x01';
constexpr char kMarkY = '\x02';

void AppendNormalizedValue(std::string& out, std::string_view valueText) {
  out += '(';
  for (const char c : valueText) out += c == '-' ? '_' : c;
  out += ')';
}

}  // namespace

GridExpression::GridExpression(std::string_view expression) : expression_(expression) {
  if (expression.find_first_of(std::string_view("\x01\x02", 2)) != std::string_view::npos) return;
  std::string marked(expression);
  for (char& c : marked) {
    if (c == 'x') c = kMarkX;
    else if (c == 'y') c = kMarkY;
  }
  std::string normalized;
  ExpressionEvaluator().Normalize(marked, normalized);
  std::size_t start = 0;
  for (std::size_t at = normalized.find_first_of("\x01\x02", 0, 2); at != std::string::npos;
       at = normalized.find_first_of("\x01\x02", start, 2)) {
    pieces_.push_back(normalized.substr(start, at - start));
    variables_.push_back(normalized[at] == kMarkX ? 'x' : 'y');
    start = at + 1;
  }
  pieces_.push_back(normalized.substr(start));
  prepared_ = true;
}

float GridExpression::Evaluate(ExpressionEvaluator& evaluator, std::string& text, std::string_view xText,
                               std::string_view yText) const {
  text.clear();
  if (!prepared_) {
    for (const char c : expression_) {
      if (c == 'x' || c == 'y') {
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
    AppendNormalizedValue(text, variables_[i] == 'x' ? xText : yText);
  }
  text += pieces_.back();
  return evaluator.Reduce(text);
}

}  // namespace veltra
