#pragma once
// The memory a file of these formats takes before it has been read, judged from its size alone:
// what its reading holds (the file's bytes and what is read from them, or the library's scene
// and text) and, for a 3MF package, the model its unpacked text may give. After the reading
// the model is weighed with its true counts.
#include <cstdint>
#include <optional>
#include <string>

#include "formats/mesh_build.h"
#include "formats/mesh_files.h"
#include "model/model_store.h"

namespace veltra {

struct ReadingEstimate {
  std::uint64_t libraryBytes = 0;  // the reading's own, at its peak
  std::int64_t points = 0;         // the model, on the dense side of what such files hold (3MF)
  std::int64_t triangles = 0;
};

ReadingEstimate EstimateReading(MeshFormat format, std::uint64_t fileBytes);

// TooLarge (with counts 0: the reading itself) when the estimate does not fit.
std::optional<MeshOutcome> RefuseReading(const ModelStore& store, MeshFormat format, std::uint64_t fileBytes,
                                         const BuildLimits& limits);

// A 3MF package is weighed by what its zip directory says its parts unpack to, not by its
// packed size: NotRead when it is no zip package the library could read, or when its parts
// claim to unpack to more than a model's text ever packs into (kMostPackingRatio times the
// file, from 64 MiB on); TooLarge when the unpacked parts do not fit; nullopt otherwise.
inline constexpr std::uint64_t kMostPackingRatio = 250;
ReadingEstimate EstimatePackageReading(std::uint64_t unpackedBytes);
std::optional<MeshOutcome> RefusePackage(const ModelStore& store, const std::string& path, std::uint64_t fileBytes,
                                         const BuildLimits& limits);

}  // namespace veltra
