// The ".stl" reader on arbitrary bytes, through a file, then frames of what it built. Both of
// its branches are checked against readings written out here independently: a file of exactly
// 84 + 50 x its count bytes must give the records bit for bit, any other one the facets of its
// words (a plain word-by-word pass over the text), and a reading in small pieces the same. A
// file that is no "solid" text, or one without a facet, whose first records hold bytes no
// text has, gives its complete records; a file that gives no facet leaves the model before.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "sources/model_files.h"
#include "sources/reader_tuning.h"
#include "text/number_value.h"

namespace {

// The input goes to a temporary file and is read twice, whole and in small pieces, into stores
// that start from the same sentinel model. The file size then picks the check. An exact record
// size is compared through Le32 and RealAt, and anything else is split by Words and turned into
// expected coordinates by PlainFacets. The size test must come first, since a binary header may
// itself begin with "solid". Points and triangles in a store are numbered from 1, while the
// expected facets count from 0.
constexpr std::size_t kFirstRecord = 84;
constexpr std::size_t kRecordBytes = 50;

// Each byte is widened before its shift, because a byte of 128 or more moved up 24 places would
// not fit a signed int. Four bytes must be readable at p.
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Copying the bits avoids an unaligned read, as records of 50 bytes do not keep their reals on
// 4-byte boundaries.
float RealAt(const std::uint8_t* p) {
  const std::uint32_t bits = Le32(p);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// A count that is not 0, one record at least, and a byte among the first records that no
// text holds.
bool LooksBinary(const std::uint8_t* data, std::size_t size) {
  if (size < kFirstRecord + kRecordBytes || Le32(data + 80) == 0) return false;
  for (std::size_t i = 80; i < std::min<std::size_t>(size, 80 + 4 * kRecordBytes); ++i) {
    const std::uint8_t b = data[i];
    if (b < 9 || (b > 13 && b < 32 && b != 26) || b == 127) return true;
  }
  return false;
}

void CheckBinary(const veltra::ModelStore& store, const std::uint8_t* data, std::uint32_t count) {
  FUZZ_CHECK(store.TriangleCount() == static_cast<std::int64_t>(count));
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t k = 0; k < 9; ++k) {
      // Twelve bytes of each record are passed over before its nine coordinates. For i = 1 and k =
      // 5 this is Points[5].z, read at byte 84 + 50 + 12 + 20 = 166.
      const veltra::ModelPoint& p = store.Points[3 * i + 1 + k / 3];
      const float got = k % 3 == 0 ? p.x : k % 3 == 1 ? p.y : p.z;
      FUZZ_CHECK(veltra::fuzz::SameBits(got, RealAt(data + kFirstRecord + i * kRecordBytes + 12 + 4 * k)));
    }
}

struct Word {
  std::string_view text;
  std::size_t line;
};

// Only ASCII letters change, so the result does not depend on the locale and other bytes stay as
// they are.
std::string Lower(std::string_view w) {
  std::string s(w);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
bool Begins(const std::string& w, std::string_view head) { return w.compare(0, head.size(), head) == 0; }
// A prefix is enough here, so "solidpart" counts too, while the other keywords must match as whole
// words.
bool IsSolid(const std::string& w) { return Begins(w, "solid") || Begins(w, "endsolid"); }
bool IsKeyword(const std::string& w) { return w == "facet" || w == "vertex" || w == "endfacet" || IsSolid(w); }

std::vector<Word> Words(std::string_view text) {
  std::vector<Word> words;
  std::size_t line = 0, start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // One blank is imagined past the end, so a last word without a separator is still stored.
    const char c = i < text.size() ? text[i] : ' ';
    const bool lineEnd = c == '\r' || c == '\n';
    if (lineEnd || c == ' ' || c == '\t' || c == '\v' || c == '\f') {
      if (i > start) words.push_back({text.substr(start, i - start), line});
      start = i + 1;
      // CR LF adds two to the line number. That does no harm, since the numbers are only compared
      // for equality.
      if (lineEnd) ++line;
    }
  }
  return words;
}

// The facets of the text, nine coordinates each, read one word after the other.
std::vector<std::array<float, 9>> PlainFacets(const std::vector<Word>& words) {
  std::vector<std::array<float, 9>> facets;
  bool open = false;
  int vertices = 0;
  // No word has this line number, so nothing is skipped until a solid line is met.
  std::size_t skipLine = SIZE_MAX;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].line == skipLine) continue;
    const std::string w = Lower(words[i].text);
    if (IsSolid(w)) {
      open = false;
      // The rest of the line is a name, so "solid facet vertex" must not open a facet.
      skipLine = words[i].line;
    } else if (w == "facet") {
      // The nine coordinates start at zero, and those the text never gives stay so. The facet
      // counts even if no "endfacet" follows.
      facets.push_back({});
      open = true;
      vertices = 0;
    } else if (w == "endfacet") {
      open = false;
    } else if (w == "vertex" && open && vertices < 3) {
      // A keyword ends the vertex early and is left for the outer loop: "vertex 1 2 endfacet"
      // gives 1, 2, 0 and then closes the facet.
      for (int k = 0; k < 3 && i + 1 < words.size() && !IsKeyword(Lower(words[i + 1].text)); ++k)
        facets.back()[static_cast<std::size_t>(3 * vertices + k)] = static_cast<float>(veltra::NumberValue(words[++i].text));
      ++vertices;
    }
  }
  return facets;
}

