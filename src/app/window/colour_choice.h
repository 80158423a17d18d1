#pragma once
#include <cstdint>

#include "app/core/shell.h"
#include "model/view_state.h"

namespace veltra {

// The colour dialog with the given colour preselected and the view's 16 custom colours, which
// it may change in place; the chosen colour, or the given one when the user cancels.
std::int32_t GetColor(Shell& shell, ViewState& view, std::int32_t color);

}  // namespace veltra
