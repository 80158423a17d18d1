#pragma once
// The nineteen operations of the rewriting evaluator, in the order it applies them.
#include <array>
#include <string_view>

namespace veltra {

inline constexpr std::array<std::string_view, 19> kOperationNames = {
    "ATN", "COS",    "SIN", "TAN", "LOGTEN", "LOGTWO", "LOG", "EXPTEN", "EXPTWO", "EXP",
    "SQR", "ABS",    "^",   "*",   "/",      "\\",     "MOD", "_",      "+"};

// Operation `step` (an index into kOperationNames) of the left and right operand, in double
// precision and not yet rounded. Functions read the right operand only.
double ApplyOperation(std::size_t step, double left, double right);

// "^": L to the power R with the evaluator's own rules for 0 and for a negative L.
double EvaluatorPower(double left, double right);

}  // namespace veltra
