#include "formats/mesh_build.h"

#include <limits>

#include "model/model_build.h"
#include "model/model_memory.h"

namespace veltra {
namespace {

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

MeshOutcome BuildMesh(ModelStore& store, std::int64_t points, const FaceTally& tally,
                      std::int64_t fileVertices, const BuildLimits& limits,
                      const std::function<bool()>& fill) {
  MeshOutcome outcome;
  const std::int64_t triangles = tally.Built();
  if (triangles == 0) {
    outcome.result = MeshResult::NoTriangles;
    outcome.reason = NoTrianglesReason(tally, fileVertices);
    return outcome;
  }
  AddWorkAhead(limits.progress, static_cast<std::uint64_t>(points + triangles));
  BeginModel(store, points, triangles);
  if (!fill()) {
    BeginModel(store, 0, 0);
    FinishModel(store);
    outcome.result = MeshResult::Cancelled;
    return outcome;
  }
  FinishModel(store);
  store.SourceNote = SplitNote(tally);
  outcome.points = points;
  outcome.triangles = triangles;
  outcome.reason = LeftOutReason(tally);
  if (!outcome.reason.empty()) outcome.result = MeshResult::ReadPartly;
  return outcome;
}

}  // namespace veltra
