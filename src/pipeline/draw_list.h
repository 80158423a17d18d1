#pragma once
// What DrawModel puts on the surface, primitive by primitive, in drawing order. The drawing
// through the Surface interface and the banded drawing of a RasterSurface both read it from
// here, so they agree on every coordinate and colour.
#include <array>
#include <cstdint>
#include <optional>

#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/surface.h"

namespace veltra {

struct PointDisc {
  float x1, y1, x2, y2;
  std::int32_t color;
};

// The disc of element i of DrawPoints.
inline PointDisc DiscOf(const ViewState& view, const ModelPoint& p) {
  std::int32_t color = view.Gradient != 0 ? p.gradientColor : view.PointColor;
  double r = view.PointSize;
  if (view.Markers != 0 && p.endMarker == -1) {
    r += 4;
    color = 255;
  } else if (view.Markers != 0 && p.endMarker == 1) {
    r += 12;
    color = 65280;
  }
  const auto cx = static_cast<float>(static_cast<double>(view.GraphicCentreX) + p.screenX);
  const auto cy = static_cast<float>(static_cast<double>(view.GraphicCentreY) + p.screenY);
  return {static_cast<float>(cx - r), static_cast<float>(cy - r), static_cast<float>(cx + r),
          static_cast<float>(cy + r), color};
}

// The screen position of a triangle's vertex; a vertex outside 1..N sits at the centre.
inline SurfacePoint CornerOf(const ModelStore& store, const ViewState& view, std::int32_t index) {
  float sx = 0, sy = 0;
  if (IsModelPoint(store, index)) {
    const ModelPoint& p = store.Points[static_cast<std::size_t>(index)];
    sx = p.screenX;
    sy = p.screenY;
  }
  return {static_cast<float>(static_cast<double>(view.GraphicCentreX) + sx),
          static_cast<float>(static_cast<double>(view.GraphicCentreY) + sy)};
}

// Outline and fill of the triangles in the current mode, for triangle j of Triangles; drawn
// tells whether a triangle with the given facing appears at all. With shading, the fills come
// from the frame's shaded colours (see shading.h), and hidden lines take the shaded fill.
struct TriangleStyle {
  bool surfaces = false;
  bool cull = false;
  bool gradient = false;
  bool noLine = false;
  std::int32_t lineColor = 0;
  std::int32_t triangleColor = 0;
  const std::int32_t* shadedFills = nullptr;  // indexed like Triangles, or none

  bool drawn(const ModelTriangle& t) const { return !cull || t.facing > 0; }
  std::int32_t fill(const ModelTriangle& t, std::size_t j) const {
    if (shadedFills != nullptr) return shadedFills[j];
    return gradient ? t.gradientColor : triangleColor;
  }
  std::int32_t outline(const ModelTriangle& t, std::size_t j) const {
    return noLine ? fill(t, j) : lineColor;
  }
};

inline TriangleStyle StyleOf(const ViewState& view) {
  TriangleStyle s;
  s.surfaces = view.DisplayType == 3;
  s.cull = s.surfaces && view.BackFace == 1;
  s.gradient = view.Gradient != 0;
  s.noLine = s.surfaces && view.NoLine != 0.0f;
  s.lineColor = view.LineColor;
  s.triangleColor = view.TriangleColor;
  return s;
}

// The same primitives in whole pixels, as the banded drawing keeps them for its bands: a
// triangle's corners and colours as pixels. A triangle that the guard clipped into more
// corners keeps its number instead (x[0] = kWideTriangle, y[0] = its index in Triangles) and
// is worked out again where it is drawn.
struct PixelTriangle {
  std::int32_t x[3], y[3];
  std::uint32_t outline, fill;
};
inline constexpr std::int32_t kWideTriangle = INT32_MIN;

// A disc's box in whole pixels and its one colour.
struct PixelDisc {
  std::int32_t x1, y1, x2, y2;
  std::uint32_t color;
};

// DrawModel one primitive at a time through the Surface interface, triangles in the style
// given.
void DrawModelThrough(const ModelStore& store, const ViewState& view, Surface& surface,
                      const TriangleStyle& style);

}  // namespace veltra
