#include "sources/text_lines.h"

#include "model/check.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltra {
namespace {

#if defined(__SSE2__)
// The number of set bits of a 16-bit vector mask. std::popcount becomes a library call when
// the compiler may not assume the processor's own instruction.
unsigned BitsSet(unsigned mask) {
  mask = mask - ((mask >> 1) & 0x5555u);
  mask = (mask & 0x3333u) + ((mask >> 2) & 0x3333u);
  mask = (mask + (mask >> 4)) & 0x0f0fu;
  return (mask + (mask >> 8)) & 0x1fu;
}
#endif

}  // namespace

std::string_view TextPart(std::string_view bytes) {
  const void* stop = std::memchr(bytes.data(), 26, bytes.size());
  if (stop == nullptr) return bytes;
  return bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(stop) - bytes.data()));
}

std::string_view SkipByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.substr(0, kMark.size()) == kMark ? text.substr(kMark.size()) : text;
}

std::size_t FindLineEnd(std::string_view text, std::size_t from) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  // Lines of model files are short, but a scan of a few bytes per step would still cost more
  // than everything else the text reader does; sixteen at a time keeps it out of the way.
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < n; ++i)
    if (p[i] == '\r' || p[i] == '\n') return i;
  return n;
}

std::string_view LineScanner::Next() {
  if (pos_ >= text_.size()) return {};
  const std::size_t end = FindLineEnd(text_, pos_);
  const std::string_view line = text_.substr(pos_, end - pos_);
  pos_ = end;
  if (pos_ < text_.size()) {
    const bool crlf = text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n';
    pos_ += crlf ? 2 : 1;
  }
  return line;
}

std::size_t LineStartFrom(std::string_view text, std::size_t from) {
  const std::size_t n = text.size();
  if (from >= n) return n;
  if (from == 0) return 0;
  const char before = text[from - 1];
  if (before == '\n' || (before == '\r' && text[from] != '\n')) return from;
  const std::size_t end = FindLineEnd(text, from);
  if (end >= n) return n;
  const bool crlf = text[end] == '\r' && end + 1 < n && text[end + 1] == '\n';
  return end + (crlf ? 2 : 1);
}

std::uint64_t CountLineEnds(std::string_view text, std::size_t begin, std::size_t end) {
  VELTRA_ASSERT(begin <= end && end <= text.size());
  const char* p = text.data();
  std::uint64_t count = 0;
  std::size_t i = begin;
  // A CR always ends a line; an LF ends one unless a CR stands right before it. At `begin` the
  // byte before is never such a CR, so it is read as a plain byte.
  char previous = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  if (i < end) {  // the vector steps below look one byte back, which must be inside the range
    count += (p[i] == '\r' || p[i] == '\n') ? 1 : 0;
    ++i;
  }
  for (; i + 16 <= end; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
    const __m128i ends = _mm_or_si128(
        _mm_cmpeq_epi8(v, cr), _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(v, lf)));
    count += BitsSet(static_cast<unsigned>(_mm_movemask_epi8(ends)));
  }
  if (i > begin) previous = p[i - 1];
#endif
  for (; i < end; ++i) {
    const char c = p[i];
    if (c == '\r' || (c == '\n' && previous != '\r')) ++count;
    previous = c;
  }
  return count;
}

}  // namespace veltra
