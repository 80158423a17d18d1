#pragma once
// Places in a binary PLY file's data where a reading may begin, so that parts of one file can
// be read on threads of their own: the start of an item of an element and its byte offset.
// Finding them walks the items' sizes (a list's size from its count) without reading values.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/dedicated/ply_header.h"

namespace veltra {

struct PlyPlace {
  std::size_t element = 0;
  std::uint64_t item = 0;
  std::size_t offset = 0;
};

// Up to `parts` places, the first at the data's start, each later one at the first item that
// begins past an equal share of the data's bytes. Fewer for a text file, or where the walk
// meets data that ends or a count below zero (the part before then finds that on its own).
std::vector<PlyPlace> PartStarts(std::string_view bytes, const PlyHeader& header, std::size_t parts);

}  // namespace veltra
