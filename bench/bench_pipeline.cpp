// Frames on an 800 x 600 raster surface: surfaces mode with sort and cull on and all three
// rotations, for the built-in models, a 61 x 61 grid surface and STL-like meshes of 100,000 and
// 1,000,000 facets (three points of their own per facet), and the 1,000,000-facet torus that
// bench/software_gl.py draws through software OpenGL; lines and points modes at 1,000,000;
// the frame without a turn that a drag redraws; each stage alone; and the same triangles drawn
// by QPainter::drawPolygon into a QImage.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "model/model_build.h"
#include "model/view_state.h"
#include "pipeline/drawing/depth_sort.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/geometry/culling.h"
#include "pipeline/geometry/packed_sort.h"
#include "pipeline/geometry/projection.h"
#include "pipeline/raster/raster_surface.h"
#include "sources/builtin_models.h"
#include "torus_mesh.h"

#ifdef VELTRA_BENCH_QPAINTER
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#endif

namespace veltra {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// z = f(x, y) over a 61 x 61 grid, two triangles per cell sharing the grid points.
void BuildGrid(ModelStore& store) {
  const int n = 61;
  BeginModel(store, n * n, 2 * (n - 1) * (n - 1));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      ModelPoint& p = store.Points[static_cast<std::size_t>(i * n + j + 1)];
      p.x = static_cast<float>(j - 30);
      p.y = static_cast<float>(i - 30);
      p.z = static_cast<float>(10 * std::sin(p.x / 6.0) * std::cos(p.y / 7.0));
    }
  std::size_t t = 1;
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j + 1 < n; ++j) {
      const std::int32_t a = i * n + j + 1, b = a + 1, c = a + n, d = c + 1;
      store.Triangles[t++] = {a, b, d, 0, 0, 0, 0};
      store.Triangles[t++] = {a, d, c, 0, 0, 0, 0};
    }
  FinishModel(store);
}

// A closed, bumpy ball of `facets` triangles, each with three points of its own, wound
// outwards, as an STL file would give it.
void BuildMesh(ModelStore& store, int facets) {
  const int rings = static_cast<int>(std::sqrt(facets / 4.0));
  const int segments = facets / (2 * rings);
  const int count = 2 * rings * segments;
  BeginModel(store, 3 * static_cast<std::int64_t>(count), count);
  auto at = [&](int r, int s) {
    const double theta = M_PI * r / rings, phi = 2 * M_PI * s / segments;
    const double radius = 100 * (1 + 0.05 * std::sin(7 * theta) * std::cos(5 * phi));
    return std::array<float, 3>{static_cast<float>(radius * std::sin(theta) * std::cos(phi)),
                                static_cast<float>(radius * std::sin(theta) * std::sin(phi)),
                                static_cast<float>(radius * std::cos(theta))};
  };
  std::size_t p = 1, t = 1;
  auto facet = [&](std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c) {
    const auto first = static_cast<std::int32_t>(p);
    for (const auto& v : {a, c, b}) {
      store.Points[p].x = v[0];
      store.Points[p].y = v[1];
      store.Points[p].z = v[2];
      ++p;
    }
    store.Triangles[t++] = {first, first + 1, first + 2, 0, 0, 0, 0};
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      facet(at(r, s), at(r + 1, s), at(r + 1, s + 1));
      facet(at(r, s), at(r + 1, s + 1), at(r, s + 1));
    }
  FinishModel(store);
}

enum class Model { kCube, kSphere, kGrid, kMesh100k, kMesh1m, kTorus1m };

// Models are built once and copied for each benchmark, so the build stays out of the timing.
const ModelStore& Built(Model m) {
  static std::map<Model, std::unique_ptr<ModelStore>> cache;
  auto& slot = cache[m];
  if (!slot) {
    slot = std::make_unique<ModelStore>();
    switch (m) {
      case Model::kCube: CreateCube(*slot); break;
      case Model::kSphere: CreateSphere(*slot); break;
      case Model::kGrid: BuildGrid(*slot); break;
      case Model::kMesh100k: BuildMesh(*slot, 100000); break;
      case Model::kMesh1m: BuildMesh(*slot, 1000000); break;
      case Model::kTorus1m:
        BeginModel(*slot, bench::kTorusPoints, bench::kTorusTriangles);
        bench::FillTorus(*slot);
        FinishModel(*slot);
        break;
    }
    ScaleToFit(*slot, kWidth, kHeight);
  }
  return *slot;
}

