#pragma once
// The command table: every toolbar button, popup menu item and menu bar item is one short
// fixed sequence of calls. Identifiers without an entry do nothing.
#include "app/program_state.h"
#include "app/shell.h"

namespace veltra {

void RunCommand(ProgramState& state, Shell& shell, const ProgramPaths& paths, int id);

}  // namespace veltra
