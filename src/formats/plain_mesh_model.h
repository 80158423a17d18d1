#pragma once
// A mesh a dedicated reader gave (plain_mesh.h) into the model store.
#include <cstdint>

#include "formats/mesh_build.h"
#include "formats/dedicated/plain_mesh.h"
#include "model/model_store.h"

namespace veltra {

// `held`: the bytes the reading still holds beside the model (the file's).
MeshOutcome BuildFromPlainMesh(ModelStore& store, const PlainMesh& mesh, std::uint64_t held, const BuildLimits& limits);

}  // namespace veltra
