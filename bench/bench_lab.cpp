// The laboratory's views on an 800 x 600 raster surface: frames of the sphere and of the
// 1,000,000-facet torus with the overdraw map (painter's order and depth-tested), the depth
// image and the culled faces, beside the same frame without them; and the torus's 3,000,000
// points (six a place, as an STL model has them) as discs of point size 50 with the same
// switches.
#include <benchmark/benchmark.h>

#include "model/model_build.h"
#include "model/view_state.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/geometry/rotation.h"
#include "pipeline/raster/raster_surface.h"
#include "sources/builtin_models.h"
#include "torus_mesh.h"

namespace veltra {
namespace {

// Both the fit of the model and the surface use this size, and half of it is the view's centre
// (400, 300), so the three stay matched when it changes.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

enum class Model { kSphere, kTorus1m };
// kDepthTested turns on the depth test and no laboratory view: it is the baseline for the two
// views that need that test.
enum class View { kPlain, kOverdraw, kOverdrawDepthTested, kDepthImage, kCulledFaces, kDepthTested };

// Each model is built on its first request and kept for the rest of the run, with an empty point
// array marking one not built yet.
const ModelStore& Fitted(Model m) {
  static ModelStore sphere, torus;
  ModelStore& store = m == Model::kSphere ? sphere : torus;
  if (store.Points.empty()) {
    if (m == Model::kSphere) {
      CreateSphere(store);
    }
    else {
      BeginModel(store, bench::kTorusPoints, bench::kTorusTriangles);
      bench::FillTorus(store);
      FinishModel(store);
    }
    // The fit and both turns stay inside the first-use branch: they change the stored points, so
    // repeating them on each call would give later benchmarks another pose.
    ScaleToFit(store, kWidth, kHeight);
    RotateAroundX(store, 0.7f);
    RotateAroundY(store, 0.3f);
  }
  return store;
}

// A point size of 0 leaves the start view's display type and point size alone; a positive one sets
// both.
ViewState ViewOf(View v, std::int32_t pointSize) {
  ViewState view = StartViewState();
  if (pointSize > 0) {
    view.DisplayType = 1;
    view.PointSize = pointSize;
  }
  view.GraphicCentreX = kWidth / 2.0f;
  view.GraphicCentreY = kHeight / 2.0f;
  // kOverdraw leaves the depth test off, so the map counts painter's order, while
  // kOverdrawDepthTested sets both switches.
  view.Overdraw = v == View::kOverdraw || v == View::kOverdrawDepthTested ? 1 : 0;
  view.DepthTest =
      v == View::kOverdrawDepthTested || v == View::kDepthImage || v == View::kDepthTested ? 1 : 0;
  view.DepthImage = v == View::kDepthImage ? 1 : 0;
  view.ShowCulled = v == View::kCulledFaces ? 1 : 0;
  return view;
}

// The frame a redraw makes (no turn), so every iteration draws the same picture.
void LabFrame(benchmark::State& state, Model m, View v, std::int32_t pointSize = 0) {
  // The frames run on a copy, so nothing they write to its points reaches the cached model.
  // Building and copying happen before the loop and are not timed.
  ModelStore store = Fitted(m);
  const ViewState view = ViewOf(v, pointSize);
  RasterSurface surface(kWidth, kHeight);
  // One surface and one frame memory serve all iterations, so what an earlier frame left in them
  // is there for the next.
  FrameMemory memory;
  for (auto _ : state) {
    RunShortPipeline(store, view, surface, memory);
    benchmark::DoNotOptimize(surface.data());
  }
  // This is the model's triangle count, in the runs that draw discs too.
  state.counters["triangles"] = static_cast<double>(store.TriangleCount());
}

}  // namespace

BENCHMARK_CAPTURE(LabFrame, sphere_plain, Model::kSphere, View::kPlain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LabFrame, sphere_overdraw, Model::kSphere, View::kOverdraw)->Unit(benchmark::kMillisecond);
// Compared with sphere_plain, this time includes the depth test as well as the map.
BENCHMARK_CAPTURE(LabFrame, sphere_overdraw_depth, Model::kSphere, View::kOverdrawDepthTested)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LabFrame, sphere_depth_image, Model::kSphere, View::kDepthImage)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LabFrame, sphere_culled, Model::kSphere, View::kCulledFaces)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LabFrame, torus1m_plain, Model::kTorus1m, View::kPlain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LabFrame, torus1m_overdraw, Model::kTorus1m, View::kOverdraw)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LabFrame, torus1m_overdraw_depth, Model::kTorus1m, View::kOverdrawDepthTested)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LabFrame, torus1m_depth_image, Model::kTorus1m, View::kDepthImage)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LabFrame, torus1m_culled, Model::kTorus1m, View::kCulledFaces)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LabFrame, torus1m_points50_plain, Model::kTorus1m, View::kPlain, 50)
    ->Unit(benchmark::kMillisecond);
// Set beside the depth-tested overdraw and depth image runs below, this one separates the cost of
// the view from that of the depth test.
BENCHMARK_CAPTURE(LabFrame, torus1m_points50_depth, Model::kTorus1m, View::kDepthTested, 50)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LabFrame, torus1m_points50_overdraw, Model::kTorus1m, View::kOverdraw, 50)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LabFrame, torus1m_points50_overdraw_depth, Model::kTorus1m,
                  View::kOverdrawDepthTested, 50)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LabFrame, torus1m_points50_depth_image, Model::kTorus1m, View::kDepthImage, 50)
    ->Unit(benchmark::kMillisecond);

}  // namespace veltra

BENCHMARK_MAIN();
