#pragma once
// The one form of PLY that the library misreads: an element "tristrips" whose index lists are
// triangle strips restarting at -1, as the classic scan archives write them (the library
// gives one triangle for a whole strip). This reads such a file whole: the vertices' x, y, z,
// the strips, and any "face" lists beside them (fans); other elements and properties are
// skipped. The caller checks its vertices against the library's on every file both read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/face_tally.h"
#include "formats/ply_header.h"

namespace veltra {

struct PlainMesh {
  std::vector<float> xyz;             // three coordinates a vertex
  std::vector<std::int32_t> corners;  // three vertex numbers (from 0) a triangle
  FaceTally tally;
};

// The mesh of the data after `header`, or nullopt with `error` saying where the data ends or
// what it holds that PLY does not ("the file ends inside vertex 20,417 of 35,947").
std::optional<PlainMesh> ReadPlyStrips(std::string_view bytes, const PlyHeader& header, std::string& error);

}  // namespace veltra
