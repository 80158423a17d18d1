#include "formats/import_budget.h"

#include <algorithm>

#include "formats/checks/zip_directory.h"
#include "model/model_memory.h"
#include "text/quantity_text.h"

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

namespace {

std::optional<MeshOutcome> RefuseEstimate(const ModelStore& store, const ReadingEstimate& e, const BuildLimits& limits) {
  const MemoryCheck check = CheckModelMemory(store, e.points, e.triangles, e.libraryBytes, limits.availableMemory);
  if (check.fits) return std::nullopt;
  MeshOutcome outcome;
  outcome.result = MeshResult::TooLarge;
  outcome.bytesNeeded = check.needed;
  outcome.bytesAvailable = check.available;
  return outcome;
}

}  // namespace

std::optional<MeshOutcome> RefuseReading(const ModelStore& store, MeshFormat format, std::uint64_t fileBytes,
                                         const BuildLimits& limits) {
  return RefuseEstimate(store, EstimateReading(format, fileBytes), limits);
}

// Measured with assimp 5.2: a 3MF whose model part unpacks to 11.8 MB (178,802 triangles, 66
// bytes each with their share of the vertices) peaked at 7.3 bytes a byte; a part of blanks in
// a comment at 3. The densest text gives a triangle and its vertex share in about 40 bytes.
ReadingEstimate EstimatePackageReading(std::uint64_t unpackedBytes) {
  ReadingEstimate e;
  e.libraryBytes = unpackedBytes > (std::uint64_t{1} << 59) ? std::uint64_t{1} << 62 : 8 * unpackedBytes;
  e.triangles = static_cast<std::int64_t>(unpackedBytes / 40);
  e.points = e.triangles / 2 + 1;
  return e;
}

std::optional<MeshOutcome> RefusePackage(const ModelStore& store, const std::string& path, std::uint64_t fileBytes,
                                         const BuildLimits& limits) {
  const ZipDirectory zip = ReadZipDirectory(path);
  MeshOutcome refused;
  refused.result = MeshResult::NotRead;
  if (zip.problem) {
    refused.reason = *zip.problem;
    return refused;
  }
  constexpr std::uint64_t kSmallestAbsurd = std::uint64_t{64} << 20;
  if (zip.unpackedBytes >= kSmallestAbsurd && zip.unpackedBytes / kMostPackingRatio > fileBytes) {
    refused.reason = "its parts claim to unpack to " + SizeText(zip.unpackedBytes) + " from " + SizeText(fileBytes) +
                     ", " + GroupedNumber(static_cast<std::int64_t>(zip.unpackedBytes / std::max<std::uint64_t>(fileBytes, 1))) +
                     " times their packed size; a model's text does not pack that tightly";
    return refused;
  }
  return RefuseEstimate(store, EstimatePackageReading(zip.unpackedBytes), limits);
}

}  // namespace veltra
