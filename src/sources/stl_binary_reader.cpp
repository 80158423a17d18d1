#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "model/check.h"
#include "model/model_build.h"
#include "sources/file_bytes.h"
#include "sources/load_checks.h"
#include "sources/model_files.h"
#include "sources/parallel_pieces.h"
#include "sources/reader_tuning.h"
#include "sources/stl_binary_layout.h"

namespace veltra {
namespace {

// The four bytes taken over bit for bit, whatever value they spell.
float LittleEndianReal(const char* p) { return std::bit_cast<float>(LittleEndian32(p)); }

void ReadRecord(const char* record, std::size_t facet, ModelStore& store) {
  VELTRA_ASSERT(facet >= 1 && facet < store.Triangles.size() && 3 * facet < store.Points.size());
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
// Returns the error number of a read the system failed, or 0.
int ReadFacets(const std::string& path, std::size_t begin, std::size_t end, ModelStore& store) {
  constexpr std::size_t kBlockRecords = 1024;
  ByteFile file(path);
  AlignedBytes buffer(kBlockRecords * kStlRecordBytes);
  for (std::size_t first = begin; first < end && file.ReadError() == 0; first += kBlockRecords) {
    const std::size_t count = std::min(kBlockRecords, end - first);
    file.ReadAt(kStlFirstRecord + first * kStlRecordBytes, buffer.data(), count * kStlRecordBytes);
    for (std::size_t i = 0; i < count; ++i)
      ReadRecord(buffer.data() + i * kStlRecordBytes, first + i + 1, store);
  }
  return file.IsOpen() ? file.ReadError() : file.OpenError();
}

// What a file of `size` bytes that states `stated` facets holds, and what is read of it.
LoadOutcome BinaryOutcome(std::uint32_t stated, std::uint64_t size, std::int64_t facets,
                          ModelFileKind kind) {
  LoadOutcome outcome;
  outcome.kind = kind;
  const std::uint64_t held = size > kStlFirstRecord ? (size - kStlFirstRecord) / kStlRecordBytes : 0;
  if (size >= kStlFirstRecord && held >= stated) return outcome;
  outcome.result = LoadResult::ReadPartly;
  outcome.headerCut = size < kStlFirstRecord;
  outcome.stated = {3 * std::int64_t{stated}, std::int64_t{stated}};
  outcome.held = static_cast<std::int64_t>(outcome.headerCut ? size : held);
  outcome.read = {3 * facets, facets};
  return outcome;
}

}  // namespace

std::int64_t BoundedBinaryFacetCount(std::uint32_t stated, std::uint64_t fileSize) {
  const std::uint64_t held = fileSize > kStlFirstRecord
                                 ? (fileSize - kStlFirstRecord + kStlRecordBytes - 1) / kStlRecordBytes
                                 : 0;
  const std::uint64_t bound = std::min<std::uint64_t>(held + kCountSlack, kMaxFacetCount);
  return static_cast<std::int64_t>(std::min<std::uint64_t>(stated, bound));
}

LoadOutcome ReadStlBinaryRecords(ModelStore& store, const std::string& path, std::uint32_t stated,
                                 std::uint64_t size, const ReadChunking& chunking, ModelFileKind kind) {
  const std::int64_t facets = BoundedBinaryFacetCount(stated, size);
  return ReadStlBinaryFacets(store, path, facets, chunking, BinaryOutcome(stated, size, facets, kind));
}

LoadOutcome ReadStlBinaryFacets(ModelStore& store, const std::string& path, std::int64_t facets,
                                const ReadChunking& chunking, LoadOutcome outcome) {
  const ModelFileKind kind = outcome.kind;
  if (RefuseTooLarge(store, {3 * facets, facets}, 0, chunking, outcome)) return outcome;
  const auto count = static_cast<std::size_t>(facets);
  const std::size_t per = std::max<std::size_t>(chunking.binaryChunkRecords, 1);
  const std::size_t pieces = (count + per - 1) / per;
  // Pieces of equal length: the share of them done is the share of the file's bytes read.
  // Making the model's memory ready before them counts as much as the read.
  AddWorkAhead(chunking.progress, 2 * pieces);
  BeginModel(store, 3 * facets, facets, chunking.progress, pieces);
  if (StopAsked(chunking.progress)) return StopReading(store, true, kind);
  std::vector<int> errors(pieces, 0);
  RunPieces(pieces, chunking.threads, [&](std::size_t k) {
    errors[k] = ReadFacets(path, k * per, std::min(count, (k + 1) * per), store);
  }, chunking.progress);
  if (StopAsked(chunking.progress)) return StopReading(store, true, kind);
  for (const int error : errors)
    if (error != 0) return ReadFailed(error, kind);
  FinishModel(store);
  return outcome;
}

LoadOutcome ReadStlBinaryFile(ModelStore& store, const std::string& path, const ReadChunking& chunking) {
  ByteFile file(path);
  if (!file.IsOpen()) {
    // A binary file has no first line to refuse it by: one that cannot be opened reads as a
    // file of no facets.
    BeginModel(store, 0, 0);
    FinishModel(store);
    LoadOutcome outcome;
    outcome.result = LoadResult::NotOpened;
    outcome.kind = ModelFileKind::StlBinary;
    outcome.reason = OpenFailureReason(file.OpenError());
    return outcome;
  }
  char head[kStlFirstRecord];
  file.ReadAt(0, head, sizeof head);
  if (file.ReadError() != 0) return ReadFailed(file.ReadError(), ModelFileKind::StlBinary);
  return ReadStlBinaryRecords(store, path, LittleEndian32(head + kStlHeaderBytes), file.Size(),
                              chunking, ModelFileKind::StlBinary);
}

LoadOutcome ReadStlBinaryFile(ModelStore& store, const std::string& path) {
  return ReadStlBinaryFile(store, path, ReadChunking{});
}

}  // namespace veltra
