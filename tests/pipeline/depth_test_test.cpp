// The depth-tested drawing (Depth Test) and the map of painter's errors built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "model/model_store.h"
#include "pipeline/depth/painter_errors.h"
#include "pipeline/frame/frame_replay.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"
#include "pipeline_fixtures.h"
#include "sources/builtin_models.h"
#include "support/forced_workers.h"

namespace veltra {
namespace {

using testing::BuildModel;

constexpr int kWidth = 200, kHeight = 160;
constexpr std::int32_t kBack = 0x303030;

using Frame = testing::RenderedFrame;

Frame Render(ModelStore store, const ViewState& view, int w = kWidth, int h = kHeight) {
  return testing::RenderFrame(std::move(store), view, w, h, kBack);
}

std::int64_t Differing(const RasterSurface& a, const RasterSurface& b) {
  std::int64_t n = 0;
  for (int i = 0; i < a.width() * a.height(); ++i) n += a.data()[i] != b.data()[i];
  return n;
}

std::int64_t CountColor(const RasterSurface& s, std::int32_t color) {
  std::int64_t n = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y) == color;
  return n;
}

ViewState Centred() { return testing::TestView(kWidth / 2.0f, kHeight / 2.0f); }

// A built-in model fitted to the picture and turned by (ax, ay, az).
ModelStore Turned(void (*create)(ModelStore&), float ax, float ay, float az) {
  ModelStore store;
  create(store);
  ScaleToFit(store, kWidth, kHeight);
  RotateAroundX(store, ax);
  RotateAroundY(store, ay);
  RotateAroundZ(store, az);
  return store;
}

struct Look {
  const char* name;
  bool gradientWithoutLines;  // every triangle its own colour to its edges
  bool perspective;
};

// A convex model seen with culling on has no painter's error: the depth test gives the same
// picture to the pixel, ties at shared edges and corners included, and the map is empty.
TEST(DepthTest, ConvexModelsWithCullingGivePaintersPictureExactly) {
  const Look looks[] = {{"plain", false, false},
                        {"gradient, no lines", true, false},
                        {"perspective, gradient, no lines", true, true}};
  const float turns[][3] = {{0, 0, 0},           {0.4f, 0.7f, 0.1f},  {1.3f, -0.6f, 2.2f},
                            {2.9f, 0.3f, -1.1f}, {-0.8f, 2.5f, 0.9f}, {0.05f, 0.02f, 0.01f}};
  for (auto create : {&CreateCube, &CreateSphere})
    for (const Look& look : looks)
      for (const auto& turn : turns) {
        SCOPED_TRACE(::testing::Message()
                     << (create == &CreateCube ? "cube " : "sphere ") << look.name << " " << turn[0]
                     << " " << turn[1] << " " << turn[2]);
        const ModelStore store = Turned(create, turn[0], turn[1], turn[2]);
        ViewState view = Centred();
        view.Gradient = look.gradientWithoutLines ? 1 : 0;
        view.NoLine = look.gradientWithoutLines ? 1.0f : 0.0f;
        view.Projection = look.perspective ? 1 : 0;
        view.POV = 400;
        const Frame painter = Render(store, view);
        view.DepthTest = 1;
        const Frame depth = Render(store, view);
        EXPECT_EQ(Differing(painter.picture, depth.picture), 0);
        view.DepthTest = 0;
        view.PainterErrors = 1;
        const Frame map = Render(store, view);
        EXPECT_EQ(map.stats.errorPixels, 0);
        EXPECT_EQ(map.stats.pixels, kWidth * kHeight);
        EXPECT_EQ(Differing(painter.picture, map.picture), 0);
      }
}

// Flat triangles of every size at separate depths, most of them overlapping.
void BuildLayers(ModelStore& store, std::uint32_t seed, int count) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> at(-90, 90), tilt(-4, 4);
  std::vector<testing::Xyz> points;
  std::vector<testing::Tri> tris;
  for (int i = 0; i < count; ++i) {
    const float z = 20.0f * static_cast<float>(i) - 300;
    const float cx = at(rng) * 0.5f, cy = at(rng) * 0.5f;
    for (int c = 0; c < 3; ++c) points.push_back({cx + at(rng), cy + at(rng), z + tilt(rng)});
    tris.push_back({3 * i + 1, 3 * i + 2, 3 * i + 3});
  }
  BuildModel(store, points, tris);
}

void Shuffle(ModelStore& store, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::shuffle(store.Triangles.begin() + 1, store.Triangles.end(), rng);
}

