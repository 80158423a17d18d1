#pragma once
#include <cstdint>

namespace veltra {

// One vertex of the model. The field order and size are fixed: other code and the file
// readers rely on a 40-byte record of ten 4-byte fields.
struct ModelPoint {
  float x = 0;  // working coordinates: rotated, scaled, zoomed and panned in place
  float y = 0;
  float z = 0;
  float srcX = 0;  // as built or loaded; never changed after the build
  float srcY = 0;
  float srcZ = 0;  // also the key of the point's gradient colour
  float screenX = 0;  // projected, relative to the centre of the graphic area
  float screenY = 0;
  std::int32_t gradientColor = 0;  // red in the low byte, then green, then blue
  std::int32_t endMarker = 0;      // -1 on the first model point, +1 on the last
};
static_assert(sizeof(ModelPoint) == 40);

// One triangle: three indices into Points (1..N) and its per-frame values.
struct ModelTriangle {
  std::int32_t vertex1 = 0;
  std::int32_t vertex2 = 0;
  std::int32_t vertex3 = 0;
  float centerZ = 0;  // mean z at build time; the key of the triangle's gradient colour
  std::int32_t gradientColor = 0;
  float depth = 0;   // mean working z, recomputed before every depth sort
  float facing = 0;  // rounded N.z * POV from the culling pass, a whole number
};
static_assert(sizeof(ModelTriangle) == 28);

}  // namespace veltra
