#pragma once
// An OBJ file read through tinyobjloader: the vertices `v` in the file's order (every one, used
// by a face or not), faces `f` with positive and negative indices in the forms v, v/vt, v//vn and
// v/vt/vn as fans from their first corner, several objects and groups as one mesh. Normals,
// texture coordinates and materials are ignored; lines `l` and points `p` are counted, not drawn.
#include <optional>
#include <string>
#include <string_view>

#include "formats/dedicated/plain_mesh.h"
#include "model/build_progress.h"

namespace veltra {

// The mesh of the OBJ text `bytes`, or nullopt when a stop was asked through `progress`, or
// when a vertex's coordinate is a word that is no number: `error` then names the first such
// word and its line (`line 12: "blah" is no number`); "nan" and "inf" are read as such.
// Faces that name a vertex the file does not have are left out and counted in the tally. The
// text is read in pieces of whole lines on up to one thread per processor (WorkerCount), each
// piece at least `pieceBytes` long; the mesh is the same for any number of pieces.
std::optional<PlainMesh> ReadObjMesh(std::string_view bytes, std::string& error, BuildProgress* progress = nullptr,
                                     std::size_t pieceBytes = std::size_t{4} << 20);

}  // namespace veltra