// The depth test decides between surfaces apart in depth whatever order they are drawn in,
// while painter's order without a sort depends on it.
TEST(DepthTest, PictureDoesNotDependOnTheDrawingOrder) {
  for (int perspective : {0, 1}) {
    SCOPED_TRACE(::testing::Message() << "perspective " << perspective);
    ModelStore store;
    BuildLayers(store, 7, 40);
    ViewState view = Centred();
    view.BackFace = 0;
    view.DepthSort = 0;
    view.Gradient = 1;
    view.Projection = perspective;
    view.POV = 700;
    view.DepthTest = 1;
    const Frame first = Render(store, view);
    view.DepthTest = 0;
    const Frame painterFirst = Render(store, view);
    for (std::uint32_t seed : {1u, 2u, 3u}) {
      ModelStore shuffled = store;
      Shuffle(shuffled, seed);
      view.DepthTest = 1;
      EXPECT_EQ(Differing(first.picture, Render(shuffled, view).picture), 0) << seed;
      view.DepthTest = 0;
      EXPECT_GT(Differing(painterFirst.picture, Render(shuffled, view).picture), 100) << seed;
    }
    // The order the depth test is independent of is also the one the sort gives.
    view.DepthTest = 1;
    view.DepthSort = 1;
    EXPECT_EQ(Differing(first.picture, Render(store, view).picture), 0);
  }
}

// Two triangles crossing each other (their centres 5 apart in depth, so their gradient
// colours differ): each is nearer on one side of the line where they meet,
// so the depth test shows part of each and painter's order, whatever the sort, only one.
void BuildPiercingPair(ModelStore& store, bool swapped) {
  std::vector<testing::Xyz> points = {{-60, -40, -30}, {60, -40, 30}, {0, 50, 0},
                                      {-60, 40, 35},   {60, 40, -25}, {0, -50, 5}};
  std::vector<testing::Tri> tris = {{1, 2, 3}, {4, 5, 6}};
  if (swapped) std::swap(tris[0], tris[1]);
  BuildModel(store, points, tris);
}

TEST(DepthTest, PiercingTrianglesShowBothAndPaintersOrderErrsWhateverTheSort) {
  for (bool swapped : {false, true})
    for (int sort : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << "swapped " << swapped << " sort " << sort);
      ModelStore store;
      BuildPiercingPair(store, swapped);
      ViewState view = Centred();
      view.BackFace = 0;
      view.DepthSort = sort;
      view.Gradient = 1;
      view.NoLine = 1;
      view.DepthTest = 1;
      const Frame depth = Render(store, view);
      const std::int32_t colors[2] = {store.Triangles[1].gradientColor,
                                      store.Triangles[2].gradientColor};
      ASSERT_NE(colors[0], colors[1]);
      EXPECT_GT(CountColor(depth.picture, colors[0]), 1000);
      EXPECT_GT(CountColor(depth.picture, colors[1]), 1000);
      view.DepthTest = 0;
      view.PainterErrors = 1;
      const Frame map = Render(store, view);
      EXPECT_GT(map.stats.errorPixels, 500);
      EXPECT_EQ(CountColor(map.picture, kPainterErrorColor), map.stats.errorPixels);
      // Over the depth-tested picture the same pixels are marked.
      view.DepthTest = 1;
      const Frame over = Render(store, view);
      EXPECT_EQ(over.stats.errorPixels, map.stats.errorPixels);
    }
}

