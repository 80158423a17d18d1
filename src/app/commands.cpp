#include "app/commands.h"

#include "app/busy_cursor.h"
#include "app/colour_choice.h"
#include "app/drawing.h"
#include "app/equation_editor.h"
#include "app/file_choice.h"
#include "app/help_text.h"
#include "app/info_panel.h"
#include "app/layout.h"
#include "app/option_cycles.h"
#include "equations/equation_file.h"
#include "model/model_store.h"
#include "pipeline/pipeline.h"
#include "sources/builtin_models.h"
#include "sources/model_files.h"
#include "text/rounding.h"

namespace veltra {
namespace {

void Toggle(std::int32_t& field) { field ^= 1; }

void ToggleNoLine(ViewState& view) {
  view.NoLine = static_cast<float>(RoundToInt32(view.NoLine) ^ 1);
}

// "draw; info", the tail of most option commands.
void DrawAndDescribe(ProgramState& state, Shell& shell) {
  Draw(state, shell);
  DisplayInfo(state, shell);
}

void FitDrawAndDescribe(ProgramState& state, Shell& shell) {
  FitAndDraw(state, shell);
  DisplayInfo(state, shell);
}

void ShowBuiltIn(ProgramState& state, Shell& shell, std::int32_t modelType) {
  state.View.ModelType = modelType;
  BuildLeftPanel(state, shell);
  if (modelType == 1) {
    CreateCube(state.Model);
  } else {
    CreateSphere(state.Model);
  }
  FitDrawAndDescribe(state, shell);
}

// The equation commands that rebuild the surface of the current entry after their own step.
void RebuildEquationSurface(ProgramState& state, Shell& shell) {
  BuildLeftPanel(state, shell);
  BuildEquationModel(state, shell);
  FitDrawAndDescribe(state, shell);
}

// A file that is gone (or a cancelled dialog) changes nothing: model, ModelType and the view
// stay, so what is shown and what ModelType says never disagree.
void ShowModelFile(ProgramState& state, Shell& shell, const std::string& path) {
  if (!ModelFileExists(path)) return;
  state.View.ModelType = 4;
  state.View.CurrentFileName = path;
  BuildLeftPanel(state, shell);
  LoadCurrentModelFile(state, shell);
  FitDrawAndDescribe(state, shell);
}

void ChooseBackground(ProgramState& state, Shell& shell) {
  ViewState& view = state.View;
  view.BackColor = GetColor(shell, view, view.CurrentBackColor);
  view.CurrentBackColor = view.BackColor;
  ApplyBackColor(state, shell);
  Draw(state, shell);
}

void ChooseModelColor(ProgramState& state, Shell& shell, std::int32_t ViewState::*field) {
  ViewState& view = state.View;
  view.*field = GetColor(shell, view, view.*field);
  Draw(state, shell);
}

template <typename T>
bool InRange(int id, int first, std::span<const T> items) {
  return id >= first && id < first + static_cast<int>(items.size());
}

template <typename T>
T Item(int id, int first, std::span<const T> items) {
  return items[static_cast<std::size_t>(id - first)];
}

// The preset items of the speed, angle and point size menus. False when id is none of them.
bool RunPresetCommand(ProgramState& state, Shell& shell, int id) {
  ViewState& view = state.View;
  if (InRange(id, 400, SpeedValues())) {
    view.Speed = Item(id, 400, SpeedValues());
    DisplayInfo(state, shell);
    MakeTimer(view, shell);
  } else if (InRange(id, 420, AngleValues())) {
    view.Angle = Item(id, 420, AngleValues());
    DisplayInfo(state, shell);
  } else if (InRange(id, 440, PointSizeValues())) {
    view.PointSize = Item(id, 440, PointSizeValues());
    DrawAndDescribe(state, shell);
  } else if (id >= 600 && id <= 700) {
    view.CurrentEquationIndex = id - 600;
    view.ModelType = 3;
    RebuildEquationSurface(state, shell);
  } else {
    return false;
  }
  return true;
}

void RunModelCommand(ProgramState& state, Shell& shell, const ProgramPaths& paths, int id) {
  ViewState& view = state.View;
  switch (id) {
    case 210:
      {
        const BusyCursor busy(shell);
        CycleModel(state.Model, view, state.Equations);
      }
      BuildLeftPanel(state, shell);
      FitDrawAndDescribe(state, shell);
      break;
    case 220:
      state.SelectedFileName = SelectFile(view, shell);
      ShowModelFile(state, shell, state.SelectedFileName);
      break;
    case 303: ShowModelFile(state, shell, view.CurrentFileName); break;
    case 300: ShowBuiltIn(state, shell, 1); break;
    case 301: ShowBuiltIn(state, shell, 2); break;
    case 302:
      view.ModelType = 3;
      RebuildEquationSurface(state, shell);
      break;
    case 221:
      view.ModelType = 3;
      BuildLeftPanel(state, shell);
      CycleEquation(state, shell);
      break;
    case 231:
      view.ModelType = 3;
      NewEquation(state, shell);
      RebuildEquationSurface(state, shell);
      break;
    case 239:
      view.ModelType = 3;
      DeleteEquation(state, shell);
      RebuildEquationSurface(state, shell);
      break;
    case 232:
      view.ModelType = 3;
      ModifyCurrentEquation(state, shell);
      RebuildEquationSurface(state, shell);
      break;
    case 233: (void)SaveEquations(state.Equations, paths.EquationsFile); break;
    default: break;
  }
}

}  // namespace

void RunCommand(ProgramState& state, Shell& shell, const ProgramPaths& paths, int id) {
  if (RunPresetCommand(state, shell, id)) return;
  ViewState& view = state.View;
  switch (id) {
    case 201: Toggle(view.PowerOn); break;
    case 202: Toggle(view.RotateX); break;
    case 203: Toggle(view.RotateY); break;
    case 204: Toggle(view.RotateZ); break;
    case 218:
      ResetModel(state.Model);
      FitAndDraw(state, shell);
      break;
    case 219:
      if (view.PowerOn == 0) AnimateStep(state, shell);
      break;
    case 205:
    case 206:
    case 207:
      view.DisplayType = id - 204;
      DrawAndDescribe(state, shell);
      break;
    case 230:
      Toggle(view.DataDisplay);
      BuildLeftPanel(state, shell);
      ResizeDialog(state, shell);
      break;
    case 234: DisplayHelp(shell); break;
    case 208: Toggle(view.BackFace); DrawAndDescribe(state, shell); break;
    case 209: Toggle(view.DepthSort); DrawAndDescribe(state, shell); break;
    case 222: Toggle(view.Projection); DrawAndDescribe(state, shell); break;
    case 215: Toggle(view.Gradient); DrawAgain(state, shell); DisplayInfo(state, shell); break;
    case 216: Toggle(view.Markers); DrawAgain(state, shell); DisplayInfo(state, shell); break;
    case 227: ToggleNoLine(view); DrawAgain(state, shell); DisplayInfo(state, shell); break;
    case 211:
      CycleSpeed(view);
      DrawAndDescribe(state, shell);
      MakeTimer(view, shell);
      break;
    case 212: CycleAngle(view); DrawAndDescribe(state, shell); break;
    case 213: CyclePointSize(view); DrawAndDescribe(state, shell); break;
    case 214:
      CycleColors(view);
      ApplyBackColor(state, shell);
      Draw(state, shell);
      break;
    case 225: ChangeSize(state.Model, +1); Draw(state, shell); break;
    case 226: ChangeSize(state.Model, -1); Draw(state, shell); break;
    case 235: MoveLeft(state.Model); DrawAndDescribe(state, shell); break;
    case 236: MoveRight(state.Model); DrawAndDescribe(state, shell); break;
    case 237: MoveUp(state.Model); DrawAndDescribe(state, shell); break;
    case 238: MoveDown(state.Model); DrawAndDescribe(state, shell); break;
    case 460: ChooseBackground(state, shell); break;
    case 461: ChooseModelColor(state, shell, &ViewState::PointColor); break;
    case 462: ChooseModelColor(state, shell, &ViewState::LineColor); break;
    case 463: ChooseModelColor(state, shell, &ViewState::TriangleColor); break;
    case 802: shell.CloseWindow(); break;
    default: RunModelCommand(state, shell, paths, id); break;
  }
}

}  // namespace veltra
