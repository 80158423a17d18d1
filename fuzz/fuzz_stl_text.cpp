// The text STL reader on arbitrary bytes, through a file, then frames of what it built.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "sources/model_files.h"

namespace {

// The reader's own first-line test, written out independently: the first line (up to CR, LF
// or byte 26) without leading blanks must begin with "solid" in any case. A leading UTF-8
// mark has been taken away before.
bool FirstLineQualifies(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && bytes[i] == ' ') ++i;
  constexpr std::string_view kWord = "solid";
  for (std::size_t k = 0; k < kWord.size(); ++k, ++i) {
    if (i >= bytes.size()) return false;
    const char c = bytes[i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != kWord[k]) return false;
  }
  return true;
}

// Occurrences of "endfacet" in any case over every byte of the file.
std::int64_t CountEndfacet(std::string_view bytes) {
  constexpr std::string_view kWord = "endfacet";
  std::int64_t n = 0;
  for (std::size_t i = 0; i + kWord.size() <= bytes.size();) {
    std::size_t k = 0;
    while (k < kWord.size() && (bytes[i + k] | 0x20) == kWord[k]) ++k;
    if (k == kWord.size()) {
      ++n;
      i += kWord.size();
    } else {
      ++i;
    }
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = veltra::fuzz::WriteProcessTempFile(data, size, ".stla");
  veltra::ModelStore store;
  veltra::fuzz::BuildSentinelModel(store);
  const veltra::LoadOutcome outcome = veltra::ReadStlTextFile(store, path);
  const std::string_view text = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
  if (!FirstLineQualifies(text)) {
    FUZZ_CHECK(outcome.result == veltra::LoadResult::NotThisKind);
    FUZZ_CHECK(veltra::fuzz::IsSentinelModel(store));
    return 0;
  }
  FUZZ_CHECK(outcome.result == veltra::LoadResult::ReadWhole || outcome.result == veltra::LoadResult::ReadPartly);
  veltra::fuzz::CheckBuiltModel(store);
  const std::int64_t facets = store.TriangleCount();
  FUZZ_CHECK(facets == CountEndfacet(bytes));
  FUZZ_CHECK(store.PointCount() == 3 * facets);
  for (std::int64_t i = 1; i <= facets; ++i) {
    const veltra::ModelTriangle& t = store.Triangles[static_cast<std::size_t>(i)];
    FUZZ_CHECK(t.vertex1 == 3 * i - 2 && t.vertex2 == 3 * i - 1 && t.vertex3 == 3 * i);
  }
  veltra::fuzz::RunFrames(store);
  return 0;
}
