#include "app/commands/commands.h"

#include "app/commands/command_actions.h"
#include "app/commands/command_table.h"
#include "app/commands/replay.h"
#include "app/commands/settings_routine.h"

namespace veltra {

void RunCommand(ProgramState& state, Shell& shell, const ProgramPaths& paths, int id) {
  const CommandRow* row = FindCommand(id);
  if (!row || !row->run) return;
  if (row->id != CommandId::Replay) StopReplay(state, shell);
  const std::int32_t displayType = state.View.DisplayType;
  CommandCall call{state, shell, paths, static_cast<CommandId>(id)};
  row->run(call);
  // The display-mode buttons show DisplayType, also when a command other than theirs ("New")
  // set it.
  if (state.View.DisplayType != displayType) ApplyDisplayModeStates(state.View, shell);
}

}  // namespace veltra
