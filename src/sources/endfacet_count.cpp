#include "sources/endfacet_count.h"

#include "model/check.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltra {
namespace {

// Setting bit 5 turns exactly the two bytes A and a into a, B and b into b, and so on, and no
// other byte into a letter, so one OR compares eight letters regardless of case.
constexpr std::uint64_t kLowerBits = 0x2020202020202020ULL;

std::uint64_t Load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

std::uint64_t Word() {
  return Load8("endfacet") | kLowerBits;
}

bool IsEndfacetAt(const char* p, std::uint64_t word) { return (Load8(p) | kLowerBits) == word; }

}  // namespace

std::uint64_t CountEndfacet(std::string_view bytes, std::size_t begin, std::size_t end) {
  VELTRA_ASSERT(begin <= end && end <= bytes.size());
  if (bytes.size() < 8) return 0;
  const std::size_t last = bytes.size() - 8;  // the last position where the word fits
  if (end > last + 1) end = last + 1;
  const char* p = bytes.data();
  const std::uint64_t word = Word();
  std::uint64_t count = 0;
  std::size_t i = begin;
#if defined(__SSE2__)
  // Only positions whose first byte is an e and whose eighth is a t are compared in full;
  // in a model file that leaves few candidates besides the word itself.
  const __m128i lower = _mm_set1_epi8(0x20);
  const __m128i e = _mm_set1_epi8('e');
  const __m128i t = _mm_set1_epi8('t');
  for (; i + 16 <= end && i + 16 + 7 <= bytes.size(); i += 16) {
    const __m128i first = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), lower);
    const __m128i eighth = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 7)), lower);
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(first, e), _mm_cmpeq_epi8(eighth, t))));
    while (mask != 0) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(mask));
      if (IsEndfacetAt(p + at, word)) ++count;
      mask &= mask - 1;
    }
  }
#endif
  for (; i < end; ++i)
    if (IsEndfacetAt(p + i, word)) ++count;
  return count;
}

}  // namespace veltra
