/*
 * Changes the equation list and the view's current index together. The commands take their
 * position from CurrentEquation, so a stored index outside the list acts as 0 instead of reaching
 * past the entries.
 */
#include "equations/equation_commands.h"

#include <cstddef>
#include <utility>

namespace veltra {

std::int32_t CurrentEquation(const EquationList& equations, const ViewState& view) {
  const std::int32_t index = view.CurrentEquationIndex;
  // An empty list gives 0 too, which names no entry, so callers must check for that before
  // indexing.
  if (index < 0 || static_cast<std::size_t>(index) >= equations.size()) return 0;
  return index;
}

std::int32_t NewEquation(EquationList& equations, ViewState& view) {
  EquationEntry copy = equations.empty() ? DefaultEquation()
                                         : equations[static_cast<std::size_t>(CurrentEquation(equations, view))];
  copy.Description = "New Equation";
  equations.push_back(std::move(copy));
  const auto index = static_cast<std::int32_t>(equations.size() - 1);
  view.DisplayType = 3;
  view.CurrentEquationIndex = index;
  return index;
}

bool DeleteEquation(EquationList& equations, ViewState& view) {
  if (equations.size() <= 1) return false;
  const std::int32_t index = CurrentEquation(equations, view);
  equations.erase(equations.begin() + index);
  const auto last = static_cast<std::int32_t>(equations.size() - 1);
  // Of three entries, deleting index 2 makes 1 current; deleting index 0 keeps 0, now the entry
  // that followed.
  view.CurrentEquationIndex = index > last ? last : index;
  return true;
}

void StepEquation(const EquationList& equations, ViewState& view) {
  const std::int32_t next = CurrentEquation(equations, view) + 1;
  view.CurrentEquationIndex = static_cast<std::size_t>(next) >= equations.size() ? 0 : next;
}

}  // namespace veltra
