// The evaluator on arbitrary text, then the surface generator on a 5 x 4 grid of that
// expression, and frames of the surface.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "equations/equation_list.h"
#include "equations/equation_model.h"
#include "equations/evaluator.h"
#include "fuzz/fuzz_checks.h"
#include "text/number_text.h"

namespace {

// Long enough for every construct; short enough that a text rewritten once per operation
// stays fast.
constexpr std::size_t kMaxExpression = 2048;

bool SameLetter(char c, char lower) { return c == lower || c == lower - 'a' + 'A'; }

// The generator's substitution of one variable: every x (or y) becomes its value in
// parentheses, except the x of "exp" in any case, which belongs to a function's name.
std::string Substitute(std::string_view text, char variable, float value) {
  const std::string number = "(" + veltra::SignedNumberText(value, 7) + ")";
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool ofExp = variable == 'x' && i > 0 && i + 1 < text.size() && SameLetter(text[i - 1], 'e') &&
                       SameLetter(text[i + 1], 'p');
    if (text[i] == variable && !ofExp)
      out += number;
    else
      out += text[i];
  }
  return out;
}

veltra::EquationEntry SmallGrid(std::string_view expression) {
  veltra::EquationEntry e = veltra::DefaultEquation();
  e.Expression = veltra::PadEquationText(expression);
  e.XMin = -2, e.XMax = 2, e.XStep = 1;      // 5 columns
  e.YMin = -1.5f, e.YMax = 1.5f, e.YStep = 1;  // 4 rows
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), std::min(size, kMaxExpression));
  const float value = veltra::EvaluateEquation(text);
  // The evaluator that keeps its buffers must agree with the free function, also on a
  // second use of the same buffers.
  veltra::ExpressionEvaluator evaluator;
  FUZZ_CHECK(veltra::fuzz::SameBits(evaluator.Evaluate(text), value));
  FUZZ_CHECK(veltra::fuzz::SameBits(evaluator.Evaluate(text), value));

  const veltra::EquationList list = {SmallGrid(text)};
  veltra::ModelStore store;
  veltra::CreateEquationModel(store, list, 0);
  veltra::fuzz::CheckBuiltModel(store);
  FUZZ_CHECK(store.PointCount() == 20 && store.TriangleCount() == 24);
  for (std::size_t j = 1; j < store.Triangles.size(); ++j) {
    const veltra::ModelTriangle& t = store.Triangles[j];
    FUZZ_CHECK(veltra::IsModelPoint(store, t.vertex1) && veltra::IsModelPoint(store, t.vertex2) &&
               veltra::IsModelPoint(store, t.vertex3));
  }
  const veltra::EquationEntry& e = list[0];
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 4; ++r) {
      const veltra::ModelPoint& p = store.Points[static_cast<std::size_t>(4 * c + r + 1)];
      const float x = e.XMin + static_cast<float>(c);
      const float y = e.YMin + static_cast<float>(r);
      FUZZ_CHECK(p.x == x && p.y == y);
      const float z =
          veltra::EvaluateEquation(Substitute(Substitute(e.Expression.Padded(), 'x', x), 'y', y));
      FUZZ_CHECK(veltra::fuzz::SameBits(p.z, z));
    }
  }
  veltra::fuzz::RunFrames(store);
  return 0;
}
