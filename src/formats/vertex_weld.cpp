/*
 * Gives vertices with identical coordinate bits the same point number, in one pass over a hash
 * table with linear probing.
 */
#include "formats/vertex_weld.h"

#include <bit>
#include <cstring>

namespace veltra {
namespace {

std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

// Hashes the raw bits, to agree with SamePlace: 0.0 and -0.0 count as different places.
std::uint64_t HashOf(const float* p) {
  std::uint32_t b[3];
  std::memcpy(b, p, sizeof b);
  return Mix(b[0] ^ Mix(std::uint64_t{b[1]} << 1 ^ Mix(std::uint64_t{b[2]} << 2)));
}

bool SamePlace(const float* a, const float* b) { return std::memcmp(a, b, 3 * sizeof(float)) == 0; }

}  // namespace

Welded WeldVertices(const std::vector<float>& xyz) {
  const std::size_t count = xyz.size() / 3;
  Welded welded;
  welded.pointOf.resize(count);
  // Open addressing, at most half full; a slot holds the first vertex of its place + 1.
  const std::size_t slots = std::bit_ceil(2 * count + 2);
  std::vector<std::uint32_t> table(slots, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const float* p = &xyz[3 * i];
    std::size_t s = HashOf(p) & (slots - 1);
    while (table[s] != 0 && !SamePlace(&xyz[3 * (table[s] - 1)], p)) s = (s + 1) & (slots - 1);
    if (table[s] == 0) {
      table[s] = static_cast<std::uint32_t>(i + 1);
      welded.pointOf[i] = ++welded.points;
    } else {
      // The slot's vertex came earlier, so its point number is already set.
      welded.pointOf[i] = welded.pointOf[table[s] - 1];
    }
  }
  return welded;
}

}  // namespace veltra
