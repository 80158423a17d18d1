#include "formats/dedicated/obj_words.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltra {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The end of a word of a vertex line. A byte 0 ends the library's word and line; here it is
// one of the word's bytes, so that what the library never read is told rather than left as 0.
bool EndsWord(std::string_view line, std::size_t at) {
  return at >= line.size() || IsBlank(line[at]) || IsLineEnd(line[at]);
}
// The library's face line is a C string: a byte 0 ends it.
bool EndsFace(std::string_view line, std::size_t at) {
  return at >= line.size() || line[at] == '\0' || IsLineEnd(line[at]);
}

// Past the blanks and the statement's letter.
std::size_t FirstWord(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  return at + 1;
}

// The common lines are read by pointer with no test of the view's end: a line whose view
// holds its line end stops every loop there (a loop of digits or blanks stops at any other byte).
bool HoldsItsEnd(std::string_view line) { return !line.empty() && IsLineEnd(line.back()); }
bool IsDigitAt(const char* p) { return static_cast<unsigned char>(*p - '0') < 10; }
bool IsBlankAt(const char* p) { return *p == ' ' || *p == '\t'; }
// A blank, a line end or a byte 0: where a face's word ends.
bool EndsFaceWordAt(const char* p) {
  const auto c = static_cast<unsigned char>(*p);
  return c <= ' ' && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0);
}

// Past the number at `p` when it has the common form the library reads whole and right: a
// sign, digits, a point and digits, a digit at least, then a blank or the line's end; nullptr
// otherwise.
const char* PastPlainNumber(const char* p) {
  p += *p == '-' || *p == '+';
  const char* from = p;
  while (IsDigitAt(p)) ++p;
  const bool before = p != from;
  if (*p == '.') {
    from = ++p;
    while (IsDigitAt(p)) ++p;
  }
  const bool digits = before || p != from;
  return digits && (IsBlankAt(p) || IsLineEnd(*p)) ? p : nullptr;
}

#if defined(__SSE2__)
__m128i Is(__m128i c, char b) { return _mm_cmpeq_epi8(c, _mm_set1_epi8(b)); }
std::uint64_t Mask(__m128i picked) { return static_cast<unsigned>(_mm_movemask_epi8(picked)); }

// The classes of 16 bytes at a time, as bits from the lowest, up to the chunk that holds the
// first line end.
struct ByteClasses {
  std::uint64_t ends = 0, digits = 0, blanks = 0, points = 0, signs = 0;
};

ByteClasses ClassesAt(const char* p, int chunks) {
  ByteClasses b;
  for (int k = 0; k < chunks && b.ends == 0; ++k) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const int at = 16 * k;
    b.ends |= Mask(_mm_or_si128(Is(c, '\n'), Is(c, '\r'))) << at;
    const __m128i digit =
        _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(c, _mm_set1_epi8('9' + 1)));
    b.digits |= Mask(digit) << at;
    b.blanks |= Mask(_mm_or_si128(Is(c, ' '), Is(c, '\t'))) << at;
    b.points |= Mask(Is(c, '.')) << at;
    b.signs |= Mask(_mm_or_si128(Is(c, '-'), Is(c, '+'))) << at;
  }
  return b;
}

// The plain form of PlainVertex for a line of fewer than 64 bytes after the letter, 64 of them
// readable, tested 16 bytes at a time: every byte a digit, a point, a sign or a blank; a sign
// only first in a word, before a digit; a point only between digits, and not two in a word
// (adding each point's next bit to the digits carries through its run of digits onto the byte
// after it, which must be no point). Nullopt for a longer line; false for any other, which the
// word by word reading then has the last word on.
std::optional<bool> PlainVertexAt(const char* p) {
  const ByteClasses b = ClassesAt(p, 4);
  if (b.ends == 0) return std::nullopt;
  const std::uint64_t line = (std::uint64_t{1} << std::countr_zero(b.ends)) - 1;
  const std::uint64_t digits = b.digits & line, blanks = b.blanks & line, points = b.points & line,
                      signs = b.signs & line;
  if ((digits | blanks | points | signs) != line) return false;
  const std::uint64_t wordStarts = ~blanks & ((blanks << 1) | 1);
  if ((signs & ~(wordStarts & (digits >> 1))) != 0) return false;
  if ((points & ~((digits << 1) & (digits >> 1))) != 0) return false;
  return ((digits + (points << 1)) & ~digits & points) == 0;
}
#endif

