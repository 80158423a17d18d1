// Frames that follow one another with nothing reading the point records in between: the frame
// keeps the working coordinates ahead of the records and the records follow when read. Against
// the plain pipeline, which writes every record every frame: the pictures after every frame,
// the records when something reads them (a copy of the store, a change to a point, a fit,
// another model, a reset, the drawing alone, several threads at once), one frame memory
// serving two models in turn, and the frame's work cut for 1, 2, 3 and 7 workers.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "facet_models.h"
#include "frame_comparison.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"
#include "pipeline_fixtures.h"
#include "reference_pipeline.h"
#include "support/forced_workers.h"

namespace veltra {
namespace {

using testing::BuildFacets;
using testing::FacetModel;
using testing::Odd;
using testing::SameBits;
using testing::SamePixels;

ViewState KeptView(std::int32_t display, std::int32_t sort, std::int32_t cull, std::int32_t projection) {
  ViewState view = testing::TestView(200, 150);
  view.DisplayType = display;
  view.DepthSort = sort;
  view.BackFace = cull;
  view.Projection = projection;
  view.POV = 300;
  view.RotateX = view.RotateY = view.RotateZ = 1;
  return view;
}

// A model and its plain twin, turned frame by frame side by side.
struct Twins {
  ModelStore fast, plain;
  RasterSurface fs{400, 300}, ps{400, 300};

