#pragma once
// The list halves of the equation commands; their window halves live with the window.
#include "equations/equation_list.h"
#include "model/view_state.h"

namespace veltra {

// The current index held within the list: below 0 or beyond the list reads as 0.
std::int32_t CurrentEquation(const EquationList& equations, const ViewState& view);
// Appends a copy of the current entry described "New Equation", makes it current and sets
// the surfaces display. Returns the new index.
std::int32_t NewEquation(EquationList& equations, ViewState& view);
// Removes the current entry; refuses (returns false, changes nothing) when it is the last.
bool DeleteEquation(EquationList& equations, ViewState& view);
// The next entry becomes current; after the last, the first.
void StepEquation(const EquationList& equations, ViewState& view);

}  // namespace veltra
