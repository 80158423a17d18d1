#pragma once
// An assimp scene into the model store: every mesh that a node of the scene names, with the
// node's transform and those of its parents applied, each face a fan of triangles from its
// first corner. `weld` makes vertices at the same place one point, for a reader that gives
// every corner of every face a vertex of its own (assimp's OBJ reader).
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
MeshOutcome BuildFromScene(ModelStore& store, const aiScene& scene, bool weld, const BuildLimits& limits,
                           std::optional<std::int64_t> statedFaces = std::nullopt);

// What the faces of the meshes the nodes place give.
FaceTally SceneFaces(const aiScene& scene);

// The bytes the scene's vertices and faces hold while the model is built beside it.
std::uint64_t SceneBytes(const aiScene& scene);

}  // namespace veltra
