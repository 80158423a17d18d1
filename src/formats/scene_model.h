#pragma once
// An assimp scene into the model store: every mesh that a node of the scene names, with the
// node's transform and those of its parents applied, each face a fan of triangles from its
// first corner. The scene's vertices are the model's points, in the scene's order.
#include <cstdint>
#include <optional>

#include "formats/mesh_build.h"
#include "formats/mesh_files.h"
#include "model/model_store.h"

struct aiScene;

namespace veltra {

// `statedFaces`, when known, is what the file states for the meshes the scene places (every
// placement counted): the faces the library dropped without a word (glTF) are the difference,
// told as faces that name a vertex the file does not have.
MeshOutcome BuildFromScene(ModelStore& store, const aiScene& scene, const BuildLimits& limits,
                           std::optional<std::int64_t> statedFaces = std::nullopt);

// The bytes the scene's vertices and faces hold while the model is built beside it.
std::uint64_t SceneBytes(const aiScene& scene);

}  // namespace veltra
