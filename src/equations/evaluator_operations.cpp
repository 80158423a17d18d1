/*
 * Computes one operation of the evaluator on two numbers. ApplyOperation picks the formula by step
 * and leaves the cases with rules of their own to the helpers and EvaluatorPower. No state is kept
 * between calls.
 */
#include "equations/evaluator_operations.h"

#include <cmath>
#include <limits>

#include "text/rounding.h"

namespace veltra {
namespace {

double LogOrZero(double r, double (*log)(double)) { return r <= 0 ? 0.0 : log(r); }

// Both operands are rounded before dividing: 7.6 and 2 give 8 / 2 = 4, not 3.
double WholeQuotient(double left, double right) {
  return std::trunc(RoundHalfEven(left) / RoundHalfEven(right));
}

double Remainder(double left, double right) {
  if (right == 0) return 0.0;
  return left - right * std::trunc(left / right);
}

}  // namespace

double EvaluatorPower(double left, double right) {
  // Tested before the left operand, so 0 to the power 0 is 1.
  if (right == 0) return 1.0;
  if (left == 0) return right > 0 ? 0.0 : std::numeric_limits<double>::quiet_NaN();
  if (left < 0) {
    // A negative number has no real logarithm, so the exponent is made whole: -2 to the 2.6 gives
    // -8.
    const double whole = RoundHalfEven(right);
    const double magnitude = std::pow(-left, whole);
    return std::fmod(whole, 2.0) != 0 ? -magnitude : magnitude;
  }
  // written as e^(R ln L), not pow, so a result on a rounding boundary falls the same way
  return std::exp(right * std::log(left));
}

double ApplyOperation(std::size_t step, double left, double right) {
  switch (step) {
    case 0: return std::atan(right);
    case 1: return std::cos(right);
    case 2: return std::sin(right);
    case 3: return std::sin(right) / std::cos(right);
    case 4: return LogOrZero(right, [](double r) { return std::log10(r); });
    case 5: return LogOrZero(right, [](double r) { return std::log2(r); });
    case 6: return LogOrZero(right, [](double r) { return std::log(r); });
    case 7: return std::pow(10.0, right);
    case 8: return std::pow(2.0, right);
    case 9: return std::exp(right);
    // A negative operand comes back unchanged instead of giving NaN.
    case 10: return right < 0 ? right : std::sqrt(right);
    case 11: return std::fabs(right);
    case 12: return EvaluatorPower(left, right);
    case 13: return left * right;
    case 14: return left / right;
    case 15: return WholeQuotient(left, right);
    case 16: return Remainder(left, right);
    case 17: return left - right;
    default: return left + right;
  }
}

}  // namespace veltra
