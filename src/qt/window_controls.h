#pragma once
// The buttons of the two toolbars and the items of their drop-down menus, in order.
#include <span>

namespace veltra {

enum class ButtonKind { Push, Check, Group, DropDown, Separator };

struct ButtonSpec {
  int id;  // the command it sends; 0 for a separator
  ButtonKind kind;
  const char* icon;  // resource name of its 16 x 16 image
  const char* label;
};

struct MenuItemSpec {
  const char* text;
  int id;
};

// The popup menu that the arrow of a drop-down button opens.
struct OptionMenuSpec {
  int buttonId;
  std::span<const MenuItemSpec> items;
};

std::span<const ButtonSpec> MainToolbarButtons();
std::span<const ButtonSpec> OptionToolbarButtons();
// The menus of "Display", "Speed", "Angle", "Pt Size" and "Color"; the equation menu of
// "Equation" is built from the equation list.
std::span<const OptionMenuSpec> OptionMenus();

inline constexpr int kEquationButtonId = 221;
inline constexpr int kExitCommandId = 802;

}  // namespace veltra
