#pragma once
// An equation prepared once for evaluation at every point of its grid.
#include <string>
#include <string_view>
#include <vector>

#include "equations/evaluator.h"

namespace veltra {

class GridExpression {
 public:
  explicit GridExpression(std::string_view expression);

  // EvaluateEquation of SubstituteGridValues(expression, x, y), given the two grid value
  // texts as AppendGridValueText writes them. `text` is the caller's scratch buffer.
  float Evaluate(ExpressionEvaluator& evaluator, std::string& text, std::string_view xText,
                 std::string_view yText) const;

 private:
  // Normalizing the substituted text is normalizing the expression around the variables:
  // every group of a value begins with "(" and ends with ")", which no rewrite matches and
  // which are no blanks, and the only rewrite the value's own characters take is "-" to "_".
  // So the expression is normalized once, with the variables standing as marks, and each
  // point only puts its values in. An expression that holds a mark character itself takes
  // the plain way.
  bool prepared_ = false;
  std::string expression_;              // the plain way: the text as given
  std::vector<std::string> pieces_;     // the normalized text between the variables
  std::vector<char> variables_;         // 'x' or 'y' after each piece but the last
};

}  // namespace veltra
