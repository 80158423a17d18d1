#include "formats/import_budget.h"

#include <algorithm>

#include "formats/checks/zip_directory.h"
#include "model/model_memory.h"
#include "text/quantity_text.h"

namespace veltra {
namespace {

// Per format, what its reading holds at its peak, in quarters of a byte per byte of the file,
// as measured (bench/peak_memory) on files of 100,000 to 8,000,000 facets as programs write
// them, whose lines grow longer with their numbers' digits. OBJ and PLY are read in this
// process: the file's bytes and the mesh read from them; an OBJ reading also holds its pieces'
// vertices and 64-bit corners as they grow (3.6 bytes a byte at 100,000 facets, 2.8 at
// 8,000,000), a binary PLY little beyond its mesh. The others are read by assimp in a child
// process, whose scene, copy of the model and the frame it sends back took 4.0 to 2.7 bytes a
// byte of OFF text and 5.3 to 5.6 of a GLB.
std::uint64_t ReadingQuartersPerByte(MeshFormat format) {
  switch (format) {
    case MeshFormat::Ply: return 8;
    case MeshFormat::Obj:
    case MeshFormat::Off: return 13;
    case MeshFormat::Glb: return 24;
    case MeshFormat::Gltf:  // a buffer outside the file is weighed after the reading
    case MeshFormat::ThreeMf: return 32;
  }
  return 32;
}

}  // namespace

// The model itself is weighed once the reading has counted its points and triangles, before
// it takes its memory (RefuseModel): guessed from the file's size it came out two to five
// times what files as these programs write them take.
ReadingEstimate EstimateReading(MeshFormat format, std::uint64_t fileBytes) {
  ReadingEstimate e;
  e.libraryBytes = fileBytes > (std::uint64_t{1} << 58) ? std::uint64_t{1} << 62 : ReadingQuartersPerByte(format) * fileBytes / 4;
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
