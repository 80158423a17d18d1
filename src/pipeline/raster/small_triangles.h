#pragma once
// Triangles whose corners lie within a box of 4 x 4 pixels, the usual triangle of a large
// model, from a table: the pixels their outline sets and those their fill sets depend only
// on where the corners lie in the box (the rules look at differences of corners alone), so
// the plain rules are run once for every placing of three corners and the answer kept as two
// masks of the box's 16 pixels (bit dx + 4 dy).
#include <cstddef>
#include <cstdint>

namespace veltra {

inline constexpr std::int32_t kSmallBox = 4;

struct SmallTriangleMasks {
  std::uint16_t outline;
  std::uint16_t fill;  // the fill's pixels the outline does not cover
};

// The table, made on first use: entry SmallTriangleIndex(...) holds the masks.
const SmallTriangleMasks* SmallTriangleTable();

// The entry for corners at (dx[k], dy[k]) within the box, 0 <= dx, dy < kSmallBox.
inline std::size_t SmallTriangleIndex(const std::int32_t (&dx)[3], const std::int32_t (&dy)[3]) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < 3; ++k)
    i |= static_cast<std::size_t>(dx[k] + kSmallBox * dy[k]) << (4 * k);
  return i;
}

}  // namespace veltra