// Under the perspective a point near or behind the eye (the model zoomed until its near side
// reaches the eye) has a key far larger than the rest. A tiny triangle there, off the picture,
// must not widen every other triangle's tolerance until the piercing pair ties.
TEST(DepthTest, PiercingTrianglesStayApartWithATriangleAtTheEyeOffThePicture) {
  struct Case {
    const char* name;
    float z;  // of the tiny triangle, the eye at 400
  };
  const Case cases[] = {{"far from the eye", 0}, {"near the eye", 390}, {"behind the eye", 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelStore store;
    BuildModel(store,
               {{-60, -40, -30}, {60, -40, 30}, {0, 50, 0}, {-60, 40, 35}, {60, 40, -25},
                {0, -50, 5}, {3000, 0, c.z}, {3001, 0, c.z}, {3000, 1, c.z}},
               {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    ViewState view = Centred();
    view.BackFace = 0;
    view.DepthSort = 1;
    view.Gradient = 1;
    view.NoLine = 1;
    view.Projection = 1;
    view.POV = 400;
    view.DepthTest = 1;
    const Frame depth = Render(store, view);
    ASSERT_NE(store.Triangles[1].gradientColor, store.Triangles[2].gradientColor);
    for (std::size_t t : {1, 2})
      EXPECT_GT(CountColor(depth.picture, store.Triangles[t].gradientColor), 1000) << t;
    // Drawn again one primitive at a time, the same picture.
    ModelStore drawn = store;
    RasterSurface frame(kWidth, kHeight), replay(kWidth, kHeight);
    FrameMemory memory;
    RunShortPipeline(drawn, view, frame, memory);
    ReplayCursor cursor;
    BeginReplay(drawn, view, replay, memory, cursor);
    ReplayUpTo(drawn, view, replay, memory, cursor, ReplayLength(drawn, view));
    EXPECT_EQ(Differing(frame, replay), 0);
    view.PainterErrors = 1;
    EXPECT_GT(Render(store, view).stats.errorPixels, 500);
  }
}

// Coplanar triangles tie: the one drawn later covers the other, as in painter's order; an
// outline covers its own fill.
TEST(DepthTest, TiesGoToTheLaterPrimitiveAsInPaintersOrder) {
  ModelStore store;
  BuildModel(store,
             {{-50, -40, 5}, {50, -40, 5}, {0, 40, 5}, {-40, -50, 5}, {40, 30, 5}, {-40, 30, 5}},
             {{1, 2, 3}, {4, 5, 6}});
  for (bool swapped : {false, true}) {
    ModelStore s = store;
    if (swapped) std::swap(s.Triangles[1], s.Triangles[2]);
    ViewState view = Centred();
    view.BackFace = 0;
    view.DepthSort = 0;
    view.TriangleColor = swapped ? 0x0000ff : 0x00ff00;
    const Frame painter = Render(s, view);
    view.DepthTest = 1;
    EXPECT_EQ(Differing(painter.picture, Render(s, view).picture), 0) << swapped;
  }
}

// Points: each disc at its centre's depth, the nearer on top whichever comes first.
TEST(DepthTest, NearerDiscCoversTheFartherInEitherOrder) {
  for (bool nearFirst : {false, true}) {
    ModelStore store;
    const testing::Xyz nearPoint{0, 0, 10}, farPoint{4, 0, -10};
    BuildModel(store,
               nearFirst ? std::vector<testing::Xyz>{nearPoint, farPoint}
                         : std::vector<testing::Xyz>{farPoint, nearPoint},
               {});
    ViewState view = Centred();
    view.DisplayType = 1;
    view.DepthSort = 0;
    view.PointSize = 10;
    view.Gradient = 1;
    view.DepthTest = 1;
    const Frame frame = Render(store, view);
    const std::int32_t nearColor = store.Points[nearFirst ? 1 : 2].gradientColor;
    EXPECT_EQ(frame.picture.pixel(kWidth / 2 + 2, kHeight / 2), nearColor) << nearFirst;
    EXPECT_EQ(frame.picture.pixel(kWidth / 2 - 9, kHeight / 2), nearColor) << nearFirst;
  }
}

// A fine ball of 48,000 triangles, wound outwards, with points shared between neighbours.
void BuildBall(ModelStore& store, int rings, int segments) {
  std::vector<testing::Xyz> points;
  std::vector<testing::Tri> tris;
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const double theta = M_PI * r / rings, phi = 2 * M_PI * s / segments;
      points.push_back({static_cast<float>(90 * std::sin(theta) * std::cos(phi)),
                        static_cast<float>(90 * std::sin(theta) * std::sin(phi)),
                        static_cast<float>(90 * std::cos(theta))});
    }
  auto at = [segments](int r, int s) { return r * segments + (s % segments) + 1; };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      tris.push_back({at(r, s), at(r + 1, s + 1), at(r + 1, s)});
      tris.push_back({at(r, s), at(r, s + 1), at(r + 1, s + 1)});
    }
  BuildModel(store, points, tris);
}

// A frame large enough to be drawn in bands on several threads still agrees with painter's
// order to the pixel where painter's order is right.
TEST(DepthTest, LargeConvexFramesDrawnInBandsShowNoErrors) {
  ModelStore store;
  BuildBall(store, 120, 200);
  RotateAroundX(store, 0.7f);
  RotateAroundY(store, 0.3f);
  ViewState view = Centred();
  view.Gradient = 1;
  view.NoLine = 1;
  view.PainterErrors = 1;
  const Frame map = Render(store, view, 400, 300);
  EXPECT_EQ(map.stats.errorPixels, 0);
  view.BackFace = 0;  // the far side drawn first: still no error
  EXPECT_EQ(Render(store, view, 400, 300).stats.errorPixels, 0);
}

}  // namespace
}  // namespace veltra

namespace veltra {
namespace {

// A model of flat sheets, each of nx x ny cells of two triangles, filled with its colour.
struct Sheets {
  std::vector<testing::Xyz> points;
  std::vector<testing::Tri> tris;
  std::vector<std::int32_t> colours;

