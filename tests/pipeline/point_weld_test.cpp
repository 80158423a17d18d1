// Which points the weld lets share a turned position: only those whose x, y and z have the
// same bits. Signed zeros and the payloads of numbers that are not numbers keep points apart,
// as they can turn to different bits; chunks are welded on their own.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "pipeline/geometry/point_weld.h"
#include "support/forced_workers.h"

namespace veltra {
namespace {

float Bits(std::uint32_t b) { return std::bit_cast<float>(b); }

struct Pair {
  const char* name;
  Vertex3 a, b;
  bool shared;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const Pair kPairs[] = {
    {"the same numbers", {1.5f, -2, 3}, {1.5f, -2, 3}, true},
    {"z apart", {1.5f, -2, 3}, {1.5f, -2, 4}, false},
    {"y apart", {1.5f, -2, 3}, {1.5f, 2, 3}, false},
    {"x apart", {1.5f, -2, 3}, {-1.5f, -2, 3}, false},
    {"+0 and -0 in x", {0.0f, 1, 1}, {-0.0f, 1, 1}, false},
    {"+0 and -0 in z", {1, 1, 0.0f}, {1, 1, -0.0f}, false},
    {"-0 everywhere twice", {-0.0f, -0.0f, -0.0f}, {-0.0f, -0.0f, -0.0f}, true},
    {"one payload twice", {kNaN, 1, 1}, {kNaN, 1, 1}, true},
    {"two payloads", {Bits(0x7FC00001u), 1, 1}, {Bits(0x7FC00002u), 1, 1}, false},
    {"not a number of either sign", {1, 1, Bits(0x7FC00000u)}, {1, 1, Bits(0xFFC00000u)}, false},
    {"infinities", {std::numeric_limits<float>::infinity(), 0, 0},
     {std::numeric_limits<float>::infinity(), 0, 0}, true},
};

TEST(PointWeld, SharesAPositionOnlyWhenTheBitsAgree) {
  for (const Pair& c : kPairs) {
    SCOPED_TRACE(c.name);
    // Points 1..8: the pair four times over, so the weld pays and is kept whole.
    std::vector<Vertex3> xyz = {{0, 0, 0}};
    for (int k = 0; k < 4; ++k) xyz.push_back(c.a), xyz.push_back(c.b);
    const PointWeld weld = WeldPoints(xyz.data(), xyz.size());
    ASSERT_TRUE(weld.pays);
    ASSERT_EQ(weld.chunks.size(), 1u);
    EXPECT_EQ(weld.placeOf[1] == weld.placeOf[2], c.shared);
    EXPECT_EQ(weld.chunks[0].places.size(), c.shared ? 2u : 3u);
    for (std::size_t i = 1; i < xyz.size(); ++i) {
      const Vertex3& place = weld.chunks[0].places[weld.placeOf[i]];
      EXPECT_EQ(std::bit_cast<std::uint32_t>(place.x), std::bit_cast<std::uint32_t>(xyz[i].x));
      EXPECT_EQ(std::bit_cast<std::uint32_t>(place.y), std::bit_cast<std::uint32_t>(xyz[i].y));
      EXPECT_EQ(std::bit_cast<std::uint32_t>(place.z), std::bit_cast<std::uint32_t>(xyz[i].z));
    }
  }
}

// Three chunks and a bit of a model; each point's
// position holds its bits, whatever the number of workers searching.
TEST(PointWeld, EveryPointFindsItsOwnBitsInItsChunk) {
  const std::size_t n = 3 * PointWeld::kChunk + 1000;
  std::vector<Vertex3> xyz(n);
  for (std::size_t i = 1; i < n; ++i) {
    // Two points a position, eight positions to each x and y, apart in z alone: the search's
    // table a quarter full, so positions meet in it.
    const std::size_t place = (i - 1) / 2;
    const auto p = static_cast<float>(place / 8);
    xyz[i] = {p, -p, static_cast<float>(place % 8)};
  }
  for (std::size_t workers : testing::kWorkerCounts) {
    SCOPED_TRACE(::testing::Message() << workers << " workers");
    const testing::ForcedWorkers forced(workers);
    const PointWeld weld = WeldPoints(xyz.data(), n);
    ASSERT_EQ(weld.chunks.size(), 4u);
    EXPECT_TRUE(weld.pays);
    for (std::size_t k = 0; k < weld.chunks.size(); ++k)
      for (std::size_t i = ChunkBegin(k); i < ChunkEnd(k, n); ++i) {
        ASSERT_LT(weld.placeOf[i], weld.chunks[k].places.size());
        ASSERT_EQ(std::memcmp(&weld.chunks[k].places[weld.placeOf[i]], &xyz[i], sizeof(Vertex3)), 0) << i;
      }
  }
}

// Points at positions of their own (a model whose triangles share points): nothing to gain,
// and nothing of the search is kept.
TEST(PointWeld, DoesNotPayWhenFewPointsSharePositions) {
  std::vector<Vertex3> xyz = {{0, 0, 0}};
  for (int i = 0; i < 1000; ++i) xyz.push_back({static_cast<float>(i), 1, 2});
  for (int i = 0; i < 300; ++i) xyz.push_back({static_cast<float>(i), 1, 2});
  const PointWeld weld = WeldPoints(xyz.data(), xyz.size());
  EXPECT_FALSE(weld.pays);
  EXPECT_TRUE(weld.chunks.empty());
  EXPECT_TRUE(weld.placeOf.empty());
  EXPECT_TRUE(WeldPoints(xyz.data(), 1).chunks.empty());
}

}  // namespace
}  // namespace veltra
