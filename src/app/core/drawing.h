#pragma once
// The drawing steps the commands combine. Each does nothing until the first layout pass has
// created the graphic area; that pass fits and draws the model itself.
#include "app/core/program_state.h"
#include "app/core/shell.h"

namespace veltra {

// The gradient colours a build left for later, made before a frame that shows them.
void ColoursForDrawing(ProgramState& state);
// RunShortPipeline: the current state without a rotation step.
void Draw(ProgramState& state, Shell& shell);
// RotateAroundX by aboutX, Draw, RotateAroundY by aboutY, Draw, in one frame: the picture
// and the model end as the two would leave them, and the first picture is not drawn.
void DragBothAxes(ProgramState& state, Shell& shell, float aboutX, float aboutY);
// DrawModel: the last frame again, visibility and projection as they were.
void DrawAgain(ProgramState& state, Shell& shell);
// ScaleToFit to the graphic area, then Draw.
void FitAndDraw(ProgramState& state, Shell& shell);
// RunPipeline with Angle: one animated frame.
void AnimateStep(ProgramState& state, Shell& shell);
// What follows every frame drawn: a replay ends, the status bar's read-outs follow the frame.
void AfterFrame(ProgramState& state, Shell& shell);
// The graphic area's background := CurrentBackColor.
void ApplyBackColor(ProgramState& state, Shell& shell);
// Restarts the animation timer with the period Speed (at least 1 ms).
void MakeTimer(const ViewState& view, Shell& shell);

}  // namespace veltra
