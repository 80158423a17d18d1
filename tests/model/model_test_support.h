/*
 * Builds a ModelStore from literal coordinates and vertex numbers: BeginModel gets both counts,
 * the records are filled in, and FinishModel closes the build.
 */
#pragma once
// Small models for the store's tests, built through the same protocol as every builder.
#include <array>
#include <initializer_list>

#include "model/model_build.h"

namespace veltra::test {

using Xyz = std::array<float, 3>;
using Corners = std::array<std::int32_t, 3>;

inline ModelStore BuildModel(std::initializer_list<Xyz> points,
                             std::initializer_list<Corners> triangles = {}) {
  ModelStore store;
  BeginModel(store, static_cast<std::int64_t>(points.size()),
             static_cast<std::int64_t>(triangles.size()));
  // Records count from 1, so the first listed point is the one a triangle names as vertex 1, and
  // slot 0 is not written here.
  std::size_t i = 1;
  for (const Xyz& p : points) {
    store.Points[i].x = p[0];
    store.Points[i].y = p[1];
    store.Points[i].z = p[2];
    ++i;
  }
  std::size_t j = 1;
  for (const Corners& t : triangles) {
    store.Triangles[j].vertex1 = t[0];
    store.Triangles[j].vertex2 = t[1];
    store.Triangles[j].vertex3 = t[2];
    ++j;
  }
  FinishModel(store);
  return store;
}

}  // namespace veltra::test
