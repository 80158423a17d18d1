#pragma once
// The text-rewriting evaluator of z = f(x, y), with x and y already replaced by numbers.
#include <string>
#include <string_view>

namespace veltra {

float EvaluateEquation(std::string_view expression);
std::string NormalizeExpression(std::string_view expression);
float ReduceExpression(std::string_view text);

}  // namespace veltra
