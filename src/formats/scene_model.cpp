/*
 * Turns a scene's node tree into one flat run of points and triangles. The tree is first flattened
 * into a list of placed meshes, and the tally, the vertex count and both filling passes walk that
 * same list in the same order. That shared order lets a face's indices be turned into point
 * numbers by adding the vertices of the meshes before it. The size is put to RefuseModel before
 * BuildMesh is called, and the filling runs as a callback that ends early when a stop is asked.
 */
#include "formats/scene_model.h"

#include <assimp/scene.h>

#include <vector>

namespace veltra {
namespace {

// One mesh as a node places it.
struct Placed {
  const aiMesh* mesh;
  aiMatrix4x4 world;
};

// Every mesh the nodes name, with the product of the transforms from the root down. The tree
// is walked with a list of its own, so a deeply nested file cannot exhaust the stack.
std::vector<Placed> PlacedMeshes(const aiScene& scene) {
  std::vector<Placed> placed;
  if (scene.mRootNode == nullptr) return placed;
  std::vector<std::pair<const aiNode*, aiMatrix4x4>> open = {{scene.mRootNode, aiMatrix4x4()}};
  while (!open.empty()) {
    // Copied out, not referenced: the pop and the pushes below would leave a reference into the
    // list dangling.
    auto [node, parent] = open.back();
    open.pop_back();
    const aiMatrix4x4 world = parent * node->mTransformation;
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
      const unsigned m = node->mMeshes[i];
      // A mesh that two nodes name is listed twice, and its vertices and faces then count twice.
      if (m < scene.mNumMeshes && scene.mMeshes[m] != nullptr) placed.push_back({scene.mMeshes[m], world});
    }
    // Pushed last to first, so child 0 is taken off first and the meshes come out parent first,
    // then children in the file's order.
    for (unsigned c = node->mNumChildren; c-- > 0;)
      if (node->mChildren[c] != nullptr) open.emplace_back(node->mChildren[c], world);
  }
  return placed;
}

// A face without indices passes, even with a null pointer; callers deal with short faces
// themselves.
bool FaceInRange(const aiFace& face, unsigned vertices) {
  if (face.mIndices == nullptr && face.mNumIndices > 0) return false;
  for (unsigned k = 0; k < face.mNumIndices; ++k)
    if (face.mIndices[k] >= vertices) return false;
  return true;
}

// Uses the same range test as Filler::Triangles, so a face counted as bad here is also one that
// gets no triangles there.
FaceTally TallyFaces(const std::vector<Placed>& placed) {
  FaceTally tally;
  for (const Placed& p : placed)
    for (unsigned f = 0; f < p.mesh->mNumFaces; ++f) {
      const aiFace& face = p.mesh->mFaces[f];
      if (FaceInRange(face, p.mesh->mNumVertices))
        tally.Add(face.mNumIndices);
      else
        ++tally.badFaces;
    }
  return tally;
}

std::int64_t VertexCount(const std::vector<Placed>& placed) {
  std::int64_t n = 0;
  for (const Placed& p : placed) n += p.mesh->mNumVertices;
  return n;
}

// Where the vertices go, and how their indices become point numbers.
class Filler {
 public:
  Filler(ModelStore& store, const BuildLimits& limits) : store_(store), limits_(limits) {}

  // Every vertex of every placed mesh, in order; false when asked to stop.
  bool Points(const std::vector<Placed>& placed) {
    // Runs on across meshes and is never reset, which keeps it in step with `base` in Triangles.
    std::size_t vertex = 0;
    for (const Placed& p : placed) {
      const bool identity = p.world.IsIdentity();
      for (unsigned v = 0; v < p.mesh->mNumVertices; ++v, ++vertex) {
        if (!Look()) return false;
        const aiVector3D at = identity ? p.mesh->mVertices[v] : p.world * p.mesh->mVertices[v];
        ModelPoint& point = store_.Points[static_cast<std::size_t>(PointOf(vertex))];
        point.x = at.x;
        point.y = at.y;
        point.z = at.z;
      }
    }
    return true;
  }

