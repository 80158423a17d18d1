#include "formats/dedicated/face_lists.h"

#include <algorithm>

namespace veltra {

void FaceLists::Fan(std::span<const std::int64_t> corners) {
  for (std::int64_t v : corners)
    if (v < 0 || v >= vertices_) {
      ++mesh_.tally.badFaces;
      return;
    }
  mesh_.tally.Add(static_cast<std::int64_t>(corners.size()));
  for (std::size_t k = 1; k + 1 < corners.size(); ++k) Add(corners[0], corners[k], corners[k + 1]);
}

// Every third index of a run gives a triangle; every other one is turned round, so that all
// keep the strip's facing. A triangle with two equal corners (a strip's join) has no area.
void FaceLists::Strips(std::span<const std::int64_t> indices) {
  ++mesh_.tally.strips;
  std::size_t run = 0;
  for (std::size_t k = 0; k < indices.size(); ++k) {
    if (indices[k] < 0) {
      if (indices[k] < -1) ++mesh_.tally.badFaces;
      run = 0;
      continue;
    }
    if (++run < 3) continue;
    const std::int64_t a = indices[k - 2], b = indices[k - 1], c = indices[k];
    if (a == b || b == c || a == c) continue;
    if (std::max({a, b, c}) >= vertices_) {
      ++mesh_.tally.badFaces;
      continue;
    }
    if (run % 2 == 1) Add(a, b, c); else Add(b, a, c);
    ++mesh_.tally.stripTriangles;
  }
}

void FaceLists::Add(std::int64_t a, std::int64_t b, std::int64_t c) {
  mesh_.corners.push_back(static_cast<std::int32_t>(a));
  mesh_.corners.push_back(static_cast<std::int32_t>(b));
  mesh_.corners.push_back(static_cast<std::int32_t>(c));
}

}  // namespace veltra
