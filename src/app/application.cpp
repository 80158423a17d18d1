/*
 * Passes each window event on to the routine that does the work, handing over the shared state and
 * shell, and the paths where needed.
 */
#include "app/application.h"

#include <utility>

#include "app/animation_tick.h"
#include "app/command_actions.h"
#include "app/commands.h"
#include "app/drawing.h"
#include "app/file_choice.h"
#include "app/layout.h"
#include "app/settings_routine.h"
#include "app/start_up.h"
#include "model/model_store.h"

namespace veltra {

Application::Application(Shell& shell, ProgramPaths paths)
    : shell_(shell), paths_(std::move(paths)) {}

void Application::StartUp(const std::string& startFile) {
  // The qualified name reaches the free function; a bare StartUp would find this member.
  veltra::StartUp(state_, shell_, paths_, startFile);
}
void Application::Resize() { ResizeDialog(state_, shell_); }
void Application::Destroy() { SaveSettings(state_, shell_, paths_.SettingsFile); }
void Application::Tick() { AnimationTick(state_, shell_); }
void Application::Command(int id) { RunCommand(state_, shell_, paths_, id); }

void Application::OpenDroppedFile(const std::string& path) {
  // Takes the same route as the open command, with the path already chosen.
  CommandCall call{state_, shell_, paths_, CommandId::OpenFile};
  ShowModelFile(call, AbsoluteModelPath(path));
}

void Application::GraphicDoubleClick() {
  ResetModel(state_.Model);
  FitAndDraw(state_, shell_);
}

}  // namespace veltra
