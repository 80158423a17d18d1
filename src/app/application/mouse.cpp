// Mouse-drag rotation and wheel zoom over the graphic area.
#include "app/application/application.h"
#include "app/commands/option_cycles.h"
#include "app/core/drawing.h"
#include "app/files/background_build.h"
#include "pipeline/frame/pipeline.h"

namespace veltra {
namespace {

// Radians per pixel of drag, whatever Angle holds.
constexpr double kDragRadiansPerPixel = 0.02;

}  // namespace

void Application::MousePress(int x, int y) {
  if (Busy()) return;
  // Automatic rotation is looked at only here: a drag that started goes on if it is switched on.
  if (state_.View.PowerOn != 0) return;
  state_.Dragging = 1;
  state_.LastCursorX = x;
  state_.LastCursorY = y;
}

void Application::MouseMove(int x, int y) {
  if (state_.Dragging != 1 || Busy()) return;
  const std::int64_t dx = static_cast<std::int64_t>(state_.LastCursorX) - x;
  const std::int64_t dy = static_cast<std::int64_t>(state_.LastCursorY) - y;
  state_.LastCursorX = x;
  state_.LastCursorY = y;
  // The front follows the mouse up the screen, also for a model shown with y up.
  const double up = state_.Model.YUp ? -1 : 1;
  const auto aboutX = static_cast<float>(up * kDragRadiansPerPixel * static_cast<double>(dy));
  const auto aboutY = static_cast<float>(-kDragRadiansPerPixel * static_cast<double>(dx));
  SurviveOutOfMemory(state_, shell_, "while the picture was drawn", [&] {
    if (state_.View.RotateY == 1 && state_.View.RotateX == 1) {
      DragBothAxes(state_, shell_, aboutX, aboutY);
      return;
    }
    if (state_.View.RotateY == 1) {
      RotateAroundX(state_.Model, aboutX);
      Draw(state_, shell_);
    }
    if (state_.View.RotateX == 1) {
      RotateAroundY(state_.Model, aboutY);
      Draw(state_, shell_);
    }
  });
}

void Application::MouseRelease() { state_.Dragging = 0; }

void Application::Wheel(int delta) {
  if (delta == 0 || Busy()) return;
  SurviveOutOfMemory(state_, shell_, "while the picture was drawn", [&] {
    ChangeSize(state_.Model, delta > 0 ? +1 : -1);
    Draw(state_, shell_);
  });
}

}  // namespace veltra
