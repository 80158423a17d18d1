#include "pipeline/geometry/point_weld.h"

#include <atomic>
#include <bit>

#include "model/check.h"
#include "pipeline/workers/worker_pool.h"

namespace veltra {
namespace {

struct Bits3 {
  std::uint32_t x, y, z;
  bool operator==(const Bits3&) const = default;
};
Bits3 BitsOf(const Vertex3& p) {
  return {std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y),
          std::bit_cast<std::uint32_t>(p.z)};
}
std::uint32_t HashOf(const Bits3& b) {
  std::uint64_t h = (std::uint64_t{b.x} * 0x9E3779B97F4A7C15u) ^ (std::uint64_t{b.y} * 0xC2B2AE3D27D4EB4Fu) ^
                    (std::uint64_t{b.z} * 0x165667B19E3779F9u);
  h ^= h >> 29;
  return static_cast<std::uint32_t>(h);
}

// Chunk k of the points welded: its positions in order of their first point, each point's
// number among them; false as soon as the positions pass two thirds of the points (the weld
// would not pay, and the search stops before it holds a copy of every point). table is the
// search's open-addressed table (0: empty), reused.
bool WeldChunk(const Vertex3* xyz, std::size_t begin, std::size_t end, PointWeld::Chunk& chunk,
               std::uint16_t* placeOf, std::vector<std::uint16_t>& table) {
  const std::size_t most = 2 * (end - begin) / 3 + 1;
  const std::size_t size = std::bit_ceil(2 * (end - begin) + 2);
  table.assign(size, 0);
  const std::size_t mask = size - 1;
  chunk.places.clear();
  chunk.places.push_back({0, 0, 0});
  for (std::size_t i = begin; i < end; ++i) {
    const Bits3 b = BitsOf(xyz[i]);
    std::size_t slot = HashOf(b) & mask;
    for (;;) {
      const std::uint16_t at = table[slot];
      if (at == 0) {
        if (chunk.places.size() > most) return false;
        VELTRA_ASSERT(chunk.places.size() <= PointWeld::kChunk);
        table[slot] = static_cast<std::uint16_t>(chunk.places.size());
        placeOf[i] = table[slot];
        chunk.places.push_back(xyz[i]);
        break;
      }
      if (BitsOf(chunk.places[at]) == b) {
        placeOf[i] = at;
        break;
      }
      slot = (slot + 1) & mask;
    }
  }
  return true;
}

}  // namespace

PointWeld WeldPoints(const Vertex3* xyz, std::size_t n) {
  PointWeld weld;
  if (n < 2) return weld;
  const std::size_t chunks = (n - 1 + PointWeld::kChunk - 1) / PointWeld::kChunk;
  weld.chunks.resize(chunks);
  weld.placeOf.assign(n, 0);
  // A chunk that does not pay stops the search of the chunks not yet begun.
  std::atomic<bool> pays{true};
  ForEachPiece(0, chunks, 1, [&](std::size_t first, std::size_t last) {
    std::vector<std::uint16_t> table;
    for (std::size_t k = first; k < last && pays.load(std::memory_order_relaxed); ++k)
      if (!WeldChunk(xyz, ChunkBegin(k), ChunkEnd(k, n), weld.chunks[k], weld.placeOf.data(), table))
        pays.store(false, std::memory_order_relaxed);
  });
  weld.pays = pays.load();
  if (!weld.pays) weld = PointWeld{};  // only that it does not pay is kept
  return weld;
}

}  // namespace veltra
