// The exchange formats (OBJ, PLY, OFF, 3MF, glTF, GLB) on arbitrary bytes: the first byte
// picks the extension, the rest is the file. This tests our use of the library: whatever it
// returns (counts, indices out of range, NaN, empty meshes, huge face lists), a model built
// from it names only its own points and passes the build protocol's checks; a file refused
// or without a triangle leaves the model before; frames of every kind then draw.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "sources/model_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kSuffixes[] = {".obj", ".ply", ".off", ".3mf", ".gltf", ".glb"};
  if (size == 0) return 0;
  const char* suffix = kSuffixes[data[0] % 6];
  const std::string path = veltra::fuzz::WriteProcessTempFile(data + 1, size - 1, suffix);
  veltra::ModelStore store;
  veltra::fuzz::BuildSentinelModel(store);
  const veltra::LoadOutcome outcome = veltra::LoadModelFile(store, path);
  const bool built = outcome.result == veltra::LoadResult::ReadWhole || outcome.result == veltra::LoadResult::ReadPartly;
  if (!built) {
    FUZZ_CHECK(veltra::fuzz::IsSentinelModel(store));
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
