#pragma once
// The dispatch: an identifier runs what its row of the command table names. Identifiers without
// a row do nothing.
#include "app/core/program_state.h"
#include "app/core/shell.h"

namespace veltra {

void RunCommand(ProgramState& state, Shell& shell, const ProgramPaths& paths, int id);

}  // namespace veltra
