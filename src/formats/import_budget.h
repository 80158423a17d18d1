#pragma once
// The memory a file of these formats takes before the library has read it: what the library
// holds while it reads (its scene and, for most readers, the file's text), and the model the
// file may give, both judged from the file's size alone. After the reading the model is
// weighed again with its true counts.
#include <cstdint>
#include <optional>

#include "formats/mesh_build.h"
#include "formats/mesh_files.h"
#include "model/model_store.h"

namespace veltra {

struct ReadingEstimate {
  std::uint64_t libraryBytes = 0;  // the library's own, at its peak
  std::int64_t points = 0;         // the model, on the dense side of what such files hold
  std::int64_t triangles = 0;
};

ReadingEstimate EstimateReading(MeshFormat format, std::uint64_t fileBytes);

// TooLarge (with counts 0: the reading itself) when the estimate does not fit.
std::optional<MeshOutcome> RefuseReading(const ModelStore& store, MeshFormat format, std::uint64_t fileBytes,
                                         const BuildLimits& limits);

}  // namespace veltra
