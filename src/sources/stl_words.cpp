#include "sources/stl_words.h"

#include <bit>

#include "model/check.h"
#include "sources/text_lines.h"
#include "sources/vertex_fields.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltra {
namespace {

enum class Word { Other, Facet, Vertex, EndFacet, Solid };

// Setting bit 5 turns exactly the upper and lower case of a letter into the lower case, so
// one OR compares a letter in any case.
bool SameLetters(const char* p, std::string_view lower) {
  for (std::size_t i = 0; i < lower.size(); ++i)
    if ((p[i] | 0x20) != lower[i]) return false;
  return true;
}

Word Classify(const char* begin, const char* end) {
  const auto n = static_cast<std::size_t>(end - begin);
  switch (*begin | 0x20) {
    case 'f':
      return n == 5 && SameLetters(begin, "facet") ? Word::Facet : Word::Other;
    case 'v':
      return n == 6 && SameLetters(begin, "vertex") ? Word::Vertex : Word::Other;
    case 'e':
      if (n == 8 && SameLetters(begin, "endfacet")) return Word::EndFacet;
      return n >= 8 && SameLetters(begin, "endsolid") ? Word::Solid : Word::Other;
    case 's':
      return n >= 5 && SameLetters(begin, "solid") ? Word::Solid : Word::Other;
    default:
      return Word::Other;
  }
}

const char* WordEnd(const char* p, const char* end) {
  while (p < end && !IsStlWordBreak(*p)) ++p;
  return p;
}

const char* SkipBreaks(const char* p, const char* end) {
  while (p < end && IsStlWordBreak(*p)) ++p;
  return p;
}

// Every keyword holds an f, an s or a v (facet, endfacet, solid, endsolid; vertex), and the
// numbers and the other words of an STL file hold none, so only words with one of these
// letters are looked at. The first position in [from, end) whose byte is one of them, in any
// case (v only when `vertex` is asked for), or end.
const char* NextCandidate(const char* from, const char* end, bool vertex) {
  const char* p = from;
#if defined(__SSE2__)
  const __m128i lower = _mm_set1_epi8(0x20);
  const __m128i f = _mm_set1_epi8('f');
  const __m128i s = _mm_set1_epi8('s');
  const __m128i v = _mm_set1_epi8(vertex ? 'v' : 'f');
  for (; end - p >= 16; p += 16) {
    const __m128i bytes = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lower);
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, f), _mm_cmpeq_epi8(bytes, s)),
                                      _mm_cmpeq_epi8(bytes, v));
    const int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return p + std::countr_zero(static_cast<unsigned>(mask));
  }
#endif
  for (; p < end; ++p) {
    const char c = static_cast<char>(*p | 0x20);
    if (c == 'f' || c == 's' || (vertex && c == 'v')) return p;
  }
  return end;
}

// The word around the candidate at c, which begins no earlier than `floor` (a word break or
// a line start lies there).
struct WordAt {
  const char* begin;
  const char* end;
  Word kind;
};
WordAt WordAround(const char* floor, const char* c, const char* textEnd) {
  const char* begin = c;
  while (begin > floor && !IsStlWordBreak(begin[-1])) --begin;
  const char* end = WordEnd(c, textEnd);
  return {begin, end, Classify(begin, end)};
}

const char* LineEnd(std::string_view text, const char* from) {
  return text.data() + FindLineEnd(text, static_cast<std::size_t>(from - text.data()));
}

