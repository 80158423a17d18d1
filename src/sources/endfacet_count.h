#pragma once
// The facet count of a text STL file: how often "endfacet" occurs in its bytes, in any mix of
// upper and lower case (ASCII letters only), wherever it stands. The word cannot overlap
// itself, so counting every occurrence is counting left to right without overlap.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace veltra {

// Occurrences that start in bytes[begin, end); the last ones may run on past `end`.
std::uint64_t CountEndfacet(std::string_view bytes, std::size_t begin, std::size_t end);
inline std::uint64_t CountEndfacet(std::string_view bytes) {
  return CountEndfacet(bytes, 0, bytes.size());
}

}  // namespace veltra
