/*
 * Turns the measurements of each drawn frame into the text of the status bar's second part.
 * ShowFrameReadout picks one read-out: overdraw before painter's errors before stage times. Stage
 * times gather in state.Stages until a refresh is due, and then the window starts afresh; the
 * other two are formatted straight from the frame's counts. ResetFrameReadout discards the
 * gathered times.
 */
#include "app/core/frame_readout.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "sources/load_outcome.h"

namespace veltra {
namespace {

constexpr auto kRefresh = std::chrono::milliseconds(250);
constexpr const char* kSeparator = " \u00b7 ";

std::string Fixed(double value, int decimals) {
  char text[64];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  // A value too long for the buffer gives "?" instead of a cut number.
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("?");
}

void Add(StageWindow& window, const FrameStats& stats) {
  for (std::size_t k = 0; k < kFrameStages; ++k) {
    // A pass that did not run adds neither time nor a run, so its mean covers just the frames in
    // which it ran.
    if (!stats.ran[k]) continue;
    window.ms[k] += stats.ms[k];
    ++window.runs[k];
    window.names[k] = stats.names[k];
  }
}

std::string TextOf(const StageWindow& window, const FrameStats& stats, bool culls, double seconds) {
  std::string text;
  if (seconds > 0) text = Fixed(static_cast<double>(window.frames) / seconds, 1) + " fps";
  for (std::size_t k = 0; k < kFrameStages; ++k) {
    if (window.runs[k] == 0 || window.names[k] == nullptr) continue;
    if (!text.empty()) text += kSeparator;
    text += window.names[k];
    text += ' ';
    text += Fixed(window.ms[k] / static_cast<double>(window.runs[k]), 1);
    const auto stage = static_cast<FrameStage>(k);
    if (stage == FrameStage::kTriangles && culls && stats.culled >= 0)
      text += " (" + GroupedNumber(stats.culled) + ")";
    if (stage == FrameStage::kDraw) text += " ms (" + GroupedNumber(stats.drawn) + ")";
  }
  return text;
}

}  // namespace

std::string PainterErrorsText(std::int64_t errors, std::int64_t pixels) {
  const double share =
      pixels > 0 ? 100.0 * static_cast<double>(errors) / static_cast<double>(pixels) : 0.0;
  return "Painter's errors: " + GroupedNumber(errors) + " px (" + Fixed(share, 2) + " %)";
}

std::string OverdrawText(std::int64_t paints, std::int64_t covered, std::int64_t most) {
  const double mean =
      covered > 0 ? static_cast<double>(paints) / static_cast<double>(covered) : 0.0;
  // Two decimals, the whole part grouped in thousands like every count of the program.
  const auto hundredths = static_cast<std::int64_t>(std::llround(mean * 100.0));
  // Adding 100 and dropping the first digit keeps a leading zero: a mean of 3.05 gives 305
  // hundredths, 105 here, and so "05".
  const std::string decimals = std::to_string(100 + hundredths % 100).substr(1);
  return "Overdraw: " + GroupedNumber(hundredths / 100) + "." + decimals +
         " paints per covered pixel, most " + GroupedNumber(most);
}

std::optional<std::string> StageReadoutAfter(StageWindow& window, const FrameStats& stats,
                                             bool culls) {
  if (!stats.measuring) return std::nullopt;
  if (!window.open) {
    // The first frame is shown from a window of its own. The running window starts empty at this
    // frame's end, so its frame count and its elapsed time cover the same frames.
    StageWindow first;
    Add(first, stats);
    window = StageWindow{};
    window.open = true;
    window.start = stats.end;
    return TextOf(first, stats, culls, 0);
  }
  ++window.frames;
  Add(window, stats);
  if (stats.end - window.start < kRefresh) return std::nullopt;
  // The rate uses the time that really passed, not the nominal refresh: 15 frames in 0.3 s read
  // 50.0 fps.
  const double seconds = std::chrono::duration<double>(stats.end - window.start).count();
  const std::string text = TextOf(window, stats, culls, seconds);
  window = StageWindow{};
  window.open = true;
  window.start = stats.end;
  return text;
}

void ShowFrameReadout(ProgramState& state, Shell& shell) {
  const ViewState& view = state.View;
  const FrameStats& stats = state.Frame.stats;
  // The overdraw map stands in for the picture, so its text comes first.
  if (view.Overdraw != 0) {
    // A negative count leaves the text as it is. Returning in either case keeps the read-outs
    // below from writing over this one.
    if (stats.overdrawPaints >= 0)
      shell.SetStatusText(
          1, OverdrawText(stats.overdrawPaints, stats.overdrawCovered, stats.overdrawMost));
    return;
  }
  if (view.PainterErrors != 0) {
    if (stats.errorPixels >= 0)
      shell.SetStatusText(1, PainterErrorsText(stats.errorPixels, stats.pixels));
    return;
  }
  if (view.StageReadout == 0) return;
  const bool culls = view.DisplayType == 3 && view.BackFace == 1;
  if (const std::optional<std::string> text = StageReadoutAfter(state.Stages, stats, culls))
    shell.SetStatusText(1, *text);
}

void ResetFrameReadout(ProgramState& state, Shell& shell) {
  state.Stages = StageWindow{};
  const ViewState& view = state.View;
  // While one of the three switches is still on, the old text stays until a frame replaces it.
  if (view.Overdraw == 0 && view.PainterErrors == 0 && view.StageReadout == 0)
    shell.SetStatusText(1, "");
}

}  // namespace veltra
