#pragma once
// The command table: one row per command, read by everything that shows or runs a command — the
// toolbars and menus (built from it in qt/), the tooltips, the button states the settings set,
// and the dispatch. Adding a command is adding its row (and the function it runs).
#include <optional>
#include <span>

#include "app/core/command_id.h"
#include "model/view_state.h"

namespace veltra {

struct CommandCall;  // app/command_actions.h

enum class CommandKind {
  Button,    // a push button
  Check,     // a button that toggles its own pressed state
  Group,     // one of a group of buttons of which pressing one releases the others
  DropDown,  // a button whose body sends the command and whose arrow opens a menu
  MenuItem,
};

// Where a command sits. Toolbars and menus list their rows in the order of the table.
enum class CommandPlace {
  MainToolbar,
  OptionToolbar,
  FileMenu,
  ModelMenu,
  SpeedMenu,
  AngleMenu,
  PointSizeMenu,
  ColorMenu,
  EquationMenu,  // its items are the equation list's entries, built as the list changes
};

// The menus of the menu bar, in their order. Every toolbar command is an item of one of them,
// grouped as the toolbars group them, so that every command can be reached from the keyboard.
enum class MenuBarMenu { None, File, Model, Equation, View, Options, Laboratory, Help };

struct CommandRow {
  CommandId id;
  CommandId last;  // the last identifier of a run of items sharing the row; else id
  CommandKind kind;
  CommandPlace place;
  bool gapBefore;        // a separator comes before it on its toolbar or menu
  const char* icon;      // resource name of its 16 x 16 image (toolbar buttons only)
  const char* label;     // nullptr for a run of items whose texts come from elsewhere
  const char* tooltip;   // nullptr: none
  // Its key sequence ("Ctrl+O", "Space", "B"): the desktop's standard one where there is one,
  // else a plain key; the menus show it beside the item. nullptr: none.
  const char* shortcut;
  CommandPlace menu;     // what the arrow of a drop-down button opens
  void (*run)(CommandCall& call);
  // What a check or group button shows pressed; nullptr for the others.
  bool (*pressed)(const ViewState& view);
  // The menu bar's menu that also holds it (the File menu's rows are its items anyway).
  MenuBarMenu menuBar = MenuBarMenu::None;
};

// Every row. The rows of one toolbar or menu come in the order they are shown; rows of
// different places interleave where the order of the button states the settings set asks it.
std::span<const CommandRow> CommandTable();
// The row of an identifier (a run of items included), or nullptr.
const CommandRow* FindCommand(int id);
// The tooltip of a command, or nullptr when it has none.
const char* CommandTooltip(int id);
// The item of the speed, angle or point size menu that holds the current value, which the menu
// marks with a check; nothing for the other menus and for a value none of the items holds.
std::optional<CommandId> CurrentMenuItem(CommandPlace menu, const ViewState& view);
bool MenuMarksCurrentValue(CommandPlace menu);

}  // namespace veltra