  void Turn(const ViewState& view, float angle, FrameMemory& memory) {
    RunPipeline(fast, view, fs, angle, memory);
    testing::ReferencePipeline(plain, view, ps, angle);
  }
  void Drag(const ViewState& view, float x, float y, FrameMemory& memory) {
    RunDragPipeline(fast, view, fs, x, y, memory);
    RotateAroundX(plain, x);
    testing::ReferenceShortPipeline(plain, view, ps);
    RotateAroundY(plain, y);
    testing::ReferenceShortPipeline(plain, view, ps);
  }
  void Short(const ViewState& view, FrameMemory& memory) {
    RunShortPipeline(fast, view, fs, memory);
    testing::ReferenceShortPipeline(plain, view, ps);
  }
  void DrawAlone(const ViewState& view, FrameMemory& memory) {
    DrawModel(fast, view, fs, memory);
    testing::ReferenceDraw(plain, view, ps);
  }
  // What a frame shows without reading the point records.
  ::testing::AssertionResult SameFrame() const {
    if (!SameBits(fast.Triangles, plain.Triangles)) return ::testing::AssertionFailure() << "triangles differ";
    if (!SameBits(fast.DrawPoints, plain.DrawPoints)) return ::testing::AssertionFailure() << "drawn points differ";
    if (!SamePixels(fs, ps)) return ::testing::AssertionFailure() << "pictures differ";
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult SameRecords() const {
    if (!SameBits(fast.Points.Settled(), plain.Points.Settled())) return ::testing::AssertionFailure() << "point records differ";
    return SameFrame();
  }
};

// The same change to both models between frames; each reads or writes the records.
struct Change {
  const char* name;
  void (*apply)(ModelStore&, const FacetModel&);
};
const Change kChanges[] = {
    {"none", [](ModelStore&, const FacetModel&) {}},
    {"one point moves off its position", [](ModelStore& s, const FacetModel&) { s.Points[8].x += 1.0f; }},
    {"one point off its position in z alone", [](ModelStore& s, const FacetModel&) { s.Points[8].z += 1.0f; }},
    {"one point onto another's position", [](ModelStore& s, const FacetModel&) { s.Points[4] = s.Points[9]; }},
    {"a point at -0, -0, -0, one at +0, +0, +0",
     [](ModelStore& s, const FacetModel&) {
       s.Points[20].x = s.Points[20].y = s.Points[20].z = -0.0f;
       s.Points[21].x = s.Points[21].y = s.Points[21].z = 0.0f;
     }},
    {"a point's z not a number", [](ModelStore& s, const FacetModel&) { s.Points[11].z = testing::kNaNB; }},
    {"a point's x at -0, another's at +0",
     [](ModelStore& s, const FacetModel&) { s.Points[13].x = -0.0f, s.Points[14].x = 0.0f; }},
    {"fitted again", [](ModelStore& s, const FacetModel&) { ScaleToFit(s, 300, 200); }},
    {"reset", [](ModelStore& s, const FacetModel&) { ResetModel(s); }},
    {"another model of the same size", [](ModelStore& s, const FacetModel& c) { BuildFacets(s, c, 0.7f); }},
};

struct KeptMode {
  std::int32_t display, sort, cull, projection;
};
const KeptMode kModes[] = {{3, 1, 1, 0}, {3, 1, 0, 1}, {3, 0, 1, 1}, {2, 1, 0, 0}, {1, 1, 0, 1}};

// Turning frames, a drag and a frame without a turn with the records unread (or read by a
// copy of the store halfway, when peek), the change, more turning frames, the drawing alone.
void ExpectKeptFramesMatch(const FacetModel& c, const KeptMode& m, const Change& change, bool peek) {
  SCOPED_TRACE(::testing::Message() << c.name << ", display " << m.display << " sort " << m.sort
                                    << " cull " << m.cull << " projection " << m.projection
                                    << ", change: " << change.name << (peek ? ", read halfway" : ""));
  const ViewState view = KeptView(m.display, m.sort, m.cull, m.projection);
  Twins t;
  BuildFacets(t.plain, c, 0);
  t.fast = t.plain;
  FrameMemory memory;
  t.Turn(view, 0.3f, memory);
  ASSERT_TRUE(t.SameFrame()) << "first turn";
  t.Turn(view, -0.2f, memory);
  ASSERT_TRUE(t.SameFrame()) << "second turn";
  if (peek) {
    const ModelStore seen = t.fast;
    ASSERT_TRUE(SameBits(seen.Points.Settled(), t.plain.Points.Settled())) << "copy halfway";
  }
  t.Drag(view, 0.05f, -0.11f, memory);
  ASSERT_TRUE(t.SameFrame()) << "drag";
  t.Short(view, memory);
  ASSERT_TRUE(t.SameFrame()) << "short";
  change.apply(t.fast, c);
  change.apply(t.plain, c);
  ASSERT_TRUE(t.SameRecords()) << "the change";
  for (float angle : {-0.02f, 0.04f, 0.5f}) {
    t.Turn(view, angle, memory);
    ASSERT_TRUE(t.SameFrame()) << "turning after the change";
  }
  t.DrawAlone(view, memory);
  ASSERT_TRUE(t.SameRecords()) << "drawing alone";
}

const FacetModel kModels[] = {
    {"facets", 24, Odd::kNone},
    {"facets, signed zeros", 24, Odd::kSignedZeros},
    {"facets, not numbers", 24, Odd::kNotNumbers},
};

class KeptCoordinates : public ::testing::TestWithParam<FacetModel> {};

TEST_P(KeptCoordinates, RecordsReadAfterFramesAreThePlainFramesRecords) {
  for (const KeptMode& m : kModes)
    for (const Change& change : kChanges)
      for (bool peek : {false, true}) {
        ExpectKeptFramesMatch(GetParam(), m, change, peek);
        if (::testing::Test::HasFatalFailure()) return;
      }
}

INSTANTIATE_TEST_SUITE_P(FacetModels, KeptCoordinates, ::testing::ValuesIn(kModels),
                         [](const auto& row) { return testing::CaseNameOf(row.param.name); });

// A frame memory serving two models in turn: neither model's frames, nor a drawing of the
// other alone, may reach the coordinates the first keeps.
TEST(KeptCoordinates, OneFrameMemoryServesTwoModels) {
  const ViewState view = KeptView(3, 1, 1, 1);
  Twins a, b;
  BuildFacets(a.plain, {"a", 12, Odd::kNone}, 0);
  BuildFacets(b.plain, {"b", 16, Odd::kSignedZeros}, 0.4f);
  a.fast = a.plain;
  b.fast = b.plain;
  FrameMemory memory;
  a.Turn(view, 0.3f, memory);
  b.Turn(view, 0.2f, memory);
  a.DrawAlone(view, memory);
  b.Turn(view, -0.1f, memory);
  a.Turn(view, 0.1f, memory);
  b.DrawAlone(view, memory);
  a.Turn(view, 0.1f, memory);
  EXPECT_TRUE(a.SameRecords());
  EXPECT_TRUE(b.SameRecords());
}

// Readers on several threads at once after frames that left the records behind (the bands
// of a picture may each ask for them): every one sees the plain frame's records.
TEST(KeptCoordinates, ReadersOnSeveralThreadsSeeThePlainRecords) {
  const ViewState view = KeptView(3, 1, 1, 0);
  Twins t;
  BuildFacets(t.plain, {"facets", 40, Odd::kNotNumbers}, 0);
  t.fast = t.plain;
  FrameMemory memory;
  for (int round = 0; round < 3; ++round) {
    t.Turn(view, 0.3f, memory);
    t.Turn(view, 0.1f, memory);
    const ModelStore& shared = t.fast;
    std::vector<std::vector<ModelPoint>> seen(7);
    std::vector<std::thread> readers;
    for (std::vector<ModelPoint>& copy : seen)
      readers.emplace_back([&shared, &copy] { copy = shared.Points.Settled(); });
    for (std::thread& r : readers) r.join();
    for (const std::vector<ModelPoint>& copy : seen) ASSERT_TRUE(SameBits(copy, t.plain.Points.Settled()));
  }
}

// A model large enough for the passes to be cut in pieces, under every worker count.
TEST(KeptCoordinates, RecordsMatchWithTheWorkSplit) {
  for (std::size_t workers : testing::kWorkerCounts) {
    SCOPED_TRACE(::testing::Message() << workers << " workers");
    const testing::ForcedWorkers forced(workers);
    for (bool peek : {false, true}) {
      ExpectKeptFramesMatch({"large facets, not numbers", 150, Odd::kNotNumbers}, {3, 1, 1, 0},
                            kChanges[3], peek);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace veltra
