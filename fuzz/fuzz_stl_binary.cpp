// The binary STL reader on arbitrary bytes, through a file, then frames of what it built.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_checks.h"
#include "sources/model_files.h"

namespace {

constexpr std::size_t kFirstRecord = 84;
constexpr std::size_t kRecordBytes = 50;

std::uint32_t StatedFacets(const std::uint8_t* data, std::size_t size) {
  std::uint32_t f = 0;
  for (std::size_t k = 0; k < 4; ++k)
    if (80 + k < size) f |= static_cast<std::uint32_t>(data[80 + k]) << (8 * k);
  return f;
}

// The real at `offset` of the file, with the bytes the file does not hold as zero.
float RealAt(const std::uint8_t* data, std::size_t size, std::size_t offset) {
  std::uint8_t b[4] = {0, 0, 0, 0};
  for (std::size_t k = 0; k < 4; ++k)
    if (offset + k < size) b[k] = data[offset + k];
  const std::uint32_t bits = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                             static_cast<std::uint32_t>(b[2]) << 16 |
                             static_cast<std::uint32_t>(b[3]) << 24;
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = veltra::fuzz::WriteProcessTempFile(data, size, ".stlb");
  veltra::ModelStore store;
  veltra::fuzz::BuildSentinelModel(store);
  const veltra::LoadOutcome outcome = veltra::ReadStlBinaryFile(store, path);
  veltra::fuzz::CheckBuiltModel(store);

  const std::int64_t facets = store.TriangleCount();
  const std::int64_t held =
      size > kFirstRecord ? static_cast<std::int64_t>((size - kFirstRecord) / kRecordBytes) : 0;
  const std::int64_t stated = StatedFacets(data, size);
  // Every record the file holds in full is read; the count may be cut only beyond them.
  FUZZ_CHECK(facets >= 0 && facets <= stated);
  FUZZ_CHECK(facets >= std::min(stated, held));
  FUZZ_CHECK(store.PointCount() == 3 * facets);
  // Read whole exactly when the header and every stated record are there.
  const bool whole = size >= kFirstRecord && held >= stated;
  FUZZ_CHECK(outcome.result == (whole ? veltra::LoadResult::ReadWhole : veltra::LoadResult::ReadPartly));
  for (std::int64_t i = 1; i <= facets; ++i) {
    const auto record = kFirstRecord + static_cast<std::size_t>(i - 1) * kRecordBytes;
    for (std::size_t v = 0; v < 3; ++v) {
      const veltra::ModelPoint& p = store.Points[static_cast<std::size_t>(3 * i - 2) + v];
      const std::size_t at = record + 12 + 12 * v;
      FUZZ_CHECK(veltra::fuzz::SameBits(p.x, RealAt(data, size, at)));
      FUZZ_CHECK(veltra::fuzz::SameBits(p.y, RealAt(data, size, at + 4)));
      FUZZ_CHECK(veltra::fuzz::SameBits(p.z, RealAt(data, size, at + 8)));
    }
    const veltra::ModelTriangle& t = store.Triangles[static_cast<std::size_t>(i)];
    FUZZ_CHECK(t.vertex1 == 3 * i - 2 && t.vertex2 == 3 * i - 1 && t.vertex3 == 3 * i);
  }
  veltra::fuzz::RunFrames(store);
  return 0;
}