  // A sheet from (x0, y0) to (x1, y1) at depth z.
  Sheets& Add(float x0, float y0, float x1, float y1, float z, int nx, int ny, std::int32_t colour) {
    const auto first = static_cast<std::int32_t>(points.size()) + 1;
    for (int r = 0; r <= ny; ++r)
      for (int s = 0; s <= nx; ++s)
        points.push_back({x0 + (x1 - x0) * static_cast<float>(s) / static_cast<float>(nx),
                          y0 + (y1 - y0) * static_cast<float>(r) / static_cast<float>(ny), z});
    auto at = [&](int r, int s) { return first + r * (nx + 1) + s; };
    for (int r = 0; r < ny; ++r)
      for (int s = 0; s < nx; ++s) {
        tris.push_back({at(r, s), at(r + 1, s + 1), at(r + 1, s)});
        tris.push_back({at(r, s), at(r, s + 1), at(r + 1, s + 1)});
        colours.insert(colours.end(), 2, colour);
      }
    return *this;
  }
  // Drawn with Gradient on, each triangle shows its sheet's colour.
  ModelStore Build() const {
    ModelStore store;
    BuildModel(store, points, tris);
    for (std::size_t j = 0; j < colours.size(); ++j) store.Triangles[j + 1].gradientColor = colours[j];
    return store;
  }
};

constexpr std::int32_t kRed = 0x0000ff, kGreen = 0x00ff00, kBlue = 0xff0000;

// Frames large enough to be cut into pieces and bands for several workers, and what their
// pictures must show whatever the cut.
struct WorkersCase {
  const char* name;
  int width, height;
  Sheets model;
  // Pixels of a colour; a sheet covers its box, the edges included.
  std::vector<std::pair<std::int32_t, std::int64_t>> counts;
};

// The frame on 1, 2, 3 and 7 workers, and replayed: the same picture each time, with the
// counts the case gives.
void ExpectOnEveryWorkerCount(const WorkersCase& c, const ModelStore& store, const ViewState& view) {
  std::optional<RasterSurface> one;
  for (const std::size_t workers : testing::kWorkerCounts) {
    SCOPED_TRACE(::testing::Message() << workers << " workers");
    const testing::ForcedWorkers forced(workers);
    ModelStore drawn = store;
    RasterSurface picture(c.width, c.height), replay(c.width, c.height);
    picture.SetBackColor(kBack);
    replay.SetBackColor(kBack);
    FrameMemory memory;
    RunShortPipeline(drawn, view, picture, memory);
    for (const auto& [colour, count] : c.counts)
      EXPECT_EQ(CountColor(picture, colour), count) << std::hex << colour;
    if (!one) one = picture;
    EXPECT_EQ(Differing(picture, *one), 0);
    // The replay takes its share of the tolerance from the triangles in pieces of its own.
    ReplayCursor cursor;
    BeginReplay(drawn, view, replay, memory, cursor);
    ReplayUpTo(drawn, view, replay, memory, cursor, ReplayLength(drawn, view));
    EXPECT_EQ(Differing(replay, picture), 0) << "replayed";
  }
}

TEST(DepthTest, FramesCutForSeveralWorkersShowWhatOneWorkerShows) {
  const WorkersCase cases[] = {
      // One sheet past every edge of a picture of 601 rows, which two, three or seven bands
      // do not divide evenly: every row shows it, the last one too.
      {"800 x 601 in bands that do not divide it", 800, 601,
       Sheets().Add(-420, -320, 420, 320, 0, 120, 100, kBlue), {{kBlue, 800 * 601}}},
      // The first half of the triangles flat at depth 0, then a sheet at depth 100 and, drawn
      // later, the same sheet 0.05 farther away: a tie within the frame's share of the
      // tolerance (a part of its largest key, 100), so the later sheet shows. A share taken
      // from the first half alone would be 0 and show the nearer one.
      {"the first half of the model flat", 800, 600,
       Sheets()
           .Add(-400, -300, -10, 300, 0, 170, 100, kBlue)
           .Add(10, -280, 390, 280, 100, 75, 110, kRed)
           .Add(10, -280, 390, 280, 99.95f, 75, 110, kGreen),
       {{kRed, 0}, {kGreen, 381 * 561}}},
  };
  for (const WorkersCase& c : cases) {
    const ModelStore store = c.model.Build();
    ViewState view =
        testing::TestView(static_cast<float>(c.width) / 2.0f, static_cast<float>(c.height) / 2.0f);
    view.DepthSort = 0;
    view.BackFace = 0;
    view.Gradient = 1;
    view.NoLine = 1;
    // Painter's order, the model's own here, shows the same: the later sheet over the other.
    for (const std::int32_t depthTest : {1, 0}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", depth test " << depthTest);
      view.DepthTest = depthTest;
      ExpectOnEveryWorkerCount(c, store, view);
    }
  }
}

}  // namespace
}  // namespace veltra