ViewState FrameView(std::int32_t display) {
  ViewState view = StartViewState();
  view.DisplayType = display;
  view.DepthSort = 1;
  view.BackFace = 1;
  view.RotateX = view.RotateY = view.RotateZ = 1;
  view.GraphicCentreX = kWidth / 2.0f;
  view.GraphicCentreY = kHeight / 2.0f;
  return view;
}

// A model after one frame: the order of the last frame, as when turning.
struct FramedModel {
  ModelStore store;
  ViewState view;
  RasterSurface surface;
  FrameMemory memory;
  FramedModel(Model m, const ViewState& v) : store(Built(m)), view(v), surface(kWidth, kHeight) {
    RunPipeline(store, view, surface, view.Angle, memory);
  }
};

// With the stage read-out on, the mean milliseconds of each pass are counters of their own.
void TimeFrames(benchmark::State& state, Model m, const ViewState& view) {
  FramedModel framed(m, view);
  std::array<double, kFrameStages> ms{};
  for (auto _ : state) {
    RunPipeline(framed.store, framed.view, framed.surface, framed.view.Angle, framed.memory);
    benchmark::DoNotOptimize(framed.surface.data());
    for (std::size_t k = 0; k < kFrameStages; ++k)
      if (framed.memory.stats.ran[k]) ms[k] += framed.memory.stats.ms[k];
  }
  state.counters["triangles"] = static_cast<double>(framed.store.TriangleCount());
  if (view.StageReadout == 0) return;
  const char* names[kFrameStages] = {"points_ms", "triangles_ms", "sort_ms", "draw_ms"};
  for (std::size_t k = 0; k < kFrameStages; ++k)
    state.counters[names[k]] = ms[k] / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}

void Frame(benchmark::State& state, Model m, std::int32_t display) {
  TimeFrames(state, m, FrameView(display));
}

// The frame a drag redraws: no turn, so the sort finds the order the last frame left.
void ShortFrame(benchmark::State& state, Model m) {
  FramedModel framed(m, FrameView(3));
  auto& [store, view, surface, memory] = framed;
  for (auto _ : state) {
    RunShortPipeline(store, view, surface, memory);
    benchmark::DoNotOptimize(surface.data());
  }
}

void DrawOnly(benchmark::State& state, Model m) {
  FramedModel framed(m, FrameView(3));
  auto& [store, view, surface, memory] = framed;
  for (auto _ : state) {
    DrawModel(store, view, surface, memory);
    benchmark::DoNotOptimize(surface.data());
  }
}

enum class Step { kRotate, kSort, kCull, kProject };

void OneStep(benchmark::State& state, Model m, Step step) {
  FramedModel framed(m, FrameView(3));
  auto& [store, view, surface, memory] = framed;
  const float angle = view.Angle;
  for (auto _ : state) {
    switch (step) {
      case Step::kRotate:
        RotateAroundX(store, angle);
        RotateAroundY(store, angle);
        RotateAroundZ(store, angle);
        break;
      case Step::kSort:
        state.PauseTiming();
        RotateAroundX(store, angle);  // a turned model, so the sort has work each time
        state.ResumeTiming();
        SortTrianglesByDepth(store, memory);
        break;
      case Step::kCull: CullBackfaces(store, view); break;
      case Step::kProject: ProjectToScreen(store, view); break;
    }
    benchmark::DoNotOptimize(store.Points.data());
  }
}

