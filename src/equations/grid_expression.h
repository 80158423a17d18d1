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

  // What stands for the grid value v in the text handed to Evaluate, the same for every
  // point on its column or row.
  std::string ValueText(ExpressionEvaluator& evaluator, float v) const;

  // EvaluateEquation of SubstituteGridValues(expression, x, y), given ValueText of x and of
  // y. `text` is the caller's scratch buffer.
  float Evaluate(ExpressionEvaluator& evaluator, std::string& text, std::string_view xText,
                 std::string_view yText) const;

 private:
  // Normalizing the substituted text is normalizing the expression around the variables:
  // the group of a value begins with "(" and ends with ")", which no rewrite matches and
  // which are no blanks, and the only rewrite the value's own characters take is "-" to "_".
  // And that group holds no other, so it is always evaluated on its own, to the same result
  // wherever it stands. So the expression is normalized once with the variables standing
  // as marks, each value's group is evaluated once, and each point only puts the results in.
  // An expression that holds a mark character itself takes the plain way.
  bool prepared_ = false;
  std::string expression_;           // the plain way: the text as given
  std::vector<std::string> pieces_;  // the normalized text between the variables
  std::vector<char> variables_;      // 'x' or 'y' after each piece but the last
};

}  // namespace veltra
