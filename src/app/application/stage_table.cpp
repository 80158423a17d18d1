/*
 * Times the stages of a run of animation frames and lays the results out as text. MeasureStages
 * draws the frames with the stage read-out on, gathers each stage's times from state.Frame.stats,
 * and reduces them to a median and a slowest time. CountLastFrame then draws the final position
 * twice more for the overdraw and painter's error counts. All draws share state.Frame, so figures
 * of the timed frames have to be taken before those extra draws.
 */
#include "app/application/stage_table.h"

#include <algorithm>
#include <charconv>

#include "app/application/render_frames.h"
#include "app/core/frame_readout.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"
#include "pipeline/workers/worker_pool.h"
#include "text/quantity_text.h"

namespace veltra {
namespace {

// Takes its own copy, so sorting leaves the caller's times in frame order. An even count averages
// the middle two: 4, 1, 3, 2 gives 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// Three decimals, with a point whatever the locale; a value too long for the buffer prints as "?".
std::string Fixed(double value) {
  char text[64];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("?");
}

std::string Padded(std::string text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string blanks(width - text.size(), ' ');
  return right ? blanks + text : text + blanks;
}

// The last frame's position drawn again, once counting its overdraw and once marking where
// painter's order and the depth test disagree.
void CountLastFrame(ProgramState& state, const ViewState& timed, RasterSurface& surface,
                    StageTable& table) {
  // Works on a copy with the stage read-out off, one counting mode at a time. The short pipeline
  // is used so that the model is not turned on from the last timed position.
  ViewState view = timed;
  view.StageReadout = 0;
  view.PainterErrors = 0;
  view.Overdraw = 1;
  RunShortPipeline(state.Model, view, surface, state.Frame);
  const FrameStats& stats = state.Frame.stats;
  // A negative count is shown as 0.
  table.paints = std::max<std::int64_t>(stats.overdrawPaints, 0);
  table.covered = stats.overdrawCovered;
  table.most = stats.overdrawMost;
  view.Overdraw = 0;
  view.PainterErrors = 1;
  RunShortPipeline(state.Model, view, surface, state.Frame);
  table.errorPixels = std::max<std::int64_t>(stats.errorPixels, 0);
  table.pixels = stats.pixels;
}

}  // namespace

StageTable MeasureStages(const CommandLine& line, ProgramState& state) {
  StageTable table;
  table.frames = line.frames > 0 ? line.frames : kStageFrames;
  table.width = line.width;
  table.height = line.height;
  table.workers = FrameWorkers();
  table.points = std::max(state.Model.PointCount(), 0);
  table.triangles = std::max(state.Model.TriangleCount(), 0);
  RasterSurface surface(line.width, line.height);
  // A copy, so the centre and the read-out switch set here do not reach state.View.
  ViewState view = state.View;
  view.GraphicCentreX = static_cast<float>(line.width) / 2.0f;
  view.GraphicCentreY = static_cast<float>(line.height) / 2.0f;
  view.StageReadout = 1;
  surface.SetBackColor(view.CurrentBackColor);
  FitAndTurn(line, state.Model);
  std::array<std::vector<double>, kFrameStages> times;
  std::array<const char*, kFrameStages> names{};
  for (int k = 0; k < table.frames; ++k) {
    RunPipeline(state.Model, view, surface, view.Angle, state.Frame);
    const FrameStats& stats = state.Frame.stats;
    for (std::size_t s = 0; s < kFrameStages; ++s) {
      // A stage that sat out a frame adds no time for it, rather than a 0 that would pull the
      // median down; if it ran in 30 of 50 frames, the median is over 30.
      if (!stats.ran[s]) continue;
      times[s].push_back(stats.ms[s]);
      names[s] = stats.names[s];
    }
  }
  for (std::size_t s = 0; s < kFrameStages; ++s) {
    if (times[s].empty() || names[s] == nullptr) continue;
    table.stages.push_back(
        {names[s], Median(times[s]), *std::max_element(times[s].begin(), times[s].end())});
  }
  // Culling counts only for display type 3 with BackFace on and at least one triangle. Otherwise
  // -1 tells StageTableText to leave the figure out, while a true 0 is still printed.
  const bool culls = view.DisplayType == 3 && view.BackFace == 1 && table.triangles > 0;
  table.culled = culls ? state.Frame.stats.culled : -1;
  table.drawn = state.Frame.stats.drawn;
  CountLastFrame(state, view, surface, table);
  return table;
}

std::string StageTableText(const StageTable& t) {
  std::string text = GroupedNumber(t.frames) + (t.frames == 1 ? " frame" : " frames") + " of " +
                     GroupedNumber(t.points) + " points and " + GroupedNumber(t.triangles) +
                     " triangles at " + std::to_string(t.width) + "x" + std::to_string(t.height) +
                     " on " + GroupedNumber(static_cast<std::int64_t>(t.workers)) +
                     (t.workers == 1 ? " core" : " cores") + "\n";
  // Starts at the length of the heading "stage", so the column is never narrower than its title.
  std::size_t nameWidth = 5;
  for (const StageTimes& s : t.stages) nameWidth = std::max(nameWidth, s.name.size());
  // Each of the two time headings is 12 characters wide with its blanks, matching the width of 12
  // given to Padded below; change them together.
  text += Padded("stage", nameWidth, false) + "   median ms  slowest ms\n";
  for (const StageTimes& s : t.stages) {
    text += Padded(s.name, nameWidth, false) + Padded(Fixed(s.median), 12, true) +
            Padded(Fixed(s.slowest), 12, true);
    // Any stage name containing "cull" gets the culled count, but the drawn count needs the exact
    // name "draw".
    if (s.name.find("cull") != std::string::npos && t.culled >= 0)
      text += "  " + GroupedNumber(t.culled) + " culled";
    if (s.name == "draw") text += "  " + GroupedNumber(t.drawn) + " drawn";
    text += "\n";
  }
  text += OverdrawText(t.paints, t.covered, t.most) + "\n";
  text += PainterErrorsText(t.errorPixels, t.pixels) + " with the depth test\n";
  return text;
}

}  // namespace veltra
