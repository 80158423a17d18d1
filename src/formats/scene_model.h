#pragma once
// An assimp scene into the model store: every mesh that a node of the scene names, with the
// node's transform and those of its parents applied, each face a fan of triangles from its
// first corner. `weld` makes vertices at the same place one point, for a reader that gives
// every corner of every face a vertex of its own (assimp's OBJ reader).
#include <cstdint>

#include "formats/mesh_build.h"
#include "formats/mesh_files.h"
#include "model/model_store.h"

struct aiScene;

namespace veltra {

MeshOutcome BuildFromScene(ModelStore& store, const aiScene& scene, bool weld, const BuildLimits& limits);

// What the faces of the meshes the nodes place give.
FaceTally SceneFaces(const aiScene& scene);

// The bytes the scene's vertices and faces hold while the model is built beside it.
std::uint64_t SceneBytes(const aiScene& scene);

}  // namespace veltra
