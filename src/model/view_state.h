#pragma once
// Every current option of the program. Most fields persist in the settings file under a key
// of the same name; CurrentBackColor, ColorCycleIndex and the graphic centre live for the run.
#include <array>
#include <cstdint>
#include <string>

namespace veltra {

struct ViewState {
  // Animation and rotation.
  std::int32_t PowerOn = 0;
  std::int32_t RotateX = 0;
  std::int32_t RotateY = 0;
  std::int32_t RotateZ = 0;
  float Angle = 0;
  std::int32_t Speed = 0;
  // Display and pipeline.
  std::int32_t DisplayType = 0;  // 1 points, 2 lines, 3 surfaces
  std::int32_t PointSize = 0;
  std::int32_t BackFace = 0;
  std::int32_t DepthSort = 0;
  std::int32_t Projection = 0;
  float POV = 0;
  std::int32_t Gradient = 0;
  std::int32_t Markers = 0;
  float NoLine = 0;  // 0.0 or 1.0 unless the settings file holds another number
  std::int32_t DataDisplay = 0;
  // The laboratory's switches (0 off, any other value on), all off at start: a depth-buffered
  // picture, the map of painter's errors, shading by the angle to the viewer, and the stage
  // read-out in the status bar; the overdraw map, the depth image and the culled faces in
  // grey. Stored only once switched on.
  std::int32_t DepthTest = 0;
  std::int32_t PainterErrors = 0;
  std::int32_t Shading = 0;
  std::int32_t StageReadout = 0;
  std::int32_t Overdraw = 0;
  std::int32_t DepthImage = 0;
  std::int32_t ShowCulled = 0;
  // Colours: red in the low byte, then green, then blue.
  std::int32_t LineColor = 0;
  std::int32_t PointColor = 0;
  std::int32_t TriangleColor = 0;
  std::int32_t BackColor = 0;
  std::int32_t CurrentBackColor = 0;  // not persisted
  std::int32_t ColorCycleIndex = 0;   // not persisted
  std::array<std::int32_t, 16> CustomColors{};
  // Model source.
  std::int32_t ModelType = 0;  // 1 cube, 2 sphere, 3 equation surface, 4 model file
  std::string CurrentFileName;
  std::int32_t CurrentEquationIndex = 0;
  // Set by the layout on every resize (not persisted).
  float GraphicCentreX = 0;
  float GraphicCentreY = 0;
};

// The start values: every field as it stands after reading a settings file that lacks it.
ViewState StartViewState();

}  // namespace veltra
