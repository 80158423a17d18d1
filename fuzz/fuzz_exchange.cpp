// The exchange formats (OBJ, PLY, OFF, 3MF, glTF, GLB) on arbitrary bytes: the first byte
// picks the extension, the rest is the file. This tests our use of the library: whatever it
// returns (counts, indices out of range, NaN, empty meshes, huge face lists), a model built
// from it names only its own points and passes the build protocol's checks; a file refused
// or without a triangle leaves the model before; frames of every kind then draw.
// The library reads in a child process, where its own faults (a crash, a reading without end,
// a runaway allocation) end the child and come back as a message: those are no findings. A
// finding is a fault of this program: in the reading child outside the library's call (the
// checks before it, the conversion after it), in the frame the child sends back, in the build
// from it, or in the containment itself (this process crashing, hanging or leaking).
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/child/import_child.h"
#include "fuzz/fuzz_checks.h"
#include "sources/model_files.h"

namespace {

// Well inside libFuzzer's limits (-timeout=10, -malloc_limit_mb of fuzz.sh), so that a child
// at its end is still told by this process, not by the fuzzer.
const bool kChildRules = [] {
  veltra::ImportChildRules rules;
  rules.memoryBytes = std::uint64_t{192} << 20;
  rules.seconds = 1;
  rules.ownFaultsAbort = true;
  veltra::SetImportChildRules(rules);
  return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kSuffixes[] = {".obj", ".ply", ".off", ".3mf", ".gltf", ".glb"};
  if (size == 0 || !kChildRules) return 0;
  const char* suffix = kSuffixes[data[0] % 6];
  const std::string path = veltra::fuzz::WriteProcessTempFile(data + 1, size - 1, suffix);
  veltra::ModelStore store;
  veltra::fuzz::BuildSentinelModel(store);
  const std::uint64_t listed = store.ListingVersion;
  const veltra::LoadOutcome outcome = veltra::LoadModelFile(store, path);
  const bool built = outcome.result == veltra::LoadResult::ReadWhole || outcome.result == veltra::LoadResult::ReadPartly;
  if (!built) {
    // A file whose points all lack a place (NaN, infinite) leaves an empty store with the
    // listing's version put back, for callers that build into a store of their own; every
    // other refusal leaves the model before.
    const bool emptied = outcome.result == veltra::LoadResult::NoTriangles && store.PointCount() <= 0 &&
                         store.TriangleCount() <= 0 && store.ListingVersion == listed;
    FUZZ_CHECK(veltra::fuzz::IsSentinelModel(store) || emptied);
    FUZZ_CHECK(!veltra::DescribeLoadOutcome(path, outcome).empty());
    return 0;
  }
  veltra::fuzz::CheckBuiltModel(store);
  FUZZ_CHECK(store.TriangleCount() >= 1);
  FUZZ_CHECK(store.YUp);
  for (std::int32_t j = 1; j <= store.TriangleCount(); ++j) {
    const veltra::ModelTriangle& t = store.Triangles[static_cast<std::size_t>(j)];
    FUZZ_CHECK(veltra::IsModelPoint(store, t.vertex1) && veltra::IsModelPoint(store, t.vertex2) &&
               veltra::IsModelPoint(store, t.vertex3));
  }
  veltra::fuzz::RunFrames(store);
  return 0;
}
