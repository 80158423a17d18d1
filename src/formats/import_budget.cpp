#include "formats/import_budget.h"

#include "model/model_memory.h"

namespace veltra {
namespace {

// Per format: the library's peak per byte of the file, and the fewest bytes of the file per
// triangle (with its share of the vertices, about half a vertex a triangle) in the files it
// writes densest. Measured with assimp 5.2 on 1,000,000-triangle files: a binary PLY of 19 MB
// peaks at 67 MB (3.5 a byte) and holds 19 bytes a triangle, an OBJ of 38 MB at 247 MB (6.5 a
// byte) with 38 bytes a triangle; a 3MF packs its text about tenfold.
struct Density {
  std::uint64_t libraryPerByte;
  std::uint64_t bytesPerTriangle;
};

Density DensityOf(MeshFormat format) {
  switch (format) {
    case MeshFormat::Obj: return {8, 24};
    case MeshFormat::Ply: return {8, 12};  // binary; a text PLY takes about twice the bytes
    case MeshFormat::Off: return {8, 24};
    case MeshFormat::ThreeMf: return {64, 6};
    case MeshFormat::Gltf: return {8, 12};  // a buffer outside the file is weighed after the reading
    case MeshFormat::Glb: return {8, 12};
  }
  return {8, 12};
}

}  // namespace

ReadingEstimate EstimateReading(MeshFormat format, std::uint64_t fileBytes) {
  const Density d = DensityOf(format);
  ReadingEstimate e;
  e.libraryBytes = d.libraryPerByte * fileBytes;
  e.triangles = static_cast<std::int64_t>(fileBytes / d.bytesPerTriangle);
  e.points = e.triangles / 2 + 1;
  return e;
}

std::optional<MeshOutcome> RefuseReading(const ModelStore& store, MeshFormat format, std::uint64_t fileBytes,
                                         const BuildLimits& limits) {
  const ReadingEstimate e = EstimateReading(format, fileBytes);
  const MemoryCheck check = CheckModelMemory(store, e.points, e.triangles, e.libraryBytes, limits.availableMemory);
  if (check.fits) return std::nullopt;
  MeshOutcome outcome;
  outcome.result = MeshResult::TooLarge;
  outcome.bytesNeeded = check.needed;
  outcome.bytesAvailable = check.available;
  return outcome;
}

}  // namespace veltra
