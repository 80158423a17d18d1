#include "app/commands.h"

#include "app/command_actions.h"
#include "app/command_table.h"
#include "app/replay.h"

namespace veltra {

void RunCommand(ProgramState& state, Shell& shell, const ProgramPaths& paths, int id) {
  const CommandRow* row = FindCommand(id);
  if (!row || !row->run) return;
  if (row->id != CommandId::Replay) StopReplay(state, shell);
  CommandCall call{state, shell, paths, static_cast<CommandId>(id)};
  row->run(call);
}

}  // namespace veltra
