#pragma once
// The depth test pixel by pixel (see depth_raster.h): a primitive's pixels come from the
// surface's own coverage rules (raster_fill.h, raster_segments.h, raster_ellipses.h, and the
// table of small triangles), its fill's before its outline's, and each is tested against the
// front as it comes.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "pipeline/bands/draw_list.h"
#include "pipeline/depth/depth_memory.h"
#include "pipeline/depth/paint_counts.h"
#include "pipeline/raster/pixel_sinks.h"
#include "pipeline/raster/raster_fill.h"
#include "pipeline/raster/raster_primitives.h"
#include "pipeline/raster/raster_segments.h"
#include "pipeline/raster/small_triangles.h"

namespace veltra {

// Rows y0..y1 of the picture and of the front.
struct DepthBand {
  PixelTarget colour;
  float* front = nullptr;  // indexed like the picture's pixels
  PaintCounter* counter = nullptr;  // counts the pixels taken, for the overdraw map
  // Where given, for discs: per row, for each run of kFloorRun pixels from the row's start, a
  // value no front in the run lies below (the fronts only rise), so that a disc farther than
  // that passes the run by. A run's floor is its lowest front when a disc's row covered it
  // whole, else what it was; -infinity where the band was cleared.
  float* floors = nullptr;
  std::int64_t floorsPerRow = 0;
};
inline constexpr int kFloorShift = 4;
inline constexpr std::int64_t kFloorRun = std::int64_t{1} << kFloorShift;

// The band of rows y0..y1 of target; depth.front holds the whole picture.
DepthBand DepthBandOf(RasterSurface& target, DepthMemory& depth, int y0, int y1);
// The band's rows of the picture all background, and no front there.
void ClearDepthBand(DepthBand& band, std::uint32_t back);

// The band's floors from floors, which holds the whole picture's (floorsPerRow a row), all
// -infinity in the band's rows.
void BeginDepthFloors(DepthBand& band, std::vector<float>& floors);

// Whether a triangle of the draw list (not a wide one) has rows in the band.
inline bool ReachesBand(const DepthBand& band, const PixelTriangle& r) {
  const auto [top, bottom] = std::minmax({r.y[0], r.y[1], r.y[2]});
  return bottom >= band.colour.y0 && top < band.colour.y1;
}

// A triangle's key as a plane through its whole-pixel corners (a triangle of no area: along
// its longest side), with its range and its own tolerance (the rounding share comes on top).
struct KeyPlane {
  float k0, dx, dy, lowest, highest, tolerance;
};
KeyPlane KeyPlaneOf(const std::int32_t x[3], const std::int32_t y[3], const double k[3]);

// The same in double precision through corners anywhere, for triangles the guard clips.
struct WideKeyPlane {
  double x0 = 0, y0 = 0, k0 = 0, dx = 0, dy = 0;
  float lowest = 0, highest = 0, tolerance = 0;
  float At(std::int64_t x, std::int64_t y) const {
    const auto k = static_cast<float>(k0 + dx * (static_cast<double>(x) - x0) +
                                      dy * (static_cast<double>(y) - y0));
    return std::min(std::max(k, lowest), highest);
  }
};
WideKeyPlane WideKeyPlaneOf(const SurfacePoint s[3], const double k[3]);

// A disc's box in whole pixels as the painter's drawing rounds it; false when not finite.
bool DiscBoxOf(const PointDisc& d, std::int32_t box[4]);

// Pixel i of the picture for a fragment of key k: taken when it reaches the front, which it
// then pushes to its own key less its tolerance. A pixel offered twice by one primitive
// (where its fill and outline meet, first the fill) ends as if offered once as the later:
// the second offer, of the same key, reaches the front the first left.
inline void TakePixel(const DepthBand& band, std::int64_t i, float k, float tolerance,
                      std::uint32_t pixel) {
  float& front = band.front[i];
  if (!(k + tolerance >= front)) return;
  if (band.counter != nullptr) band.counter->Paint(static_cast<std::size_t>(i));
  band.colour.pixels[i] = pixel;
  front = std::max(front, k - tolerance);
}

// A primitive's pixels, from the coverage functions (pixel_sinks.h), each depth-tested with
// the key keyAt(x, y) widened by tolerance.
template <class KeyAt>
struct DepthSink {
  const DepthBand& band;
  std::uint32_t pixel;
  float tolerance;
  const KeyAt& keyAt;

  void Dot(std::int64_t y, std::int64_t x) const {
    TakePixel(band, y * band.colour.stride + x, keyAt(x, y), tolerance, pixel);
  }
  void Span(std::int64_t y, std::int64_t x0, std::int64_t x1) const {
    for (std::int64_t x = x0; x <= x1; ++x) Dot(y, x);
  }
  void Quad(std::int64_t y, std::int64_t x, PixelLanes inside) const {
    for (int k = 0; k < 4; ++k)
      if (inside[k] != 0) Dot(y, x + k);
  }
};

// A polygon of count whole-pixel corners: its fill (when given) and outline as the painter's
// drawing sets them, depth-tested, the outline after the fill.
template <class KeyAt>
void DrawDepthPolygon(const DepthBand& band, const PixelPoint* p, int count, std::uint32_t outline,
                      const std::uint32_t* fill, float tolerance, KeyAt keyAt) {
  if (count < 1) return;
  const PixelTarget& t = band.colour;
  if (fill != nullptr) {
    DepthSink<KeyAt> inside{band, *fill, tolerance, keyAt};
    CoverConvex(t, p, count, inside);
  }
  DepthSink<KeyAt> line{band, outline, tolerance, keyAt};
  CoverOutline(t, p, count, line);
}

// A prepared triangle (not a wide one), filled in surfaces mode, its tolerance widened by its
// share.
void DrawDepthTriangle(const DepthBand& band, const DepthTriangle& r, bool surfaces,
                       DepthShare share);
// A triangle of the draw list (not a wide one) that reaches the band, with its corners' keys:
// its key plane worked out, and a triangle within a box of 4 x 4 pixels from the table of
// small triangles.
void DrawListedTriangle(const DepthBand& band, const SmallTriangleMasks* small,
                        const PixelTriangle& r, const CornerKeys& keys, bool surfaces,
                        DepthShare share);
// A prepared disc, at its centre's key, known to within its share; its copies count in the
// pixels it takes when the band has a counter.
void DrawDepthDisc(const DepthBand& band, const DepthDisc& d, DepthShare share,
                   EllipseShapes& shapes);
// A prepared disc's pixels in the band counted on the band's counter, its copies in each,
// without the test (the overdraw map in painter's order): on counts all 0 before the band's
// first disc, CountDisc for every disc and then SumDiscCounts leave each pixel's count.
void CountDisc(const DepthBand& band, const DepthDisc& d, EllipseShapes& shapes);
void SumDiscCounts(const DepthBand& band);

}  // namespace veltra
