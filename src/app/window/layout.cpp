#include "app/window/layout.h"

#include <algorithm>

#include "app/core/drawing.h"
#include "app/core/info_panel.h"
#include "app/core/suspended_redraw.h"
#include "app/window/window_fit.h"
#include "model/model_store.h"
#include "pipeline/frame/pipeline.h"

namespace veltra {
namespace {

constexpr int kPanelWidth = 175;
constexpr int kPanelTop = 20;
constexpr int kPanelTopBelowEditor = 120;
constexpr int kBottomMargin = 10;

// Client sizes come from the window system; the difference is taken wide so that no size,
// however odd, overflows.
int Shrunk(int size, int margin, int minimum) {
  const std::int64_t value = static_cast<std::int64_t>(size) - margin;
  return static_cast<int>(std::max<std::int64_t>(value, minimum));
}

void LayOut(ProgramState& state, Shell& shell);

}  // namespace

ShellRect GraphicAreaRect(ShellSize client, std::int32_t dataDisplay) {
  const int left = dataDisplay == 1 ? 195 : 10;
  const int sideMargins = dataDisplay == 1 ? 205 : 20;
  return {left, 0, Shrunk(client.width, sideMargins, 1),
          Shrunk(client.height, kBottomMargin, 1)};
}

ShellRect TimingBarRect() { return {10, 0, 170, 15}; }

ShellRect InfoPanelRect(ShellSize client, bool belowEquationEditor) {
  const int top = belowEquationEditor ? kPanelTopBelowEditor : kPanelTop;
  return {10, top, kPanelWidth, Shrunk(client.height, top + kBottomMargin, 0)};
}

const std::array<EditBoxPlace, 8>& EquationEditorBoxes() {
  static const std::array<EditBoxPlace, 8> boxes{{
      {520, {10, 20, 170, 20}},
      {527, {10, 45, 170, 20}},
      {521, {10, 70, 50, 20}},
      {522, {70, 70, 50, 20}},
      {523, {130, 70, 50, 20}},
      {524, {10, 95, 50, 20}},
      {525, {70, 95, 50, 20}},
      {526, {130, 95, 50, 20}},
  }};
  return boxes;
}

void ResizeDialog(ProgramState& state, Shell& shell) {
  if (shell.IsMinimized()) return;
  {
    const SuspendedRedraw suspended(shell);
    LayOut(state, shell);
  }
  // While a build runs the panel says what is built; the options may already name the model
  // being built while the old one is shown, so describing them now would describe neither.
  if (!state.RunningBuild) DisplayInfo(state, shell);
}

namespace {

// Steps 3 to 8 of the layout rule: the graphic area anew, the panel's height, fit and draw.
void LayOut(ProgramState& state, Shell& shell) {
  ViewState& view = state.View;
  const ShellSize client = shell.ClientSize();
  const ShellRect area = BoundedToDesktop(GraphicAreaRect(client, view.DataDisplay), shell.DesktopSize());
  shell.CreateGraphicArea(area);
  state.GraphicAreaExists = true;
  view.GraphicCentreX = static_cast<float>(area.width) / 2.0f;
  view.GraphicCentreY = static_cast<float>(area.height) / 2.0f;
  if (view.DataDisplay == 1) {
    const ShellRect panel = InfoPanelRect(client, view.ModelType == 3);
    shell.ResizeInfoPanel(panel.width, panel.height);
  }
  Surface& surface = shell.GraphicSurface();
  surface.SetBackColor(view.CurrentBackColor);
  ScaleToFit(state.Model, area.width, area.height);
  ColoursForDrawing(state);
  RunShortPipeline(state.Model, view, surface, state.Frame);
  AfterFrame(state, shell);
}

}  // namespace

}  // namespace veltra
