#pragma once
// Depth order: points (points mode) or triangles (lines and surfaces) in ascending z, so the
// farthest is drawn first.
#include <cstdint>
#include <utility>

#include "model/model_store.h"
#include "pipeline/drawing/frame_memory.h"

namespace veltra {

// The two depth stages on their own, working in memory's keys and copies.
// Copies every point of Points whole into DrawPoints, then sorts DrawPoints 1..N by z.
void SortPointsByDepth(ModelStore& store, FrameMemory& memory);
// Sets depth of every triangle to the mean z of its vertices, then sorts Triangles 1..M by it.
// The order persists: the next sort starts from it.
void SortTrianglesByDepth(ModelStore& store, FrameMemory& memory);

// -1 when a comes first (b.z > a.z), +1 when b.z < a.z, 0 when equal or unordered.
std::int32_t ComparePointDepth(const ModelPoint& a, const ModelPoint& b);
// The same with depth as the key.
std::int32_t CompareTriangleDepth(const ModelTriangle& a, const ModelTriangle& b);

// Mean working z of the triangle's vertices, summed in double in the order vertex2, vertex1,
// vertex3; a vertex outside 1..N counts as z = 0.
inline float DepthOf(float z1, float z2, float z3) {
  const double sum = static_cast<double>(z2) + static_cast<double>(z1) + static_cast<double>(z3);
  return static_cast<float>(sum / 3);
}
inline float TriangleDepth(const ModelStore& store, const ModelTriangle& t) {
  return DepthOf(VertexAt(store, t.vertex1).z, VertexAt(store, t.vertex2).z,
                 VertexAt(store, t.vertex3).z);
}

// The quicksort of the depth order over a[lo..hi]: middle pivot copied once, Hoare
// exchanges. It is not stable; the order it leaves equal keys in is part of the program's
// behaviour, so every sort of the depth order must make exactly these exchanges. Recursing on
// the smaller part and looping on the larger keeps the stack shallow without changing them.
// below(x, y) is true when x sorts before y.
template <class T, class Below>
void DepthQuicksort(T* a, std::int64_t lo, std::int64_t hi, Below below) {
  while (lo < hi) {
    const T pivot = a[lo + (hi - lo) / 2];
    std::int64_t i = lo, j = hi;
    while (i <= j) {
      while (below(a[i], pivot) && i < hi) ++i;
      while (below(pivot, a[j]) && j > lo) --j;
      if (i < j) std::swap(a[i], a[j]);
      if (i <= j) {
        ++i;
        --j;
      }
    }
    if (j - lo < hi - i) {
      if (lo < j) DepthQuicksort(a, lo, j, below);
      lo = i;
    } else {
      if (i < hi) DepthQuicksort(a, i, hi, below);
      hi = j;
    }
  }
}

}  // namespace veltra
