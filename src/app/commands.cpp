#include "app/commands.h"

#include "app/command_actions.h"
#include "app/command_table.h"
#include "app/replay.h"
#include "app/settings_routine.h"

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
