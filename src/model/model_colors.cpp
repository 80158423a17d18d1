/*
 * Colours each point by its source z and each triangle by its centre z, in chunks shared among
 * threads. The bounds of the whole model must be known first, since they scale every colour; after
 * that no record depends on another. A build either measures and colours at once, or leaves the
 * colours pending, to be filled in later from the bounds it stored.
 */
#include "model/gradient_color.h"
#include "model/model_store.h"
#include "model/parallel_chunks.h"

#include <vector>

namespace veltra {
namespace {

// A colour costs a power function; large models share the work out.
constexpr std::size_t kGrain = 1 << 15;

}  // namespace

void SetPointColors(ModelStore& store) {
  ComputePointExtents(store);
  const std::int32_t n = store.PointCount();
  if (n < 1) return;
  const float maxZ = store.Extents.maxZ;
  const float minZ = store.Extents.minZ;
  const std::size_t drawn = store.DrawPoints.size();
  ForEachChunk(1, static_cast<std::size_t>(n) + 1, kGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      // With bounds 0 and 10, a z of 5 gives the key 0.5: red 0, green 255, blue 0, so 65280.
      const std::int32_t colour = GradientColor(store.Points[i].srcZ, maxZ, minZ);
      store.Points[i].gradientColor = colour;
      // An empty DrawPoints makes `drawn` 0, so nothing is written there.
      if (i < drawn) store.DrawPoints[i].gradientColor = colour;
    }
  });
}

void SetTriangleColors(ModelStore& store) {
  const std::int32_t m = store.TriangleCount();
  if (m < 1) {
    // Without triangles the bounds become zero, so none linger from an earlier model.
    store.TriangleZMax = 0;
    store.TriangleZMin = 0;
    return;
  }
  ComputeTriangleExtents(store);
  const float zMax = store.TriangleZMax;
  const float zMin = store.TriangleZMin;
  ForEachChunk(1, static_cast<std::size_t>(m) + 1, kGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t j = begin; j < end; ++j) {
      ModelTriangle& t = store.Triangles[j];
      t.gradientColor = GradientColor(t.centerZ, zMax, zMin);
    }
  });
}

void CompleteColours(ModelStore& store) {
  if (!store.Pending.colours) return;
  // Every record's colour comes from its own key with the bounds of the build, so the order
  // the frames have put DrawPoints and Triangles in makes no difference.
  const float maxZ = store.Extents.maxZ;
  const float minZ = store.Extents.minZ;
  for (std::vector<ModelPoint>* points : {&store.Points.Changing(), &store.DrawPoints}) {
    std::vector<ModelPoint>& records = *points;
    ForEachChunk(1, records.size(), kGrain, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i)
        records[i].gradientColor = GradientColor(records[i].srcZ, maxZ, minZ);
    });
  }
  // FinishModel has these bounds computed even when it leaves the colours pending.
  const float zMax = store.TriangleZMax;
  const float zMin = store.TriangleZMin;
  ForEachChunk(1, store.Triangles.size(), kGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t j = begin; j < end; ++j) {
      ModelTriangle& t = store.Triangles[j];
      t.gradientColor = GradientColor(t.centerZ, zMax, zMin);
    }
  });
  // Cleared last, so that a repeated call returns at once.
  store.Pending.colours = false;
}

}  // namespace veltra
