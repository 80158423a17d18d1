/*
 * Builds small models from plain lists and renders single frames of them. Every model here goes
 * through BuildModel, which opens the build with the counts, fills the slots from 1 up and then
 * finishes it. RenderFrame works on its own copy of the store with fresh frame memory, so one call
 * leaves nothing behind for the next.
 */
#include "pipeline_fixtures.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "model/model_build.h"
#include "pipeline/frame/pipeline.h"

namespace veltra::testing {

void BuildModel(ModelStore& store, const std::vector<Xyz>& points, const std::vector<Tri>& tris) {
  BeginModel(store, static_cast<std::int64_t>(points.size()),
             static_cast<std::int64_t>(tris.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    store.Points[i + 1].x = points[i].x;
    store.Points[i + 1].y = points[i].y;
    store.Points[i + 1].z = points[i].z;
  }
  for (std::size_t j = 0; j < tris.size(); ++j) {
    store.Triangles[j + 1].vertex1 = tris[j].v1;
    store.Triangles[j + 1].vertex2 = tris[j].v2;
    store.Triangles[j + 1].vertex3 = tris[j].v3;
  }
  FinishModel(store);
}

const std::vector<Tri>& CubeTriangles() {
  // Each pair of triangles shares a diagonal and makes one face. The first, {1, 4, 3}, has edges
  // (100, 0, 0) and (100, 100, 0), whose cross product points to +z, into the cube from its face
  // at z = -50.
  static const std::vector<Tri> tris = {{1, 4, 3}, {1, 3, 2}, {5, 1, 2}, {5, 2, 6},
                                        {8, 5, 6}, {8, 6, 7}, {4, 8, 7}, {4, 7, 3},
                                        {3, 7, 6}, {3, 6, 2}, {4, 1, 5}, {4, 5, 8}};
  return tris;
}

void BuildCube(ModelStore& store) {
  BuildModel(store,
             {{-50, -50, -50}, {-50, 50, -50}, {50, 50, -50}, {50, -50, -50},
              {-50, -50, 50}, {-50, 50, 50}, {50, 50, 50}, {50, -50, 50}},
             CubeTriangles());
}

void BuildRandomModel(ModelStore& store, std::uint32_t seed, int points, int triangles,
                      float size, float spread, float step) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> coord(-size, size);
  std::uniform_real_distribution<float> near(-spread, spread);
  std::uniform_int_distribution<int> pick(1, points);
  std::uniform_int_distribution<int> odd(0, 19);
  std::vector<Xyz> p(static_cast<std::size_t>(points));
  // Points come in threes close to each other, so most triangles are small as in a mesh.
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (i % 3 == 0) {
      // Braces evaluate left to right, so x, y and z draw from the generator in a fixed order and
      // a seed repeats its model.
      p[i] = {coord(rng), coord(rng), coord(rng)};
    } else {
      const Xyz& c = p[i - i % 3];
      p[i] = {c.x + near(rng), c.y + near(rng), c.z + near(rng)};
    }
  }
  // Some points share a z, so some triangles share a depth exactly.
  for (std::size_t i = 3; i < p.size(); i += 7) p[i].z = p[i - 3].z;
  // Rounding comes after the shared depths are set, and equal values round alike, so those ties
  // survive.
  if (step > 0)
    for (Xyz& q : p) {
      q.x = std::round(q.x / step) * step;
      q.y = std::round(q.y / step) * step;
      q.z = std::round(q.z / step) * step;
    }
  std::vector<Tri> t(static_cast<std::size_t>(triangles));
  for (std::size_t j = 0; j < t.size(); ++j) {
    // Triangles go round the threes in turn: with 300 points there are 100, so j = 205 takes
    // number 5 and names points 16, 17 and 18.
    const int base = 3 * static_cast<int>(j % static_cast<std::size_t>(std::max(1, points / 3))) + 1;
    t[j] = {base, base + 1, base + 2};
    // Kinds 5 to 19, three in four, leave the triangle as it is.
    const int kind = odd(rng);
    if (kind == 0) t[j].v2 = points + 5;  // names no point: reads as the origin
    if (kind == 1) t[j].v3 = t[j].v1;     // degenerate
    // The copy includes whatever change the neighbour got.
    if (kind == 2 && j > 0) t[j] = t[j - 1];  // same depth as its neighbour
    if (kind == 3 && j % 16 == 0) t[j] = {pick(rng), pick(rng), pick(rng)};  // anywhere, large
    if (kind == 4) std::swap(t[j].v2, t[j].v3);  // the other winding
  }
  BuildModel(store, p, t);
}

RenderedFrame RenderFrame(ModelStore store, const ViewState& view, int w, int h,
                          std::int32_t back) {
  RenderedFrame frame{RasterSurface(w, h), {}};
  frame.picture.SetBackColor(back);
  FrameMemory memory;
  RunShortPipeline(store, view, frame.picture, memory);
  // The stats are copied out because memory ends with this call.
  frame.stats = memory.stats;
  return frame;
}

ViewState TestView(float cx, float cy) {
  ViewState view = StartViewState();
  view.GraphicCentreX = cx;
  view.GraphicCentreY = cy;
  return view;
}

}  // namespace veltra::testing
