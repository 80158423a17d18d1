#pragma once
// veltra --stages: the frames of the animation drawn without a window, as the timer draws them
// with the stage read-out on, and one table of what they took: per pass of the frame (under
// the read-out's names) the median and the slowest time, the triangles culled and the
// primitives drawn, then for the last frame's position the overdraw and the painter's errors
// the depth test finds. The frames split their work over the cores the process is given.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/application/command_line.h"
#include "app/core/program_state.h"

namespace veltra {

// The frames timed without an explicit --frames.
inline constexpr int kStageFrames = 50;

struct StageTimes {
  std::string name;
  double median = 0, slowest = 0;  // milliseconds
};

struct StageTable {
  int frames = 0, width = 0, height = 0;
  std::size_t workers = 0;
  std::int64_t points = 0, triangles = 0;
  std::vector<StageTimes> stages;  // in the frame's order, the passes that ran
  std::int64_t culled = -1;        // -1: the frame culls nothing
  std::int64_t drawn = 0;
  std::int64_t paints = 0, covered = 0, most = 0;  // overdraw
  std::int64_t errorPixels = 0, pixels = 0;
};

// Draws the frames line asks for on state's fitted (and turned) model and measures them.
StageTable MeasureStages(const CommandLine& line, ProgramState& state);
// The table as --stages prints it, lines ended by LF.
std::string StageTableText(const StageTable& table);

}  // namespace veltra
