#include "app/commands.h"

#include "app/command_actions.h"
#include "app/command_table.h"

namespace veltra {

void RunCommand(ProgramState& state, Shell& shell, const ProgramPaths& paths, int id) {
  const CommandRow* row = FindCommand(id);
  if (!row || !row->run) return;
  CommandCall call{state, shell, paths, static_cast<CommandId>(id)};
  row->run(call);
}

}  // namespace veltra
