#pragma once
// The status bar's second part while a laboratory switch asks for it: with Overdraw on, the
// paints per pixel of the map shown; else with Painter's errors on, how many pixels of the
// frame shown painter's order gets wrong; else, with the stage read-out on, frames per second
// and the time of every pass of the frame, at most four times a second.
#include <cstdint>
#include <optional>
#include <string>

#include "app/core/lab_state.h"
#include "app/core/program_state.h"
#include "app/core/shell.h"

namespace veltra {

// "Overdraw: 3.42 paints per covered pixel, most 57": the mean paints of the pixels painted at
// all, and the most of one pixel.
std::string OverdrawText(std::int64_t paints, std::int64_t covered, std::int64_t most);
// "Painter's errors: 1,234 px (0.81 %)": the share of all pixels of the picture.
std::string PainterErrorsText(std::int64_t errors, std::int64_t pixels);

// The frame's times added to the window. The text is due for the first frame after the window
// starts (without frames per second, which one frame cannot tell) and then for the first frame
// that ends a quarter of a second or more after the last text; it shows the mean time of each
// pass over the frames since then and the last frame's counts. culls says the frame's
// triangles pass culled (its count follows it).
std::optional<std::string> StageReadoutAfter(StageWindow& window, const FrameStats& stats,
                                             bool culls);

// After every frame drawn on the graphic area.
void ShowFrameReadout(ProgramState& state, Shell& shell);
// After a laboratory switch changed: the read-out starts again, and the part is emptied when
// neither read-out is on.
void ResetFrameReadout(ProgramState& state, Shell& shell);

}  // namespace veltra
