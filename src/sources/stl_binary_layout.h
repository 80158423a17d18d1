#pragma once
// The layout of a binary STL file, shared by the ".stlb" reader and the ".stl" reader, which
// tells a binary file from a text one by its size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/model_store.h"
#include "sources/load_outcome.h"
#include "sources/reader_tuning.h"

namespace veltra {

inline constexpr std::uint64_t kStlHeaderBytes = 80;  // then the 32-bit facet count
inline constexpr std::uint64_t kStlFirstRecord = 84;
inline constexpr std::size_t kStlRecordBytes = 50;

inline std::uint32_t LittleEndian32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// True when a file of `size` bytes is exactly the header, the count and `stated` records.
inline bool IsBinaryStlSize(std::uint32_t stated, std::uint64_t size) {
  return size == kStlFirstRecord + std::uint64_t{kStlRecordBytes} * stated;
}

// The records of a binary STL file that has been opened and whose header said `stated`
// facets at `size` bytes: the model of the bounded count, or the store left alone when that
// model does not fit in memory. `kind` names the reader in the outcome.
LoadOutcome ReadStlBinaryRecords(ModelStore& store, const std::string& path, std::uint32_t stated,
                                 std::uint64_t size, const ReadChunking& chunking, ModelFileKind kind);
// The first `facets` records (missing bytes read as zero), with `outcome` as the result when
// the model is built; TooLarge, and the store left alone, when it does not fit in memory.
LoadOutcome ReadStlBinaryFacets(ModelStore& store, const std::string& path, std::int64_t facets,
                                const ReadChunking& chunking, LoadOutcome outcome);

}  // namespace veltra
