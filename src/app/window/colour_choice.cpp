/*
 * Turns the colour dialog's optional answer into a plain colour.
 */
#include "app/window/colour_choice.h"

namespace veltra {

std::int32_t GetColor(Shell& shell, ViewState& view, std::int32_t color) {
  return shell.ChooseColor(color, view.CustomColors).value_or(color);
}

}  // namespace veltra
