#include "model/points_without_place.h"

#include <vector>

#include "model/point_extents.h"

namespace veltra {
namespace {

// Points 1..N that have a place move down over those that have none; the result maps each old
// number to its new one, 0 for a point left out.
std::vector<std::int32_t> CompactPoints(ModelStore& store) {
  const std::size_t n = store.Points.size();
  std::vector<std::int32_t> renumbered(n, 0);
  std::size_t kept = 1;
  for (std::size_t i = 1; i < n; ++i) {
    ModelPoint p = store.Points[i];
    if (!HasPlace(p.srcX, p.srcY, p.srcZ)) continue;
    p.endMarker = 0;
    store.Points[kept] = p;
    renumbered[i] = static_cast<std::int32_t>(kept++);
  }
  store.Points.resize(kept);
  if (kept > 1) {
    store.Points[1].endMarker = -1;  // first -1, then +1: one point carries +1 alone
    store.Points[kept - 1].endMarker = 1;
  }
  return renumbered;
}

// A vertex number after the points moved; a number outside the points stays outside them
// (it reads as the origin either way). False for a point left out.
bool Renumber(const std::vector<std::int32_t>& renumbered, std::int32_t& v) {
  if (v < 1 || static_cast<std::size_t>(v) >= renumbered.size()) return true;
  v = renumbered[static_cast<std::size_t>(v)];
  return v != 0;
}

}  // namespace

LeftOut LeaveOutPointsWithoutPlace(ModelStore& store) {
  if (store.PointsWithoutPlace <= 0 || store.PointCount() < 1) return {};
  LeftOut left;
  left.points = store.PointCount();
  const std::vector<std::int32_t> renumbered = CompactPoints(store);
  left.points -= store.PointCount();
  std::size_t kept = 1;
  for (std::size_t j = 1; j < store.Triangles.size(); ++j) {
    ModelTriangle t = store.Triangles[j];
    if (!Renumber(renumbered, t.vertex1) || !Renumber(renumbered, t.vertex2) || !Renumber(renumbered, t.vertex3))
      continue;
    store.Triangles[kept++] = t;
  }
  if (!store.Triangles.empty()) {
    left.triangles = static_cast<std::int64_t>(store.Triangles.size() - kept);
    store.Triangles.resize(kept);
  }
  store.PointsWithoutPlace = 0;
  std::vector<ModelPoint>().swap(store.DrawPoints);  // a points frame makes it anew, in step
  if (store.Pending.listing)
    LeaveListingForLater(store);
  else
    BuildModelListing(store);
  return left;
}

}  // namespace veltra
