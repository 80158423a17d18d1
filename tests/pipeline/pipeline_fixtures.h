#pragma once
// Small models for the pipeline tests, built through the model's own build protocol.
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/drawing/frame_stats.h"
#include "pipeline/raster/raster_surface.h"

namespace veltra::testing {

struct Xyz {
  float x, y, z;
};
struct Tri {
  std::int32_t v1, v2, v3;
};

// A model of the given points (1..N in order) and triangles.
void BuildModel(ModelStore& store, const std::vector<Xyz>& points, const std::vector<Tri>& tris);
// The built-in cube: 8 points at +-50, triangles 1..12 with inward normals.
void BuildCube(ModelStore& store);
const std::vector<Tri>& CubeTriangles();

// A random model: points in a box of +-size, triangles naming random points, a few of them
// outside 1..N, a few sharing a depth with another, a few degenerate, most of them small
// (their points within spread of each other). Same seed, same model.
// With step > 0 every coordinate is a multiple of step, so many depths are equal.
void BuildRandomModel(ModelStore& store, std::uint32_t seed, int points, int triangles,
                      float size, float spread = 1e30f, float step = 0);

// The start view with the graphic centre at (cx, cy).
ViewState TestView(float cx, float cy);

// One frame without rotation of a copy of the model, on a w x h picture of background back,
// and what the frame noted about itself.
struct RenderedFrame {
  RasterSurface picture;
  FrameStats stats;
};
RenderedFrame RenderFrame(ModelStore store, const ViewState& view, int w, int h,
                          std::int32_t back);

// A case's name as a test's: its letters and digits.
inline std::string CaseNameOf(const char* text) {
  std::string name;
  for (const char* q = text; *q != 0; ++q)
    if (std::isalnum(static_cast<unsigned char>(*q))) name += *q;
  return name;
}

// The name of a case of random models by display mode: the model's name in letters and digits,
// then "_display" and the mode.
template <class Model>
std::string ModelDisplayName(const std::tuple<Model, std::int32_t>& param) {
  return CaseNameOf(std::get<0>(param).name) + "_display" + std::to_string(std::get<1>(param));
}

}  // namespace veltra::testing
