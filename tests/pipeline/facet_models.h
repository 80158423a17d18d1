#pragma once
// Models made of facets with three points of their own, as STL gives them: every position
// recurs under up to six points. Shared by the tests of frames on such models.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "model/model_store.h"
#include "pipeline_fixtures.h"

namespace veltra::testing {

inline float Bits(std::uint32_t b) { return std::bit_cast<float>(b); }
inline const float kNaNA = Bits(0x7FC00001u), kNaNB = Bits(0x7FC00002u);

// What a model's corners hold besides plain numbers.
enum class Odd { kNone, kSignedZeros, kNotNumbers };

struct FacetModel {
  const char* name;
  int across;  // quads per side of the surface
  Odd odd;
};
inline void PrintTo(const FacetModel& c, std::ostream* os) { *os << c.name; }

// A bumpy sheet of across x across quads, two facets each, every facet with three points of
// its own, so an inner position stands under six points; a few triangles name no point.
// Signed zeros: the middle row of positions sits at y = +0 in some facets and -0 in others.
// Not numbers: two facets hold z not a number with two payloads, one an infinite x.
inline void BuildFacets(ModelStore& store, const FacetModel& c, float lift) {
  const int n = c.across;
  std::vector<Xyz> points;
  std::vector<Tri> tris;
  auto at = [&](int u, int v) {
    const float x = static_cast<float>(u - n / 2) * 4.0f;
    const float y = static_cast<float>(v - n / 2) * 3.0f;
    const float z = std::round(10.0f * std::sin(0.3f * static_cast<float>(u) + lift) *
                                   std::cos(0.2f * static_cast<float>(v)));
    return Xyz{x, y, z};
  };
  for (int u = 0; u < n; ++u)
    for (int v = 0; v < n; ++v) {
      const int corners[2][3][2] = {{{u, v}, {u + 1, v}, {u + 1, v + 1}},
                                    {{u, v}, {u + 1, v + 1}, {u, v + 1}}};
      for (const auto& facet : corners) {
        const auto first = static_cast<std::int32_t>(points.size() + 1);
        for (const auto& k : facet) points.push_back(at(k[0], k[1]));
        tris.push_back({first, first + 1, first + 2});
        if (tris.size() % 97 == 0) tris.back().v2 = -4;  // names no point: the origin
      }
    }
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (c.odd == Odd::kSignedZeros && points[i].y == 0.0f && i % 2 == 1) points[i].y = -0.0f;
    if (c.odd == Odd::kSignedZeros && points[i].x == 0.0f && i % 5 == 2) points[i].x = -0.0f;
  }
  if (c.odd == Odd::kNotNumbers) {
    for (int k = 0; k < 3; ++k) points[30 + k].z = kNaNA, points[60 + k].z = kNaNA;
    for (int k = 0; k < 3; ++k) points[90 + k].z = kNaNB;
    points[120].x = std::numeric_limits<float>::infinity();
  }
  testing::BuildModel(store, points, tris);
}

}  // namespace veltra::testing
