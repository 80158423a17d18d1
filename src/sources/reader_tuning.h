#pragma once
// How the large-file readers divide their work, and the bounds they put on counts that a
// file states but cannot hold. The public readers use the defaults; tests use small pieces so
// that a few hundred bytes already cross many piece boundaries.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "model/build_progress.h"
#include "model/model_store.h"
#include "sources/load_outcome.h"

namespace veltra {

struct ReadChunking {
  std::size_t textChunkBytes = std::size_t{4} << 20;  // text STL (both readers): bytes per piece
  std::size_t binaryChunkRecords = 40000;             // binary STL: 50-byte records per piece
  std::size_t threads = 0;  // at most this many threads; 0: one per processor the program may use
  // The memory the check before a build may assume the process can still take; unset: what
  // the system says (AvailableMemoryBytes).
  std::optional<std::uint64_t> availableMemory;
  // Where the reader shows how far it has come and learns that it is to stop (between pieces,
  // and every 65,536 lines of a TOV file); null: no one watches.
  BuildProgress* progress = nullptr;
};

// Point indices are 32-bit, so a model holds at most this many facets (3 points each).
inline constexpr std::int64_t kMaxFacetCount = (std::int64_t{INT32_MAX} - 1) / 3;
// A stated count may exceed what the file holds by this much before it is cut: missing
// records or lines still read as zeros or empty up to there, as for any short file.
inline constexpr std::int64_t kCountSlack = 1024;

// The facet count a binary file of `fileSize` bytes keeps of the `stated` one.
std::int64_t BoundedBinaryFacetCount(std::uint32_t stated, std::uint64_t fileSize);

LoadOutcome ReadStlTextFile(ModelStore& store, const std::string& path, const ReadChunking& chunking);
LoadOutcome ReadStlBinaryFile(ModelStore& store, const std::string& path, const ReadChunking& chunking);
LoadOutcome ReadStlFile(ModelStore& store, const std::string& path, const ReadChunking& chunking);
LoadOutcome ReadTovFile(ModelStore& store, const std::string& path, const ReadChunking& chunking);

}  // namespace veltra
