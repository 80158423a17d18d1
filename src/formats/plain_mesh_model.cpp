/*
 * Copies a plain mesh into the model store, turning vertex numbers that count from 0 into point
 * numbers that count from 1. Corner numbers are not checked here, so they must already lie within
 * the mesh's vertices.
 */
#include "formats/plain_mesh_model.h"

namespace veltra {

MeshOutcome BuildFromPlainMesh(ModelStore& store, const PlainMesh& mesh, std::uint64_t held, const BuildLimits& limits) {
  const auto points = static_cast<std::int64_t>(mesh.xyz.size() / 3);
  const auto triangles = static_cast<std::int64_t>(mesh.corners.size() / 3);
  // The mesh stays in memory while the model is built, so its own bytes count as held too.
  held += mesh.xyz.size() * sizeof(float) + mesh.corners.size() * sizeof(std::int32_t);
  if (triangles > 0)
    if (auto refused = RefuseModel(store, points, triangles, held, limits)) return *refused;
  return BuildMesh(store, points, mesh.tally, points, limits, [&] {
    for (std::int64_t i = 0; i < points; ++i) {
      ModelPoint& p = store.Points[static_cast<std::size_t>(i + 1)];
      p.x = mesh.xyz[static_cast<std::size_t>(3 * i)];
      p.y = mesh.xyz[static_cast<std::size_t>(3 * i + 1)];
      p.z = mesh.xyz[static_cast<std::size_t>(3 * i + 2)];
    }
    for (std::int64_t j = 0; j < triangles; ++j) {
      ModelTriangle& t = store.Triangles[static_cast<std::size_t>(j + 1)];
      const std::int32_t* c = &mesh.corners[static_cast<std::size_t>(3 * j)];
      t.vertex1 = c[0] + 1;
      t.vertex2 = c[1] + 1;
      t.vertex3 = c[2] + 1;
      // The mask works only while kFacesPerLook is a power of two; the first look comes at
      // triangle 0.
      if ((j & (kFacesPerLook - 1)) == 0 && StopAsked(limits.progress)) return false;
    }
    return true;
  });
}

}  // namespace veltra