// The depth quicksort of a turning frame alone, on packed (key, index) words: the keys of
// the triangles in the order the last frame left them, after one more turn.
void PackedSort(benchmark::State& state, Model m) {
  FramedModel framed(m, FrameView(3));
  auto& [store, view, surface, memory] = framed;
  RotateAroundX(store, view.Angle);
  std::vector<std::uint64_t> keys(store.Triangles.size() - 1), work;
  for (std::size_t j = 1; j < store.Triangles.size(); ++j)
    keys[j - 1] = PackDepthKey(TriangleDepth(store, store.Triangles[j]), static_cast<std::int32_t>(j));
  for (auto _ : state) {
    state.PauseTiming();
    work = keys;
    state.ResumeTiming();
    SortPackedKeys(work.data(), static_cast<std::int64_t>(work.size()));
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK_CAPTURE(PackedSort, grid61, Model::kGrid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PackedSort, mesh1m, Model::kMesh1m)->Unit(benchmark::kMillisecond);

#ifdef VELTRA_BENCH_QPAINTER
// What a Qt programmer would write: QPainter::drawPolygon per triangle into a QImage, no
// antialiasing, solid fill, one-pixel pen, the triangles and colours of the same frame.
void QPainterBaseline(benchmark::State& state, Model m) {
  FramedModel framed(m, FrameView(3));
  auto& [store, view, surface, memory] = framed;
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  auto qcolor = [](std::int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); };
  for (auto _ : state) {
    image.fill(qcolor(view.CurrentBackColor));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(qcolor(view.LineColor), 1));
    painter.setBrush(qcolor(view.TriangleColor));
    for (std::size_t j = 1; j < store.Triangles.size(); ++j) {
      const ModelTriangle& t = store.Triangles[j];
      if (!(t.facing > 0)) continue;
      QPointF v[3];
      const std::int32_t idx[3] = {t.vertex1, t.vertex2, t.vertex3};
      for (int k = 0; k < 3; ++k) {
        const ModelPoint& p = store.Points[static_cast<std::size_t>(idx[k])];
        v[k] = QPointF(view.GraphicCentreX + p.screenX, view.GraphicCentreY + p.screenY);
      }
      painter.drawPolygon(v, 3, Qt::WindingFill);
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK_CAPTURE(QPainterBaseline, sphere, Model::kSphere)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QPainterBaseline, mesh100k, Model::kMesh100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QPainterBaseline, mesh1m, Model::kMesh1m)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_CAPTURE(Frame, cube, Model::kCube, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, sphere, Model::kSphere, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, grid61, Model::kGrid, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, mesh100k, Model::kMesh100k, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, mesh1m, Model::kMesh1m, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, torus1m, Model::kTorus1m, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, mesh1m_lines, Model::kMesh1m, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, mesh1m_points, Model::kMesh1m, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShortFrame, mesh1m, Model::kMesh1m)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawOnly, sphere, Model::kSphere)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawOnly, mesh100k, Model::kMesh100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawOnly, mesh1m, Model::kMesh1m)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneStep, rotate_mesh1m, Model::kMesh1m, Step::kRotate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneStep, sort_mesh1m, Model::kMesh1m, Step::kSort)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneStep, cull_mesh1m, Model::kMesh1m, Step::kCull)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneStep, project_mesh1m, Model::kMesh1m, Step::kProject)->Unit(benchmark::kMillisecond);

// The laboratory's switches on the same turning frame: the depth-tested picture, painter's
// picture with the map of its errors (both pictures and their comparison), shading, and the
// stage read-out's clock and counts.
void FrameWith(benchmark::State& state, Model m, std::int32_t ViewState::*on) {
  ViewState view = FrameView(3);
  view.*on = 1;
  TimeFrames(state, m, view);
}
BENCHMARK_CAPTURE(FrameWith, mesh1m_depth_test, Model::kMesh1m, &ViewState::DepthTest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FrameWith, mesh1m_painter_errors, Model::kMesh1m, &ViewState::PainterErrors)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FrameWith, mesh1m_shading, Model::kMesh1m, &ViewState::Shading)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FrameWith, mesh1m_stage_readout, Model::kMesh1m, &ViewState::StageReadout)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FrameWith, torus1m_stage_readout, Model::kTorus1m, &ViewState::StageReadout)
    ->Unit(benchmark::kMillisecond);
// Points mode with the read-out, for the time of each of its passes.
void PointsStaged(benchmark::State& state, Model m) {
  ViewState view = FrameView(1);
  view.StageReadout = 1;
  TimeFrames(state, m, view);
}
BENCHMARK_CAPTURE(PointsStaged, mesh1m, Model::kMesh1m)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FrameWith, sphere_depth_test, Model::kSphere, &ViewState::DepthTest)
    ->Unit(benchmark::kMillisecond);
// The drawing alone of the frame above, as DrawOnly times painter's.
void DrawWith(benchmark::State& state, Model m, std::int32_t ViewState::*on) {
  FramedModel framed(m, FrameView(3));
  auto& [store, view, surface, memory] = framed;
  view.*on = 1;
  for (auto _ : state) {
    DrawModel(store, view, surface, memory);
    benchmark::DoNotOptimize(surface.data());
  }
}
BENCHMARK_CAPTURE(DrawWith, mesh1m_depth_test, Model::kMesh1m, &ViewState::DepthTest)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltra

BENCHMARK_MAIN();