  // Every face in range as a fan from its first corner; false when asked to stop.
  bool Triangles(const std::vector<Placed>& placed) {
    // `base` is the number of vertices in the placements before this one: after a mesh of 8
    // vertices, index 2 becomes 8 + 2 + 1 = point 11. Triangles are filled from slot 1.
    std::size_t base = 0, next = 1;
    for (const Placed& p : placed) {
      for (unsigned f = 0; f < p.mesh->mNumFaces; ++f) {
        if (!Look()) return false;
        const aiFace& face = p.mesh->mFaces[f];
        if (face.mNumIndices < 3 || !FaceInRange(face, p.mesh->mNumVertices)) continue;
        const std::int32_t first = PointOf(base + face.mIndices[0]);
        // Corners 0 1 2 3 give the triangles 0 1 2 and 0 2 3; n corners give n - 2. `next` is not
        // checked against the array, so the store must already have room for them all.
        for (unsigned k = 1; k + 1 < face.mNumIndices; ++k) {
          ModelTriangle& t = store_.Triangles[next++];
          t.vertex1 = first;
          t.vertex2 = PointOf(base + face.mIndices[k]);
          t.vertex3 = PointOf(base + face.mIndices[k + 1]);
        }
      }
      base += p.mesh->mNumVertices;
    }
    return true;
  }

 private:
  static std::int32_t PointOf(std::size_t vertex) { return static_cast<std::int32_t>(vertex + 1); }
  // Counts vertices and faces in one running number, and reports work and checks for a stop once
  // every kFacesPerLook items, which must be a power of two for the mask.
  bool Look() {
    if ((++items_ & (kFacesPerLook - 1)) != 0) return true;
    AddWorkDone(limits_.progress, kFacesPerLook);
    return !StopAsked(limits_.progress);
  }

  ModelStore& store_;
  const BuildLimits& limits_;
  std::int64_t items_ = 0;
};

}  // namespace

// Goes over the scene's meshes, not their placements: a mesh placed many times is held in memory
// once.
std::uint64_t SceneBytes(const aiScene& scene) {
  std::uint64_t bytes = 0;
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh* mesh = scene.mMeshes[m];
    if (mesh == nullptr) continue;
    std::uint64_t perVertex = sizeof(aiVector3D);
    if (mesh->mNormals != nullptr) perVertex += sizeof(aiVector3D);
    for (unsigned c = 0; c < AI_MAX_NUMBER_OF_TEXTURECOORDS; ++c)
      if (mesh->mTextureCoords[c] != nullptr) perVertex += sizeof(aiVector3D);
    for (unsigned c = 0; c < AI_MAX_NUMBER_OF_COLOR_SETS; ++c)
      if (mesh->mColors[c] != nullptr) perVertex += sizeof(aiColor4D);
    bytes += perVertex * mesh->mNumVertices + sizeof(aiFace) * std::uint64_t{mesh->mNumFaces};
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) bytes += sizeof(unsigned) * std::uint64_t{mesh->mFaces[f].mNumIndices};
  }
  return bytes;
}

MeshOutcome BuildFromScene(ModelStore& store, const aiScene& scene, const BuildLimits& limits,
                           std::optional<std::int64_t> statedFaces) {
  const std::vector<Placed> placed = PlacedMeshes(scene);
  FaceTally tally = TallyFaces(placed);
  if (statedFaces) {
    std::int64_t given = 0;
    for (const Placed& p : placed) given += p.mesh->mNumFaces;
    // With 100 faces stated and 97 given, 3 are added as bad; when the file states fewer than were
    // given, nothing is taken away.
    if (*statedFaces > given) tally.badFaces += *statedFaces - given;
  }
  const std::int64_t vertices = VertexCount(placed);
  const std::uint64_t held = SceneBytes(scene);
  if (tally.Built() > 0)
    if (auto refused = RefuseModel(store, vertices, tally.Built(), held, limits)) return *refused;
  Filler filler(store, limits);
  // Points go first, and a stop there skips the triangles as well.
  return BuildMesh(store, vertices, tally, vertices, limits,
                   [&] { return filler.Points(placed) && filler.Triangles(placed); });
}

}  // namespace veltra