// One facet being read: its first point and how far its vertices have come.
struct OpenFacet {
  ModelPoint* points = nullptr;  // nullptr while no facet is open
  int vertices = 0;
  int coordinates = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A word with no digit is no number. Nearly every number has one in its first two places, so
// the rest of the word is looked at only for the few that do not.
bool HasDigit(const char* begin, const char* end) {
  if (IsDigit(begin[0]) || (end - begin > 1 && IsDigit(begin[1]))) return true;
  for (const char* q = begin; q < end; ++q)
    if (IsDigit(*q)) return true;
  return false;
}

// The coordinates after a "vertex" word, up to three, stopping before a keyword; p is left
// after the last one taken.
void ReadCoordinates(std::string_view text, const char*& p, const char* end, OpenFacet& facet,
                     NonNumbers* nonNumbers) {
  ModelPoint& point = facet.points[facet.vertices++];
  float* const xyz[] = {&point.x, &point.y, &point.z};
  for (float* coordinate : xyz) {
    const char* start = SkipBreaks(p, end);
    if (start == end) return;
    const char first = static_cast<char>(*start | 0x20);
    if ((first == 'f' || first == 'v' || first == 'e' || first == 's') &&
        Classify(start, WordEnd(start, end)) != Word::Other)
      return;
    p = start;
    *coordinate = WordValue(p, end, IsStlWordBreak);
    ++facet.coordinates;
    if (nonNumbers != nullptr && !HasDigit(start, p)) {
      if (nonNumbers->count++ == 0) nonNumbers->first = static_cast<std::size_t>(start - text.data());
    }
  }
}

}  // namespace

bool BeginsWithSolidWord(std::string_view text) {
  const char* const end = text.data() + text.size();
  const char* begin = SkipBreaks(text.data(), end);
  return end - begin >= 5 && SameLetters(begin, "solid");
}

std::uint64_t CountStlFacets(std::string_view text, std::size_t begin, std::size_t end) {
  VELTRA_ASSERT(begin <= end && end <= text.size());
  const char* const textEnd = text.data() + text.size();
  const char* const stop = text.data() + end;
  const char* p = text.data() + begin;
  std::uint64_t count = 0;
  while (p < stop) {
    const char* c = NextCandidate(p, stop, false);
    if (c == stop) break;
    const WordAt word = WordAround(p, c, textEnd);
    if (word.kind == Word::Facet) ++count;
    p = word.kind == Word::Solid ? LineEnd(text, word.end) : word.end;
  }
  return count;
}

bool ReadStlFacets(std::string_view text, std::size_t begin, std::size_t end, std::uint64_t first,
                   std::uint64_t limit, ModelStore& store, NonNumbers* nonNumbers) {
  VELTRA_ASSERT(begin <= end && end <= text.size());
  VELTRA_ASSERT(limit < store.Triangles.size() && 3 * limit < store.Points.size());
  const char* const textEnd = text.data() + text.size();
  const char* const stop = text.data() + end;
  const char* p = text.data() + begin;
  std::uint64_t facet = first;
  OpenFacet open;
  while (p < textEnd) {
    const char* c = NextCandidate(p, textEnd, true);
    if (c == textEnd) break;
    const WordAt word = WordAround(p, c, textEnd);
    // Past the piece only the facet still open is ours; the next "facet" is the next piece's.
    if (word.begin >= stop && (open.points == nullptr || word.kind == Word::Facet)) return false;
    p = word.end;
    switch (word.kind) {
      case Word::Facet: {
        if (++facet > limit) return false;
        const std::size_t i = static_cast<std::size_t>(facet);
        ModelTriangle& t = store.Triangles[i];
        const auto firstPoint = static_cast<std::int32_t>(3 * i - 2);
        t.vertex1 = firstPoint;
        t.vertex2 = firstPoint + 1;
        t.vertex3 = firstPoint + 2;
        open = {&store.Points[3 * i - 2], 0, 0};
        break;
      }
      case Word::Vertex:
        if (open.points != nullptr && open.vertices < 3) ReadCoordinates(text, p, textEnd, open, nonNumbers);
        break;
      case Word::EndFacet:
        open.points = nullptr;
        break;
      case Word::Solid:
        open.points = nullptr;
        p = LineEnd(text, p);
        break;
      case Word::Other:
        break;
    }
  }
  return open.points != nullptr && open.coordinates < 9;
}

}  // namespace veltra