bool SameModelBits(const veltra::ModelStore& a, const veltra::ModelStore& b) {
  // Sizes are compared first so memcmp stays within both arrays, and empty arrays bypass it
  // because their data pointer may be null. Comparing bytes lets equal NaN patterns match.
  return a.Points.size() == b.Points.size() && a.Triangles.size() == b.Triangles.size() &&
         (a.Points.empty() || std::memcmp(a.Points.data(), b.Points.data(), a.Points.size() * sizeof(veltra::ModelPoint)) == 0) &&
         (a.Triangles.empty() ||
          std::memcmp(a.Triangles.data(), b.Triangles.data(), a.Triangles.size() * sizeof(veltra::ModelTriangle)) == 0) &&
         a.ModelListing() == b.ModelListing();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = veltra::fuzz::WriteProcessTempFile(data, size, ".stl");
  veltra::ModelStore store;
  veltra::fuzz::BuildSentinelModel(store);
  const veltra::LoadOutcome outcome = veltra::ReadStlFile(store, path);

  // The same file read in pieces of a few bytes or records gives the same store.
  veltra::ModelStore pieces;
  veltra::fuzz::BuildSentinelModel(pieces);
  veltra::ReadStlFile(pieces, path, veltra::ReadChunking{13, 3, 2, {}});
  FUZZ_CHECK(SameModelBits(store, pieces));

  if (size >= kFirstRecord && size == kFirstRecord + std::uint64_t{kRecordBytes} * Le32(data + 80)) {
    if (Le32(data + 80) == 0) {
      FUZZ_CHECK(outcome.result == veltra::LoadResult::NoTriangles);
      FUZZ_CHECK(veltra::fuzz::IsSentinelModel(store));
      return 0;
    }
    FUZZ_CHECK(outcome.result == veltra::LoadResult::ReadWhole);
    veltra::fuzz::CheckBuiltModel(store);
    CheckBinary(store, data, Le32(data + 80));
    veltra::fuzz::RunFrames(store);
    return 0;
  }

  std::string_view text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\x1a'));
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::vector<Word> words = Words(text);
  const bool solid = !words.empty() && Begins(Lower(words[0].text), "solid");
  const std::vector<std::array<float, 9>> facets = solid ? PlainFacets(words) : std::vector<std::array<float, 9>>{};
  if (facets.empty() && LooksBinary(data, size)) {
    const std::uint64_t held = (size - kFirstRecord) / kRecordBytes;
    const std::uint32_t count = static_cast<std::uint32_t>(std::min<std::uint64_t>(Le32(data + 80), held));
    FUZZ_CHECK(outcome.result == veltra::LoadResult::ReadPartly);
    veltra::fuzz::CheckBuiltModel(store);
    CheckBinary(store, data, count);
    veltra::fuzz::RunFrames(store);
    return 0;
  }
  if (facets.empty()) {
    FUZZ_CHECK(outcome.result == (solid || size == 0 ? veltra::LoadResult::NoTriangles : veltra::LoadResult::NotThisKind));
    FUZZ_CHECK(veltra::fuzz::IsSentinelModel(store));
    return 0;
  }
  FUZZ_CHECK(outcome.result == veltra::LoadResult::ReadWhole || outcome.result == veltra::LoadResult::ReadPartly);
  veltra::fuzz::CheckBuiltModel(store);
  FUZZ_CHECK(store.TriangleCount() == static_cast<std::int64_t>(facets.size()));
  FUZZ_CHECK(store.PointCount() == 3 * store.TriangleCount());
  for (std::size_t i = 0; i < facets.size(); ++i) {
    const veltra::ModelTriangle& t = store.Triangles[i + 1];
    const auto first = static_cast<std::int32_t>(3 * i + 1);
    FUZZ_CHECK(t.vertex1 == first && t.vertex2 == first + 1 && t.vertex3 == first + 2);
    for (std::size_t k = 0; k < 9; ++k) {
      const veltra::ModelPoint& p = store.Points[3 * i + 1 + k / 3];
      FUZZ_CHECK(veltra::fuzz::SameBits(k % 3 == 0 ? p.x : k % 3 == 1 ? p.y : p.z, facets[i][k]));
    }
  }
  veltra::fuzz::RunFrames(store);
  return 0;
}
