#pragma once
// Text STL read as a sequence of words, as STL readers at large read it: any run of blanks,
// tabs, CR and LF separates words, keywords count in any case, and lines matter only in that
// the rest of a line from a word beginning with "solid" or "endsolid" is the solid's name.
//   facet     begins a facet; every facet is one triangle
//   vertex    in a facet, up to its third: the next three words are x, y, z, each converted
//             as NumberValue converts it; a keyword in their place leaves the rest at 0
//   endfacet  ends the facet; so do "solid..." and "endsolid...", and the next "facet"
// Everything else (normals, "outer loop", "endloop", stray words) is passed over.
//
// A line start never lies inside a word or a name, and a "facet" word always begins a new
// facet, so pieces of the text that begin at line starts can be counted and read on their own.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/model_store.h"

namespace veltra {

inline bool IsStlWordBreak(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// True when the first word of the text begins with "solid" in any case.
bool BeginsWithSolidWord(std::string_view text);

// The facets that begin in text[begin, end); begin must be a line start.
std::uint64_t CountStlFacets(std::string_view text, std::size_t begin, std::size_t end);

// Coordinates that are no number at all (no digit in the word), which read as 0: how many,
// and where the first one begins in the text.
struct NonNumbers {
  std::uint64_t count = 0;
  std::size_t first = std::string_view::npos;
};

// Reads the facets that begin in text[begin, end) (begin a line start) into the store as
// facets first+1, first+2, ...: triangle i names points 3i-2, 3i-1, 3i. The last of them may
// read on past `end`. Facets beyond `limit` are not read. Returns true when the text ends
// inside the last facet before its nine coordinates were read. `nonNumbers`, if given,
// receives the coordinates of these facets that are no number.
bool ReadStlFacets(std::string_view text, std::size_t begin, std::size_t end, std::uint64_t first,
                   std::uint64_t limit, ModelStore& store, NonNumbers* nonNumbers = nullptr);

}  // namespace veltra
