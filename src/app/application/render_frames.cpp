/*
 * Makes the pictures a command line asks for and writes them to disk. RenderPictures centres the
 * view, fits and turns the model once, then takes one of three paths: a single still, one animated
 * file, or numbered stills. On the last two paths RunPipeline works on the same model for each
 * frame, so a frame starts from the position the one before it left and the order of the loop
 * matters.
 */
#include "app/application/render_frames.h"

#include <algorithm>
#include <numbers>
#include <ostream>

#include "app/files/animated_picture.h"
#include "app/files/picture_file.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/geometry/rotation.h"
#include "pipeline/raster/raster_surface.h"

namespace veltra {
namespace {

float Radians(double degrees) { return static_cast<float>(degrees * std::numbers::pi / 180.0); }

bool Saved(const RasterSurface& surface, const std::string& path, std::ostream& err) {
  const std::string reason = SavePictureFile(surface, path);
  if (reason.empty()) return true;
  err << "veltra: Cannot write " << path << ": " << reason << "\n";
  return false;
}

// The frames in one animated PNG, each shown for the timer's period.
int RenderAnimation(const CommandLine& line, ProgramState& state, RasterSurface& surface,
                    std::ostream& err) {
  // An animated output name leads here even without --frames, when line.frames is 0; the file then
  // holds one picture.
  const int frames = std::max(line.frames, 1);
  ViewState& view = state.View;
  AnimatedPicture animation(frames, view.Speed);
  for (int k = 1; k <= frames; ++k) {
    RunPipeline(state.Model, view, surface, view.Angle, state.Frame);
    if (!animation.Add(surface)) {
      err << "veltra: Cannot write " << line.outputFile << ": the picture could not be encoded\n";
      return 1;
    }
  }
  const std::string reason = animation.Save(line.outputFile);
  if (reason.empty()) return 0;
  err << "veltra: Cannot write " << line.outputFile << ": " << reason << "\n";
  return 1;
}

}  // namespace

void TurnModel(ModelStore& store, const std::array<double, 3>& degrees) {
  // Rotations about different axes do not commute, so the order x, y, z is part of the result.
  const float x = Radians(degrees[0]), y = Radians(degrees[1]), z = Radians(degrees[2]);
  RotateAroundX(store, x);
  RotateAroundY(store, y);
  RotateAroundZ(store, z);
}

void FitAndTurn(const CommandLine& line, ModelStore& store) {
  // The fit comes first, so the scale is taken from the unturned model.
  ScaleToFit(store, line.width, line.height);
  if (line.turn) TurnModel(store, *line.turn);
}

std::string FramePictureName(const std::string& out, int k, int count) {
  // The extension of the file's name; a name that starts with its only dot has none.
  const std::size_t slash = out.rfind('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = out.rfind('.');
  // The dot must lie after the name's first character: "pics.d/cube" has its dot in the folder and
  // becomes "pics.d/cube-001.png", and ".png" counts as a bare stem.
  const bool extension = dot != std::string::npos && dot > name;
  const std::string stem = extension ? out.substr(0, dot) : out;
  const std::string suffix = extension ? out.substr(dot) : std::string(".png");
  std::string number = std::to_string(k);
  // Picture 7 of 1200 is numbered 0007, so names sort in frame order.
  const std::size_t digits = std::max<std::size_t>(3, std::to_string(count).size());
  if (number.size() < digits) number.insert(0, digits - number.size(), '0');
  return stem + "-" + number + suffix;
}

int RenderPictures(const CommandLine& line, ProgramState& state, std::ostream& err) {
  RasterSurface surface(line.width, line.height);
  ViewState& view = state.View;
  view.GraphicCentreX = static_cast<float>(line.width) / 2.0f;
  view.GraphicCentreY = static_cast<float>(line.height) / 2.0f;
  surface.SetBackColor(view.CurrentBackColor);
  FitAndTurn(line, state.Model);
  // A plain still skips the animation step. --frames 1 does not come here: it takes the loop below
  // and gets a numbered name.
  if (line.frames == 0 && !IsAnimatedPictureName(line.outputFile)) {
    RunShortPipeline(state.Model, view, surface, state.Frame);
    return Saved(surface, line.outputFile, err) ? 0 : 1;
  }
  if (IsAnimatedPictureName(line.outputFile)) return RenderAnimation(line, state, surface, err);
  // The first failed write ends the run; pictures already written stay.
  for (int k = 1; k <= line.frames; ++k) {
    RunPipeline(state.Model, view, surface, view.Angle, state.Frame);
    if (!Saved(surface, FramePictureName(line.outputFile, k, line.frames), err)) return 1;
  }
  return 0;
}

}  // namespace veltra
