#pragma once
// What DrawModel puts on the surface, primitive by primitive, in drawing order. The drawing
// through the Surface interface and the banded drawing of a RasterSurface both read it from
// here, so they agree on every coordinate and colour.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/raster/raster_primitives.h"
#include "pipeline/raster/surface.h"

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
  std::int32_t plainFill(const ModelTriangle& t) const {
    return gradient ? t.gradientColor : triangleColor;
  }
  std::int32_t fill(const ModelTriangle& t, std::size_t j) const {
    return shadedFills != nullptr ? shadedFills[j] : plainFill(t);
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

// Triangle j of Triangles through the surface, as DrawModel draws it; false when the style
// leaves it out.
inline bool DrawTriangleThrough(const ModelStore& store, const ViewState& view,
                                const TriangleStyle& style, Surface& surface, std::size_t j) {
  const ModelTriangle& t = store.Triangles[j];
  if (!style.drawn(t)) return false;
  const std::array<SurfacePoint, 3> v = {CornerOf(store, view, t.vertex1),
                                         CornerOf(store, view, t.vertex2),
                                         CornerOf(store, view, t.vertex3)};
  if (style.surfaces)
    surface.Polygon(v, style.outline(t, j), style.fill(t, j));
  else
    surface.Polygon(v, style.outline(t, j), std::nullopt);
  return true;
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

// A triangle's corners rounded to whole pixels where they fit 16 bits, as the frame's pass
// over the triangles leaves them in the triangles' order, before the sort moves the records;
// the draw list is made from these. x[0] = kCornerMark marks a triangle that is not drawn
// (y[0] = 0) or that is worked out again where it is drawn (y[0] = 1).
struct CornerSlot {
  std::int16_t x[3], y[3];
};
inline constexpr std::int16_t kCornerMark = INT16_MIN;

// The slot of a drawn triangle's corners (screen positions, the centre added): rounded halves
// to even as the surface rounds them; a corner not a number or infinite draws nothing, and
// one too far out for 16 bits sends the triangle the long way through ToPixelPolygon.
inline CornerSlot CornerSlotOf(const SurfacePoint (&v)[3]) {
  CornerSlot slot;
  bool near = true, finite = true;
  for (int k = 0; k < 3; ++k) {
    finite = finite && std::isfinite(v[k].x) && std::isfinite(v[k].y);
    near = near && std::fabs(v[k].x) <= 32000.0f && std::fabs(v[k].y) <= 32000.0f;
  }
  if (!finite || !near) return {{kCornerMark, 0, 0}, {static_cast<std::int16_t>(finite), 0, 0}};
  for (int k = 0; k < 3; ++k) {
    slot.x[k] = static_cast<std::int16_t>(RoundToPixel(v[k].x));
    slot.y[k] = static_cast<std::int16_t>(RoundToPixel(v[k].y));
  }
  return slot;
}
inline constexpr CornerSlot kNotDrawn = {{kCornerMark, 0, 0}, {0, 0, 0}};

// A corner slot as the frame's pass over the triangles leaves it, with the triangle's shaded
// fill when the frame shades: the move of the records reads both at one place.
struct FrameCorner {
  CornerSlot slot;
  std::int32_t fill;
};

// The draw list's record of triangle t at `position` in Triangles; false when not drawn.
inline bool PixelTriangleOf(const TriangleStyle& style, const ModelTriangle& t,
                            const CornerSlot& slot, std::size_t position, PixelTriangle& r) {
  r.outline = ToPixel(style.outline(t, position));
  r.fill = ToPixel(style.fill(t, position));
  if (slot.x[0] == kCornerMark) {
    r.x[0] = kWideTriangle;
    r.y[0] = static_cast<std::int32_t>(position);
    return slot.y[0] != 0;
  }
  for (int k = 0; k < 3; ++k) {
    r.x[k] = slot.x[k];
    r.y[k] = slot.y[k];
  }
  return true;
}

// A disc's box in whole pixels and its one colour.
struct PixelDisc {
  std::int32_t x1, y1, x2, y2;
  std::uint32_t color;
};

// The draw list's record of the disc of a point of DrawPoints; false when a corner of its box
// is not a number or infinite (nothing is drawn). A corner beyond the guard lies far outside
// any buffer; holding it there keeps the arithmetic exact and changes no pixel shown.
inline bool PixelDiscOf(const ViewState& view, const ModelPoint& p, PixelDisc& out) {
  const PointDisc d = DiscOf(view, p);
  const float box[4] = {d.x1, d.y1, d.x2, d.y2};
  std::int32_t r[4];
  for (int k = 0; k < 4; ++k) {
    if (!std::isfinite(box[k])) return false;
    const auto held = static_cast<float>(std::clamp(static_cast<double>(box[k]), -kGuard, kGuard));
    r[k] = static_cast<std::int32_t>(RoundToPixel(held));
  }
  out = {r[0], r[1], r[2], r[3], ToPixel(d.color)};
  return true;
}

// The rows a record's pixels lie in, top to bottom; a triangle worked out again where it is
// drawn may reach any row.
struct RecordRows {
  std::int64_t top, bottom;
  bool any;
};
inline RecordRows RowsOf(const PixelTriangle& r) {
  if (r.x[0] == kWideTriangle) return {0, 0, true};
  const auto [top, bottom] = std::minmax({r.y[0], r.y[1], r.y[2]});
  return {top, bottom, false};
}
inline RecordRows RowsOf(const PixelDisc& d) {
  return {std::min(d.y1, d.y2), std::max(d.y1, d.y2), false};
}

}  // namespace veltra
