// Frames of models made of facets with three points of their own, as STL gives them (every
// position recurs under up to six points), against the plain pipeline: the model arrays bit
// for bit and the picture after every frame, while a point moves off its position between
// frames or onto another's, the model is fitted again or replaced by another of the same
// size; positions that compare equal but differ in their bits (signed zeros) and coordinates
// that are not numbers with two payloads; the frame's work cut for 1, 2, 3 and 7 workers.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "facet_models.h"
#include "frame_comparison.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"
#include "support/forced_workers.h"
#include "pipeline_fixtures.h"
#include "reference_pipeline.h"

namespace veltra {
namespace {

using testing::BuildFacets;
using testing::FacetModel;
using testing::Odd;
using testing::SameBits;
using testing::SamePixels;
using testing::Tri;
using testing::Xyz;

struct FacetMode {
  std::int32_t display, sort, cull, projection;
};

ViewState FacetView(const FacetMode& m) {
  ViewState view = testing::TestView(200, 150);
  view.DisplayType = m.display;
  view.DepthSort = m.sort;
  view.BackFace = m.cull;
  view.Projection = m.projection;
  view.POV = 300;
  view.RotateX = view.RotateY = view.RotateZ = 1;
  return view;
}

// The same change to both models between frames.
struct Change {
  const char* name;
  void (*apply)(ModelStore&, const FacetModel&);
};
const Change kChanges[] = {
    {"none", [](ModelStore&, const FacetModel&) {}},
    {"one point moves off its position", [](ModelStore& s, const FacetModel&) { s.Points[8].x += 1.0f; }},
    {"fitted again", [](ModelStore& s, const FacetModel&) { ScaleToFit(s, 300, 200); }},
    {"another model of the same size",
     [](ModelStore& s, const FacetModel& c) { BuildFacets(s, c, 0.7f); }},
    {"one point onto another's position",
     [](ModelStore& s, const FacetModel&) { s.Points[4] = s.Points[9]; }},
};

// A turning frame, a drag about both axes, a frame without a turn, the change, a turning frame
// and a drawing alone, each against the plain pipeline.
void ExpectFramesMatch(const FacetModel& c, const FacetMode& m, const Change& change) {
  SCOPED_TRACE(::testing::Message() << c.name << ", display " << m.display << " sort " << m.sort
                                    << " cull " << m.cull << " projection " << m.projection
                                    << ", change: " << change.name);
  const ViewState view = FacetView(m);
  ModelStore plain;
  BuildFacets(plain, c, 0);
  ModelStore fast = plain;
  RasterSurface ps(400, 300), fs(400, 300);
  FrameMemory memory;
  auto expectSame = [&](const char* frame) {
    SCOPED_TRACE(frame);
    ASSERT_TRUE(SameBits(fast.Points.Settled(), plain.Points.Settled()));
    ASSERT_TRUE(SameBits(fast.DrawPoints, plain.DrawPoints));
    ASSERT_TRUE(SameBits(fast.Triangles, plain.Triangles));
    ASSERT_TRUE(SamePixels(fs, ps));
  };
  RunPipeline(fast, view, fs, 0.3f, memory);
  testing::ReferencePipeline(plain, view, ps, 0.3f);
  expectSame("turning");
  RunDragPipeline(fast, view, fs, 0.05f, -0.11f, memory);
  RotateAroundX(plain, 0.05f);
  testing::ReferenceShortPipeline(plain, view, ps);
  RotateAroundY(plain, -0.11f);
  testing::ReferenceShortPipeline(plain, view, ps);
  expectSame("drag");
  RunShortPipeline(fast, view, fs, memory);
  testing::ReferenceShortPipeline(plain, view, ps);
  expectSame("short");
  change.apply(fast, c);
  change.apply(plain, c);
  for (int k = 0; k < 2; ++k) {
    RunPipeline(fast, view, fs, -0.02f, memory);
    testing::ReferencePipeline(plain, view, ps, -0.02f);
    expectSame("turning after the change");
  }
  DrawModel(fast, view, fs, memory);
  testing::ReferenceDraw(plain, view, ps);
  expectSame("drawing alone");
}

const FacetModel kFacetModels[] = {
    {"facets", 40, Odd::kNone},
    {"facets, signed zeros", 40, Odd::kSignedZeros},
    {"facets, not numbers", 40, Odd::kNotNumbers},
};
const FacetMode kFacetModes[] = {{3, 1, 1, 0}, {3, 1, 0, 1}, {3, 0, 1, 0}, {2, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 1}};

class FacetFrame : public ::testing::TestWithParam<FacetModel> {};

TEST_P(FacetFrame, MatchesThePlainFrameThroughChanges) {
  for (const FacetMode& m : kFacetModes)
    for (const Change& change : kChanges) {
      ExpectFramesMatch(GetParam(), m, change);
      if (::testing::Test::HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(FacetModels, FacetFrame, ::testing::ValuesIn(kFacetModels),
                         [](const auto& row) {
                           std::string name;
                           for (const char* q = row.param.name; *q != 0; ++q)
                             if (std::isalnum(static_cast<unsigned char>(*q))) name += *q;
                           return name;
                         });

// Models large enough for the passes over the points and the triangles to be cut in pieces.
TEST(FacetFrame, MatchesThePlainFrameWithTheWorkSplit) {
  const FacetModel large[] = {{"large facets, signed zeros", 150, Odd::kSignedZeros},
                              {"large facets, not numbers", 150, Odd::kNotNumbers}};
  for (const FacetModel& c : large)
    for (std::size_t workers : testing::kWorkerCounts) {
      SCOPED_TRACE(::testing::Message() << workers << " workers");
      const testing::ForcedWorkers forced(workers);
      ExpectFramesMatch(c, {3, 1, 1, 0}, kChanges[1]);
      if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace veltra
