#pragma once
// Points that stand at the same position, found once and turned once. A model read from STL
// lists three points a facet, so each position of a closed surface stands under about six
// points; a position's bits turn to the same bits whichever point holds them, so turning each
// position once and handing the result to its points gives every point the value its own
// turn would. Positions are the same when the bits of x, y and z are: +0 and -0 apart, and
// numbers that are not numbers apart by their payloads.
//
// The points are welded in chunks of consecutive points, each on its own (a position that
// recurs in two chunks is turned once in each), so the search runs side by side and a
// chunk's positions stay within a few cache lines of its points.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/model_store.h"

namespace veltra {

struct PointWeld {
  // Points 1 + k * kChunk .. k * kChunk + kChunk form chunk k; a chunk's positions are
  // numbered from 1 (0 is not used, as in the points' arrays), so 16 bits number them.
  static constexpr std::size_t kChunk = 65535;
  struct Chunk {
    std::vector<Vertex3> places;  // 0..count
  };
  std::vector<Chunk> chunks;
  std::vector<std::uint16_t> placeOf;  // per point 1..N, its chunk's position; 0 for element 0
  // In every chunk at most two thirds as many positions as points, enough to pay for handing
  // them on: otherwise the frame turns every point as it stands, and only this is kept, so
  // the search is not made again.
  bool pays = false;
};

// The weld of points 1..n - 1 at xyz (element 0 not a point), worked out chunk by chunk on the
// frame's workers.
PointWeld WeldPoints(const Vertex3* xyz, std::size_t n);

// The points of chunk k: [ChunkBegin(k), ChunkEnd(k, n)).
inline std::size_t ChunkBegin(std::size_t k) { return 1 + k * PointWeld::kChunk; }
inline std::size_t ChunkEnd(std::size_t k, std::size_t n) {
  const std::size_t end = ChunkBegin(k) + PointWeld::kChunk;
  return end < n ? end : n;
}

}  // namespace veltra
