#pragma once
// The benchmarks' large model: a closed surface as an STL export lists it, facet after facet
// along a torus of a few hundred units, each facet with three points of its own, so
// neighbouring points hold nearby numbers of both signs.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "model/model_store.h"

namespace veltra::bench {

inline constexpr int kTorusAround = 1000;
inline constexpr int kTorusAcross = 500;  // kTorusAround x kTorusAcross quads, two facets each
inline constexpr std::int64_t kTorusTriangles = 2LL * kTorusAround * kTorusAcross;
inline constexpr std::int64_t kTorusPoints = 3 * kTorusTriangles;

// Fills points 1..kTorusPoints and triangles 1..kTorusTriangles of a store that BeginModel
// has sized for them.
inline void FillTorus(ModelStore& store) {
  auto at = [](int u, int v, ModelPoint& p) {
    const double a = 6.283185307179586 * u / kTorusAround;
    const double b = 6.283185307179586 * v / kTorusAcross;
    const double ring = 250 + 80 * std::cos(b);
    p.x = static_cast<float>(ring * std::cos(a));
    p.y = static_cast<float>(ring * std::sin(a));
    p.z = static_cast<float>(80 * std::sin(b));
  };
  std::size_t i = 1, j = 1;
  for (int u = 0; u < kTorusAround; ++u) {
    for (int v = 0; v < kTorusAcross; ++v) {
      const int corners[2][3][2] = {{{u, v}, {u + 1, v}, {u + 1, v + 1}},
                                    {{u, v}, {u + 1, v + 1}, {u, v + 1}}};
      for (const auto& facet : corners) {
        ModelTriangle& t = store.Triangles[j++];
        t.vertex1 = static_cast<std::int32_t>(i);
        t.vertex2 = static_cast<std::int32_t>(i + 1);
        t.vertex3 = static_cast<std::int32_t>(i + 2);
        for (const auto& c : facet) at(c[0], c[1], store.Points[i++]);
      }
    }
  }
}

}  // namespace veltra::bench
