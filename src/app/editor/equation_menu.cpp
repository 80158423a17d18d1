/*
 * Fills the equation menu from the list, one item per entry up to the number of command ids set
 * aside for it; entries beyond that are only counted in a closing note. Each item's id is derived
 * from its list index, so the menu has to be rebuilt when entries change places.
 */
#include "app/editor/equation_menu.h"

#include <algorithm>

#include "app/core/command_id.h"
#include "text/blanks.h"

namespace veltra {
namespace {

void AppendEntry(const EquationList& equations, std::size_t i, Shell& shell) {
  shell.AppendEquationMenuItem(Number(ItemOf(CommandId::EquationItemFirst, static_cast<int>(i))),
                               TrimBlanks(equations[i].Expression.Trimmed()));
}

// The count with a comma between each group of three digits.
std::string GroupedDigits(std::size_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // With seven digits a comma goes before positions 1 and 4, turning 1234567 into 1,234,567; i >
    // 0 keeps 123 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

std::size_t EquationMenuItems() {
  const int last = Offset(CommandId::EquationItemLast, CommandId::EquationItemFirst);
  return static_cast<std::size_t>(last) + 1;
}

std::string MoreEquationsText(std::size_t more) {
  return "\xE2\x80\xA6 " + GroupedDigits(more) + (more == 1 ? " more equation" : " more equations");
}

void CreateDropdownMenu(const EquationList& equations, Shell& shell) {
  shell.ClearEquationMenu();
  const std::size_t shown = std::min(equations.size(), EquationMenuItems());
  for (std::size_t i = 0; i < shown; ++i) AppendEntry(equations, i, shell);
  if (equations.size() > shown) {
    shell.AppendEquationMenuNote(MoreEquationsText(equations.size() - shown));
  }
}

void AddEquationMenuItem(const EquationList& equations, std::size_t added, Shell& shell) {
  // Past the limit the entry gets no item of its own, but the count in the closing note changes,
  // so the menu is rebuilt.
  if (added < EquationMenuItems()) {
    AppendEntry(equations, added, shell);
  } else {
    CreateDropdownMenu(equations, shell);
  }
}

}  // namespace veltra
