/*
 * Wraps the pipeline's ways of making a frame in the steps they share: leave if there is no
 * graphic area, complete the gradient colours if they are shown, run the pipeline into
 * state.Frame, then call AfterFrame. A new drawing function must keep that order, because the
 * read-outs take their figures from state.Frame.
 */
#include "app/core/drawing.h"

#include <algorithm>

#include "app/core/frame_readout.h"
#include "model/model_store.h"
#include "pipeline/frame/pipeline.h"

namespace veltra {

void AfterFrame(ProgramState& state, Shell& shell) {
  state.Replay.running = false;
  ShowFrameReadout(state, shell);
}

void ColoursForDrawing(ProgramState& state) {
  // With Gradient off the colours stay as they are, which spares that work until a frame needs
  // them.
  if (state.View.Gradient != 0) CompleteColours(state.Model);
}

void Draw(ProgramState& state, Shell& shell) {
  if (!state.GraphicAreaExists) return;
  ColoursForDrawing(state);
  RunShortPipeline(state.Model, state.View, shell.GraphicSurface(), state.Frame);
  AfterFrame(state, shell);
}

void DragBothAxes(ProgramState& state, Shell& shell, float aboutX, float aboutY) {
  if (!state.GraphicAreaExists) {
    // Without a graphic area the drag still turns the model. X comes before Y because rotations
    // about different axes do not commute.
    RotateAroundX(state.Model, aboutX);
    RotateAroundY(state.Model, aboutY);
    return;
  }
  ColoursForDrawing(state);
  RunDragPipeline(state.Model, state.View, shell.GraphicSurface(), aboutX, aboutY, state.Frame);
  AfterFrame(state, shell);
}

void DrawAgain(ProgramState& state, Shell& shell) {
  if (!state.GraphicAreaExists) return;
  ColoursForDrawing(state);
  DrawModel(state.Model, state.View, shell.GraphicSurface(), state.Frame);
  AfterFrame(state, shell);
}

void FitAndDraw(ProgramState& state, Shell& shell) {
  if (!state.GraphicAreaExists) return;
  const ShellSize size = shell.GraphicSize();
  // Scaling comes first so that the frame is computed from the fitted points.
  ScaleToFit(state.Model, size.width, size.height);
  ColoursForDrawing(state);
  RunShortPipeline(state.Model, state.View, shell.GraphicSurface(), state.Frame);
  AfterFrame(state, shell);
}

void AnimateStep(ProgramState& state, Shell& shell) {
  if (!state.GraphicAreaExists) return;
  ColoursForDrawing(state);
  RunPipeline(state.Model, state.View, shell.GraphicSurface(), state.View.Angle, state.Frame);
  AfterFrame(state, shell);
}

void ApplyBackColor(ProgramState& state, Shell& shell) {
  if (!state.GraphicAreaExists) return;
  shell.GraphicSurface().SetBackColor(state.View.CurrentBackColor);
}

void MakeTimer(const ViewState& view, Shell& shell) {
  // A period of 0 or below (an edited settings file) would make the timer spin or never fire.
  shell.StartTimer(std::max(view.Speed, 1));
}

}  // namespace veltra
