#pragma once
// A PLY file's data read through CGAL's PLY reader: text, binary little- and big-endian;
// vertex x, y, z of any scalar type; face lists of any count and index type as fans; triangle
// strips (an element "tristrips" whose index lists restart at -1, as the classic scan archives
// write them); every other element and property skipped. The file's vertices stay in its order.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "formats/dedicated/plain_mesh.h"
#include "formats/dedicated/ply_header.h"
#include "model/build_progress.h"

namespace veltra {

// The mesh of the data after `header` (which was parsed from the start of `bytes`), or nullopt
// with `error` saying where the data ends or what it holds that PLY does not ("the file ends
// inside vertex 20,417 of 35,947"). A stop asked through `progress` ends the reading: nullopt
// with `error` empty. No list is sized beyond what the data left can hold. A binary file's data
// is read in parts of at least `partBytes` on up to one thread per processor (WorkerCount);
// the mesh, or the error, is the same for any number of parts.
std::optional<PlainMesh> ReadPlyMesh(std::string_view bytes, const PlyHeader& header, std::string& error,
                                     BuildProgress* progress = nullptr, std::size_t partBytes = std::size_t{1} << 20);

}  // namespace veltra
