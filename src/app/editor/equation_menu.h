#pragma once
// The equation menu of the "Equation" button: one item per entry that has a command of its own
// (the first 101, commands EquationItemFirst to EquationItemLast), and after them, when the
// list is longer, one greyed item saying how many more entries "Equation" steps through.
#include <cstddef>
#include <string>

#include "app/core/shell.h"
#include "equations/equation_list.h"

namespace veltra {

// How many entries the menu lists at most.
std::size_t EquationMenuItems();

// "… 12,345 more equations", or "… 1 more equation".
std::string MoreEquationsText(std::size_t more);

// EquationMenu anew, each item showing its entry's expression trimmed; work in proportion to
// the items shown, whatever the length of the list.
void CreateDropdownMenu(const EquationList& equations, Shell& shell);

// The menu after `added`, the index of the new last entry, joined the list: its item appended
// while the menu has room for it, else the count of the last item raised.
void AddEquationMenuItem(const EquationList& equations, std::size_t added, Shell& shell);

}  // namespace veltra
