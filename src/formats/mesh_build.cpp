/*
 * Weighs a mesh by its counts, runs the caller's `fill` inside the store's build and turns the
 * face tally into an outcome. BuildMesh does not call RefuseModel, so the weighing has to come
 * before it.
 */
#include "formats/mesh_build.h"

#include <limits>

#include "model/model_build.h"
#include "model/model_memory.h"

namespace veltra {
namespace {

// One below the 32-bit maximum, because the arrays hold an entry more than the count:
// 2,147,483,646 items make 2,147,483,647 entries.
constexpr std::int64_t kMostItems = std::numeric_limits<std::int32_t>::max() - 1;

}  // namespace

std::optional<MeshOutcome> RefuseModel(const ModelStore& store, std::int64_t points, std::int64_t triangles,
                                       std::uint64_t held, const BuildLimits& limits) {
  const MemoryCheck check = CheckModelMemory(store, points, triangles, held, limits.availableMemory);
  if (check.fits && points <= kMostItems && triangles <= kMostItems) return std::nullopt;
  MeshOutcome outcome;
  outcome.result = MeshResult::TooLarge;
  outcome.points = points;
  outcome.triangles = triangles;
  outcome.bytesNeeded = check.needed;
  outcome.bytesAvailable = check.fits ? 0 : check.available;  // beyond 32-bit indices: none is enough
  return outcome;
}

bool FillModel(ModelStore& store, std::int64_t points, std::int64_t triangles, const BuildLimits& limits,
               const std::function<bool()>& fill) {
  if (limits.inChild) {
    // The parent's model stays as it was, in the parent; this copy of it is only overwritten.
    store.Points.assign(static_cast<std::size_t>(points) + 1, ModelPoint{});
    store.Triangles.assign(static_cast<std::size_t>(triangles) + 1, ModelTriangle{});
    return fill();
  }
  BeginModel(store, points, triangles);
  const bool filled = fill();
  // A stopped `fill` leaves the arrays half written, so the build begins again with no items;
  // FinishModel then closes either build.
  if (!filled) BeginModel(store, 0, 0);
  FinishModel(store);
  return filled;
}

MeshOutcome BuildMesh(ModelStore& store, std::int64_t points, const FaceTally& tally,
                      std::int64_t fileVertices, const BuildLimits& limits,
                      const std::function<bool()>& fill) {
  MeshOutcome outcome;
  const std::int64_t triangles = tally.Built();
  // Returns before progress or the store is touched, so the earlier model stays.
  if (triangles == 0) {
    outcome.result = MeshResult::NoTriangles;
    outcome.reason = NoTrianglesReason(tally, fileVertices);
    return outcome;
  }
  // One unit per point and per triangle: 8 points and 12 triangles add 20.
  AddWorkAhead(limits.progress, static_cast<std::uint64_t>(points + triangles));
  if (!FillModel(store, points, triangles, limits, fill)) {
    outcome.result = MeshResult::Cancelled;
    return outcome;
  }
  store.SourceNote = SplitNote(tally);
  outcome.points = points;
  outcome.triangles = triangles;
  outcome.reason = LeftOutReason(tally);
  // An empty reason means no face was left out, and the result keeps its default, Read.
  if (!outcome.reason.empty()) outcome.result = MeshResult::ReadPartly;
  return outcome;
}

}  // namespace veltra
