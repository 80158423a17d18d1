#include <algorithm>
#include <bit>
#include <cstdint>

#include "model/model_build.h"
#include "sources/file_bytes.h"
#include "sources/model_files.h"
#include "sources/parallel_pieces.h"
#include "sources/reader_tuning.h"

namespace veltra {
namespace {

constexpr std::uint64_t kHeaderBytes = 80;
constexpr std::uint64_t kFirstRecord = 84;
constexpr std::size_t kRecordBytes = 50;

std::uint32_t LittleEndian32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// The four bytes taken over bit for bit, whatever value they spell.
float LittleEndianReal(const char* p) { return std::bit_cast<float>(LittleEndian32(p)); }

void ReadRecord(const char* record, std::size_t facet, ModelStore& store) {
  const std::size_t first = 3 * facet - 2;
  for (std::size_t v = 0; v < 3; ++v) {
    const char* xyz = record + 12 + 12 * v;  // after the normal, which is not used
    ModelPoint& p = store.Points[first + v];
    p.x = LittleEndianReal(xyz);
    p.y = LittleEndianReal(xyz + 4);
    p.z = LittleEndianReal(xyz + 8);
  }
  ModelTriangle& t = store.Triangles[facet];
  t.vertex1 = static_cast<std::int32_t>(first);
  t.vertex2 = static_cast<std::int32_t>(first + 1);
  t.vertex3 = static_cast<std::int32_t>(first + 2);
}

// Facets [begin, end) (from 0) read through a file handle of their own, so pieces on
// different threads never share a file position. The records pass through a small buffer
// that stays in the processor's cache instead of a fresh one the size of the piece.
void ReadFacets(const std::string& path, std::size_t begin, std::size_t end, ModelStore& store) {
  constexpr std::size_t kBlockRecords = 1024;
  ByteFile file(path);
  AlignedBytes buffer(kBlockRecords * kRecordBytes);
  for (std::size_t first = begin; first < end; first += kBlockRecords) {
    const std::size_t count = std::min(kBlockRecords, end - first);
    file.ReadAt(kFirstRecord + first * kRecordBytes, buffer.data(), count * kRecordBytes);
    for (std::size_t i = 0; i < count; ++i)
      ReadRecord(buffer.data() + i * kRecordBytes, first + i + 1, store);
  }
}

}  // namespace

std::int64_t BoundedBinaryFacetCount(std::uint32_t stated, std::uint64_t fileSize) {
  const std::uint64_t held =
      fileSize > kFirstRecord ? (fileSize - kFirstRecord + kRecordBytes - 1) / kRecordBytes : 0;
  const std::uint64_t bound = std::min<std::uint64_t>(held + kCountSlack, kMaxFacetCount);
  return static_cast<std::int64_t>(std::min<std::uint64_t>(stated, bound));
}

void ReadStlBinaryFile(ModelStore& store, const std::string& path, const ReadChunking& chunking) {
  std::int64_t facets = 0;
  {
    ByteFile file(path);
    if (file.IsOpen()) {
      char head[kFirstRecord];
      file.ReadAt(0, head, sizeof head);
      facets = BoundedBinaryFacetCount(LittleEndian32(head + kHeaderBytes), file.Size());
    }
  }
  BeginModel(store, 3 * facets, facets);
  const auto count = static_cast<std::size_t>(facets);
  const std::size_t per = std::max<std::size_t>(chunking.binaryChunkRecords, 1);
  RunPieces((count + per - 1) / per, chunking.threads, [&](std::size_t k) {
    ReadFacets(path, k * per, std::min(count, (k + 1) * per), store);
  });
  FinishModel(store);
}

void ReadStlBinaryFile(ModelStore& store, const std::string& path) {
  ReadStlBinaryFile(store, path, ReadChunking{});
}

}  // namespace veltra
