#include "formats/import_budget.h"

#include <algorithm>

#include "formats/checks/zip_directory.h"
#include "model/model_memory.h"
#include "text/quantity_text.h"

namespace veltra {
namespace {

// Per format, what its reading holds at its peak per byte of the file. PLY and OBJ are read in
// this process: the file's bytes and the mesh read from them, which takes no more than they
// do. The others are read by assimp in a child process: assimp 5.2 took 3.5 bytes a byte for a
// binary PLY of 19 MB and 6.5 for an OBJ of 38 MB (1,000,000 triangles each); the child
// reading a 2,000,000-facet OFF file of 70 MB peaked below 203 MiB (3 bytes a byte at most).
std::uint64_t ReadingPerByte(MeshFormat format) {
  switch (format) {
    case MeshFormat::Obj:
    case MeshFormat::Ply: return 2;
    case MeshFormat::Off: return 4;
    case MeshFormat::Gltf:  // a buffer outside the file is weighed after the reading
    case MeshFormat::Glb:
    case MeshFormat::ThreeMf: return 8;
  }
  return 8;
}

}  // namespace

// The model itself is weighed once the reading has counted its points and triangles, before
// it takes its memory (RefuseModel): guessed from the file's size it came out two to five
// times what files as these programs write them take.
ReadingEstimate EstimateReading(MeshFormat format, std::uint64_t fileBytes) {
  ReadingEstimate e;
  e.libraryBytes = ReadingPerByte(format) * fileBytes;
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
