#pragma once
// PLY and OBJ are read by libraries made for each (CGAL's PLY reader, tinyobjloader), which
// read a large file several times faster than assimp's general readers, straight into the
// model: the file's vertices are its points, in the file's order.
#include <optional>
#include <string>

#include "formats/mesh_build.h"
#include "formats/mesh_files.h"
#include "model/model_store.h"

namespace veltra {

// The outcome of reading `path` as `format` when a dedicated reader reads that format;
// nullopt for the other formats.
std::optional<MeshOutcome> ReadWithDedicatedReader(ModelStore& store, const std::string& path, MeshFormat format,
                                                   const BuildLimits& limits);

}  // namespace veltra