// PlainVertex a byte at a time.
bool PlainVertexBytewise(std::string_view line) {
  const char* p = line.data() + FirstWord(line);
  for (int k = 0; k < 3; ++k) {
    while (IsBlankAt(p)) ++p;
    if (IsLineEnd(*p)) return true;
    p = PastPlainNumber(p);
    if (p == nullptr) return false;
  }
  return true;
}

// The three coordinate words of a vertex line that holds its end, when all have the plain form.
bool PlainVertex(std::string_view line, const char* textEnd) {
#if defined(__SSE2__)
  const char* after = line.data() + FirstWord(line);
  if (textEnd - after >= 64)
    if (const std::optional<bool> plain = PlainVertexAt(after)) return *plain;
#else
  (void)textEnd;
#endif
  return PlainVertexBytewise(line);
}

struct NumberShape {
  bool whole = false;         // the word is a number as the library reads it, to its last byte
  bool misread = false;       // its exponent is one the library reads to another value
  bool negative = false;
  bool zero = true;           // every digit before the exponent is 0
  bool exponentDown = false;  // the exponent is negative
};

// A sign, digits with one point among or after them (a digit at least), an exponent of digits
// with a sign: the words the library reads whole.
NumberShape ShapeOf(std::string_view w) {
  NumberShape shape;
  std::size_t k = 0, digits = 0;
  if (k < w.size() && (w[k] == '+' || w[k] == '-')) shape.negative = w[k++] == '-';
  const auto mantissa = [&] {
    for (; k < w.size() && IsDigit(w[k]); ++k, ++digits)
      if (w[k] != '0') shape.zero = false;
  };
  mantissa();
  if (k < w.size() && w[k] == '.') {
    ++k;
    mantissa();
  }
  if (digits == 0) return shape;
  if (k < w.size() && (w[k] == 'e' || w[k] == 'E')) {
    ++k;
    if (k < w.size() && (w[k] == '+' || w[k] == '-')) shape.exponentDown = w[k++] == '-';
    std::size_t exponent = 0, significant = 0;
    for (; k < w.size() && IsDigit(w[k]); ++k, ++exponent)
      if (significant > 0 || w[k] != '0') ++significant;
    if (exponent == 0) return shape;
    // The library gives up on an exponent past 2,147,483,640 and reads 0; it reads 0 times
    // 5 to a power beyond a double's range as NaN.
    shape.misread = significant > 9 || (shape.zero && significant > 2);
  }
  shape.whole = k == w.size();
  return shape;
}

// What a word that is not of the plain form stands for: its value where the library reads
// another (an exponent it misreads: the value is 0 or an infinity; "nan" and "inf", which it
// reads as 0), the library's own reading where that is right (nullopt in `value`), or no
// number at all.
struct WordValue {
  bool number = false;
  std::optional<float> value;
};

WordValue ValueOf(std::string_view w) {
  const NumberShape shape = ShapeOf(w);
  if (shape.whole) {
    if (!shape.misread) return {true, std::nullopt};
    const float size = shape.zero || shape.exponentDown ? 0.0f : std::numeric_limits<float>::infinity();
    return {true, shape.negative ? -size : size};
  }
  const char* first = w.data() + (!w.empty() && w[0] == '+' ? 1 : 0);
  double value = 0;
  const auto r = std::from_chars(first, w.data() + w.size(), value);
  if (r.ec != std::errc() || r.ptr != w.data() + w.size() || std::isfinite(value)) return {};
  return {true, static_cast<float>(value)};
}

// The bytes from `at` up to a '/', a blank or a line end: what one number of a corner is read
// from.
std::size_t PartEnd(std::string_view line, std::size_t at) {
  while (!EndsFace(line, at) && line[at] != '/' && !IsBlank(line[at])) ++at;
  return at;
}

