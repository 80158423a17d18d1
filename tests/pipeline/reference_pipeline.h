#pragma once
// The frame in its plainest form, kept as the yardstick for the fast one: three rotation
// passes, whole records moved by the plain quicksort, one thread, one primitive at a time
// through the Surface interface.
#include <cstdint>
#include <vector>

#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/raster/surface.h"

namespace veltra::testing {

// The quicksort over whole records, as written down: below the pivot, exchange, recurse left
// then right.
template <class T, class Compare>
void PlainQuicksort(std::vector<T>& a, std::int64_t lo, std::int64_t hi, Compare compare) {
  const T pivot = a[static_cast<std::size_t>(lo + (hi - lo) / 2)];
  std::int64_t i = lo, j = hi;
  auto at = [&a](std::int64_t k) -> T& { return a[static_cast<std::size_t>(k)]; };
  while (i <= j) {
    while (compare(at(i), pivot) < 0 && i < hi) ++i;
    while (compare(pivot, at(j)) < 0 && j > lo) --j;
    if (i < j) {
      const T tmp = at(i);
      at(i) = at(j);
      at(j) = tmp;
    }
    if (i <= j) {
      ++i;
      --j;
    }
  }
  if (lo < j) PlainQuicksort(a, lo, j, compare);
  if (i < hi) PlainQuicksort(a, i, hi, compare);
}

void ReferencePipeline(ModelStore& store, const ViewState& view, Surface& surface,
                       const float& angle);
void ReferenceShortPipeline(ModelStore& store, const ViewState& view, Surface& surface);
// DrawModel: clear, every primitive of the current mode in drawing order, show.
void ReferenceDraw(const ModelStore& store, const ViewState& view, Surface& surface);
// With shading on in surfaces mode, the fill of every triangle of Triangles: its own or its
// gradient colour shaded by the normal of its points' x, y, z, or as it is where culling
// removes it; empty otherwise.
std::vector<std::int32_t> ReferenceShadedFills(const ModelStore& store, const ViewState& view);

}  // namespace veltra::testing
