/*
 * Stands between the window's events and the routines that work on the program state. Work that
 * may run out of memory is wrapped in SurviveOutOfMemory, with a phrase saying what was going on.
 * Busy guards the entries that draw or change the model, while FrameShown finishes a model's
 * postponed parts after a frame.
 */
#include "app/application/application.h"

#include <utility>
#include <vector>

#include "app/application/start_up.h"
#include "app/commands/animation_tick.h"
#include "app/commands/command_actions.h"
#include "app/commands/commands.h"
#include "app/commands/settings_routine.h"
#include "app/core/drawing.h"
#include "app/core/info_panel.h"
#include "app/core/program_state.h"
#include "app/files/background_build.h"
#include "app/files/file_choice.h"
#include "app/window/layout.h"
#include "model/model_memory.h"
#include "model/model_store.h"

namespace veltra {

Application::Application(Shell& shell, ProgramPaths paths)
    : shell_(shell),
      paths_(std::move(paths)),
      ownedState_(std::make_unique<ProgramState>()),
      state_(*ownedState_) {}

// Defined here, where ProgramState is complete, because unique_ptr cannot delete a type that is
// only declared.
Application::~Application() = default;

const ViewState& Application::View() const { return state_.View; }

bool Application::Busy() const { return state_.RunningBuild != nullptr; }

bool Application::Closing() const { return state_.Closing; }

bool Application::ModelComplete() const {
  return !state_.Model.Pending.colours && !state_.Model.Pending.listing;
}

void Application::StartUp(const std::string& startFile) {
  veltra::StartUp(state_, shell_, paths_, startFile);
}

void Application::Resize() {
  SurviveOutOfMemory(state_, shell_, "while the window was laid out", [&] { ResizeDialog(state_, shell_); });
}

void Application::Destroy() {
  SurviveOutOfMemory(state_, shell_, "while the settings were saved",
                     [&] { SaveSettings(state_, shell_, paths_.SettingsFile, paths_.ConfigFolder); });
}

void Application::Tick() {
  if (Busy()) return;
  SurviveOutOfMemory(state_, shell_, "while the picture was drawn", [&] { AnimationTick(state_, shell_); });
}

void Application::Command(int id) {
  if (Busy()) return;
  SurviveOutOfMemory(state_, shell_, "while the command ran", [&] { RunCommand(state_, shell_, paths_, id); });
}

void Application::OpenDroppedFile(const std::string& path) {
  if (Busy()) return;
  SurviveOutOfMemory(state_, shell_, "while the command ran", [&] {
    CommandCall call{state_, shell_, paths_, CommandId::OpenFile};
    ShowModelFile(call, AbsoluteModelPath(path));
  });
}

void Application::GraphicDoubleClick() {
  if (Busy()) return;
  SurviveOutOfMemory(state_, shell_, "while the picture was drawn", [&] {
    ResetModel(state_.Model);
    FitAndDraw(state_, shell_);
  });
}

void Application::FrameShown() {
  ModelStore& model = state_.Model;
  // Runs after each frame, so a finished model leaves at once.
  if (!model.Pending.colours && !model.Pending.listing) return;
  if (!SurviveOutOfMemory(state_, shell_, "while the model's listing was made", [&] { CompleteModel(model); })) {
    // Not tried again with every frame: the model shows without its listing.
    model.Pending.listing = false;
    // Swapping with an empty temporary frees the vector's memory; clear() would keep its capacity.
    std::vector<TriangleVertices>().swap(model.ListedTriangles);
  }
  SurviveOutOfMemory(state_, shell_, "while the model's listing was shown", [&] { DisplayInfo(state_, shell_); });
  // What the listing was made in (and the build order kept for it) goes back to the system.
  ReturnFreeMemory();
}

void Application::StopBuild() {
  // Only sets a flag and returns without waiting, so Busy can stay true for a while. With no build
  // running it does nothing.
  if (state_.RunningBuild) state_.RunningBuild->stop.store(true);
}

void Application::CloseRequested() {
  // Set before the stop is requested, so that Closing already holds when the build ends.
  state_.Closing = true;
  StopBuild();
}

}  // namespace veltra