// A sign and digits whose value an int holds: what the library's atoi reads as written.
bool IsWholeIndex(std::string_view part) {
  std::size_t k = part.empty() || (part[0] != '+' && part[0] != '-') ? 0 : 1;
  if (k == part.size()) return false;
  std::int64_t value = 0;
  for (; k < part.size(); ++k) {
    if (!IsDigit(part[k])) return false;
    value = value * 10 + (part[k] - '0');
    if (value > std::int64_t{1} << 31) return false;
  }
  return part[0] == '-' || value < std::int64_t{1} << 31;
}

// The common face line (one that holds its end), every word's vertex number a sign and at
// most nine digits: nothing is misread. Returns its words, or npos for any other line.
std::size_t PlainCorners(std::string_view line) {
  if (!HoldsItsEnd(line)) return kNone;
  const char* p = line.data() + FirstWord(line);
  for (std::size_t words = 0;; ++words) {
    while (IsBlankAt(p)) ++p;
    if (EndsFaceWordAt(p)) return words;
    p += *p == '-' || *p == '+';
    const char* from = p;
    while (IsDigitAt(p)) ++p;
    if (p == from || p - from > 9) return kNone;
    if (*p == '/') {
      while (!EndsFaceWordAt(p)) ++p;  // the texture and normal numbers
    } else if (!EndsFaceWordAt(p)) {
      return kNone;
    }
  }
}

}  // namespace

std::size_t CheckVertexWords(std::string_view line, const char* textEnd, float* xyz) {
  if (HoldsItsEnd(line) && PlainVertex(line, textEnd)) return kNone;
  std::size_t at = FirstWord(line);
  for (int k = 0; k < 3; ++k) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size() || IsLineEnd(line[at])) break;
    const std::size_t word = at;
    while (!EndsWord(line, at)) ++at;
    const WordValue read = ValueOf(line.substr(word, at - word));
    if (!read.number) return word;
    if (read.value) xyz[k] = *read.value;
  }
  return kNone;
}

// Walks the line as the library does: each corner its vertex number, then up to two more
// after a '/' each ("1//3" has no texture number); a corner that ends at a '/' leaves the
// next one there, with no vertex number.
std::size_t MisreadCorners(std::string_view line, std::vector<std::uint32_t>& misread) {
  misread.clear();
  const std::size_t plain = PlainCorners(line);
  if (plain != kNone) return plain;
  std::size_t at = FirstWord(line), corners = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  while (!EndsFace(line, at)) {
    const std::size_t vertexEnd = PartEnd(line, at);
    const std::string_view vertex = line.substr(at, vertexEnd - at);
    // atoi reads 0 (no vertex) from a part that begins with no number; only one that does can
    // be read as another vertex than the one written.
    if (!IsWholeIndex(vertex) && std::strtol(std::string(vertex).c_str(), nullptr, 10) != 0)
      misread.push_back(static_cast<std::uint32_t>(corners));
    at = vertexEnd;
    for (int more = 0; more < 2 && !EndsFace(line, at) && line[at] == '/'; ++more) {
      ++at;
      if (more == 0 && !EndsFace(line, at) && line[at] == '/') {
        at = PartEnd(line, at + 1);
        break;
      }
      at = PartEnd(line, at);
    }
    ++corners;
    while (!EndsFace(line, at) && IsBlank(line[at])) ++at;
  }
  return corners;
}

std::uint64_t LineNumberAt(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, offset);
  std::uint64_t ends = 0;
  for (std::size_t k = 0; k < before.size(); ++k)
    if (before[k] == '\n' || (before[k] == '\r' && (k + 1 >= text.size() || text[k + 1] != '\n'))) ++ends;
  return ends + 1;
}

std::string QuotedWord(std::string_view text, std::size_t offset) {
  constexpr std::size_t kMostBytes = 24;
  std::size_t end = offset;
  while (end - offset < kMostBytes && !EndsWord(text, end)) ++end;
  // A UTF-8 character the limit would cut is left out whole.
  if (end - offset == kMostBytes && !EndsWord(text, end))
    while (end > offset && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
  std::string word(text.substr(offset, end - offset));
  for (char& c : word)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return word;
}

}  // namespace veltra
