#include "model/model_build.h"

#include <limits>

#include "model/fresh_memory.h"
#include "model/gradient_color.h"
#include "model/parallel_chunks.h"
#include "model/point_extents.h"

namespace veltra {
namespace {

// Points per thread at the least: each costs a colour.
constexpr std::size_t kGrain = 1 << 15;

// The counts read back as 32-bit integers, so no array may reach past that range.
constexpr std::int64_t kMaxItems = std::numeric_limits<std::int32_t>::max() - 1;

// A fresh array 0..count, every field zero; none for a count outside 0..kMaxItems. Memory of
// the model before is reused when it is big enough and not far too big. New memory is mapped
// on several threads first, so that the zero fill of the vector runs at the speed of writing.
template <class Record>
void Recreate(std::vector<Record>& items, std::int64_t count, const BuildProgress* progress,
              WorkShare* madeReady = nullptr) {
  if (count < 0 || count > kMaxItems) {
    std::vector<Record>().swap(items);
    return;
  }
  const std::size_t size = static_cast<std::size_t>(count) + 1;
  items.clear();
  if (items.capacity() < size || items.capacity() / 2 > size) {
    std::vector<Record>().swap(items);
    items.reserve(size);
    if (!PrepareLargeMemory(items.data(), size * sizeof(Record), progress, madeReady)) return;
  }
  if (StopAsked(progress)) return;
  items.resize(size);
}

// The bytes of the array Recreate makes for `count`: none for a count outside its range.
template <class Record>
std::uint64_t ArrayBytes(std::int64_t count) {
  return count < 0 || count > kMaxItems ? 0 : (static_cast<std::uint64_t>(count) + 1) * sizeof(Record);
}

void Begin(ModelStore& store, std::int64_t pointCount, std::int64_t triangleCount, const BuildProgress* progress,
           WorkShare* madeReady) {
  store.YUp = false;
  store.SourceNote.clear();
  store.Pending = {};
  std::vector<TriangleVertices>().swap(store.ListedTriangles);
  store.ListedInThrees = -1;
  Recreate(store.Points.Changing(), pointCount, progress, madeReady);
  std::vector<ModelPoint>().swap(store.DrawPoints);
  Recreate(store.Triangles, triangleCount, progress, madeReady);
}

}  // namespace

void BeginModel(ModelStore& store, std::int64_t pointCount, std::int64_t triangleCount) {
  BeginModel(store, pointCount, triangleCount, nullptr);
}

void BeginModel(ModelStore& store, std::int64_t pointCount, std::int64_t triangleCount,
                const BuildProgress* progress) {
  Begin(store, pointCount, triangleCount, progress, nullptr);
}

void BeginModel(ModelStore& store, std::int64_t pointCount, std::int64_t triangleCount, BuildProgress* progress,
                std::uint64_t units) {
  WorkShare madeReady(progress, units, ArrayBytes<ModelPoint>(pointCount) + ArrayBytes<ModelTriangle>(triangleCount));
  Begin(store, pointCount, triangleCount, progress, &madeReady);
  if (!StopAsked(progress)) madeReady.Finish();
}

void PrepareDrawPoints(ModelStore& store) {
  if (store.DrawPoints.size() == store.Points.size()) return;
  Recreate(store.DrawPoints, static_cast<std::int64_t>(store.Points.size()) - 1, nullptr);
}

namespace {

// Steps 3 and 4 with the point colours of step 5 in the same pass: the working coordinates
// are about to become the sources, so their extents are those SetPointColors would find; with
// them known, copying and colouring take one pass over the large arrays instead of three.
void FinishPoints(ModelStore& store, bool colours) {
  const std::int32_t n = store.PointCount();
  const PointBounds bounds = MeasurePoints(store, PointCoordinates::Working);
  store.Extents = bounds.extents;
  store.PointsWithoutPlace = bounds.withoutPlace;
  const float maxZ = store.Extents.maxZ;
  const float minZ = store.Extents.minZ;
  const std::size_t drawn = store.DrawPoints.size();
  ForEachChunk(1, static_cast<std::size_t>(n) + 1, kGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      ModelPoint& p = store.Points[i];
      p.srcX = p.x;
      p.srcY = p.y;
      p.srcZ = p.z;
      if (colours) p.gradientColor = GradientColor(p.srcZ, maxZ, minZ);
      if (i < drawn) {
        ModelPoint& d = store.DrawPoints[i];
        d.x = p.x;
        d.y = p.y;
        d.z = p.z;
        d.gradientColor = p.gradientColor;
      }
    }
  });
  // First -1, then +1: a model of one point carries the last-point marker alone.
  store.Points[1].endMarker = -1;
  store.Points[static_cast<std::size_t>(n)].endMarker = 1;
}

}  // namespace

void FinishModel(ModelStore& store) {
  const LaterParts later = store.LeaveForLater;
  if (store.PointCount() >= 1)
    FinishPoints(store, !later.colours);
  else
    SetPointColors(store);
  // The triangles' keys and bounds are made now either way; only their colours wait.
  if (later.colours)
    ComputeTriangleExtents(store);
  else
    SetTriangleColors(store);
  store.Pending.colours = later.colours;
  if (later.listing)
    LeaveListingForLater(store);
  else
    BuildModelListing(store);
}

void CompleteModel(ModelStore& store) {
  CompleteColours(store);
  CompleteListing(store);
}

}  // namespace veltra
