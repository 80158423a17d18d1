#pragma once
// The end every reader of this folder shares: the memory check for the counts it found, then
// the build protocol around its own filling, the note on split polygons and the outcome.
#include <cstdint>
#include <functional>
#include <optional>

#include "formats/dedicated/face_tally.h"
#include "formats/mesh_files.h"
#include "model/build_progress.h"
#include "model/model_store.h"

namespace veltra {

struct BuildLimits {
  std::optional<std::uint64_t> availableMemory;
  BuildProgress* progress = nullptr;
  // In the reading child (import_child.h) the points and triangles are only filled in, on
  // one thread: the parent builds the model from them.
  bool inChild = false;
};

// Faces between two looks at the progress: a power of two, so the look costs a test of low bits.
inline constexpr std::int64_t kFacesPerLook = std::int64_t{1} << 16;

// TooLarge for these counts when they do not fit beside `held` bytes (or exceed what 32-bit
// indices can name); nullopt when they fit.
std::optional<MeshOutcome> RefuseModel(const ModelStore& store, std::int64_t points, std::int64_t triangles,
                                       std::uint64_t held, const BuildLimits& limits);

// No triangle: NoTriangles and the store untouched. Otherwise BeginModel(points, triangles),
// `fill` (which returns false when it was asked to stop), FinishModel, the note and YUp; the
// outcome is Read, or ReadPartly when faces were left out, or Cancelled. In a child the arrays
// are only sized and filled, and the note set.
MeshOutcome BuildMesh(ModelStore& store, std::int64_t points, const FaceTally& tally,
                      std::int64_t fileVertices, const BuildLimits& limits,
                      const std::function<bool()>& fill);

// The protocol around `fill` alone: BeginModel, `fill`, FinishModel; false (and an empty model)
// when `fill` was asked to stop. The arrays only, in a child.
bool FillModel(ModelStore& store, std::int64_t points, std::int64_t triangles, const BuildLimits& limits,
               const std::function<bool()>& fill);

}  // namespace veltra
