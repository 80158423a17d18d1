// veltra --stages: the animation's frames timed without a window, with the counts the stage
// read-out shows for the same frames.
#include "app/application/stage_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application/render_frames.h"
#include "headless_run.h"
#include "model/view_state.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"
#include "settings/settings_map.h"
#include "sources/load_outcome.h"
#include "sources/model_files.h"
#include "sources/builtin_models.h"
#include "support/forced_workers.h"
#include "support/temp_folder.h"

namespace veltra {
namespace {

using testing::RunLine;
using testing::RunResult;
using testing::TempFolder;

// Two triangles piercing each other: painter's order shows one of them whole, whatever the sort.
constexpr const char* kPiercingTov =
    "zq3DModel\r\n6 2\r\n1 -60 -40 -30\r\n2 60 -40 30\r\n3 0 50 0\r\n4 -60 40 35\r\n"
    "5 60 40 -25\r\n6 0 -50 5\r\n1 1 2 3\r\n2 4 5 6\r\n";

// Checks the pass names and counts of a MeasureStages table against frames drawn directly through
// the pipeline, then the printed text and the command line. ReferenceFrames draws on its own
// copies of model and view and fills a Reference with three snapshots of one FrameMemory's stats;
// the parameterised test compares the table with them. Both sides need the same size, frame count
// and starting view, or their counts cannot agree. Times vary from run to run, so that test checks
// just that no median exceeds the slowest.
struct Reference {
  FrameStats last;     // the read-out's frame after the frames
  FrameStats counted;  // the same position with Overdraw, then with Painter's errors
  FrameStats marked;
};

// What the window's pipeline notes with the read-out on, drawing the same frames: the fitted
// model turned by one Angle step after another, then the overdraw and the errors of the last.
Reference ReferenceFrames(ModelStore store, ViewState view, int frames) {
  // Half of 160 x 120, the size of the surface below and of the --size argument in the test; these
  // must change together.
  view.GraphicCentreX = 80;
  view.GraphicCentreY = 60;
  view.StageReadout = 1;
  ScaleToFit(store, 160, 120);
  RasterSurface surface(160, 120);
  FrameMemory memory;
  Reference ref;
  // One memory serves all the frames, so its stats are then those of the last one. They are copied
  // out before the next run notes into them again.
  for (int k = 0; k < frames; ++k) RunPipeline(store, view, surface, view.Angle, memory);
  ref.last = memory.stats;
  view.StageReadout = 0;
  view.Overdraw = 1;
  // No angle is passed, so the model stays as the last full run left it. The two counting modes
  // are switched on one at a time, each for its own run.
  RunShortPipeline(store, view, surface, memory);
  ref.counted = memory.stats;
  view.Overdraw = 0;
  view.PainterErrors = 1;
  RunShortPipeline(store, view, surface, memory);
  ref.marked = memory.stats;
  return ref;
}

struct StageCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> settings;
  bool piercing;  // the piercing pair instead of the cube
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

class StageCounts : public ::testing::TestWithParam<StageCase> {};

// The table names the read-out's passes in its order, and its counts are the read-out's for the
// last frame, on any number of workers.
TEST_P(StageCounts, AreTheReadoutsForTheSameFrames) {
  const StageCase& c = GetParam();
  for (const std::size_t workers : testing::kWorkerCounts) {
    SCOPED_TRACE(::testing::Message() << workers << " workers");
    // Lives for one pass of the loop, so the reference and the table are both made with this
    // number of workers.
    const testing::ForcedWorkers forced(workers);
    ProgramState state;
    state.View = StartViewState();
    IniFile ini;
    for (const auto& [key, value] : c.settings) ini.Set("All", key, value);
    ReadViewSettings(ini, state.View);
    if (c.piercing) {
      TempFolder folder;
      ASSERT_EQ(LoadModelFile(state.Model, folder.Write("p.tov", kPiercingTov)).result,
                LoadResult::ReadWhole);
    } else {
      CreateCube(state.Model);
    }
    // Made before MeasureStages and from copies, so both start from the same unturned model.
    const Reference ref = ReferenceFrames(state.Model, state.View, 3);
    CommandLine line = ParseCommandLine({"--stages", "--frames", "3", "--size", "160x120"});
    const StageTable table = MeasureStages(line, state);
    EXPECT_EQ(table.frames, 3);
    EXPECT_EQ(table.workers, workers);
    std::vector<std::string> names;
    // A pass that did not run in the last frame gets no row in the table. Comparing the whole
    // lists below checks the order as well as the names.
    for (std::size_t s = 0; s < kFrameStages; ++s)
      if (ref.last.ran[s]) names.push_back(ref.last.names[s]);
    std::vector<std::string> shown;
    for (const StageTimes& s : table.stages) {
      shown.push_back(s.name);
      EXPECT_LE(s.median, s.slowest) << s.name;
    }
    EXPECT_EQ(shown, names);
    // Back faces are culled just with DisplayType 3 and BackFace 1. Otherwise the table holds -1,
    // which tells "not culling" from "culled none".
    const bool culls = state.View.DisplayType == 3 && state.View.BackFace == 1;
    EXPECT_EQ(table.culled, culls ? ref.last.culled : -1);
    EXPECT_EQ(table.drawn, ref.last.drawn);
    EXPECT_EQ(table.paints, ref.counted.overdrawPaints);
    EXPECT_EQ(table.covered, ref.counted.overdrawCovered);
    EXPECT_EQ(table.most, ref.counted.overdrawMost);
    EXPECT_EQ(table.errorPixels, ref.marked.errorPixels);
    EXPECT_EQ(table.pixels, 160 * 120);
    // Equal counts could both be 0; the piercing pair proves that errors are really found.
    if (c.piercing) {
      EXPECT_GT(table.errorPixels, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StageCounts,
    ::testing::Values(StageCase{"cube", {}, false},
                      StageCase{"cube_unculled", {{"BackFace", "0"}}, false},
                      StageCase{"cube_points", {{"DisplayType", "1"}}, false},
                      StageCase{"cube_lines_depth_tested", {{"DisplayType", "2"}, {"DepthTest", "1"}},
                                false},
                      StageCase{"piercing_pair", {{"BackFace", "0"}}, true}),
    [](const ::testing::TestParamInfo<StageCase>& row) { return std::string(row.param.name); });

TEST(StageTable, PrintsOneLinePerPassAndTheCounts) {
  StageTable t;
  t.frames = 50;
  t.width = 800;
  t.height = 600;
  t.workers = 2;
  t.points = 3048;
  t.triangles = 1016;
  t.stages = {{"rotate+project", 0.1234, 0.5}, {"depth+cull", 0.05, 0.0625},
              {"sort", 1.5, 12.25}, {"draw", 2, 3}};
  t.culled = 508;
  t.drawn = 1508;
  t.paints = 342;
  t.covered = 100;
  t.most = 57;
  t.errorPixels = 1234;
  t.pixels = 152345;
  // Worked from the values above: 342 / 100 gives 3.42 paints, and 1,234 of t.pixels, 152,345,
  // gives 0.81 %, not a share of 800 x 600. The tie 0.0625 prints as 0.062.
  EXPECT_EQ(StageTableText(t),
            "50 frames of 3,048 points and 1,016 triangles at 800x600 on 2 cores\n"
            "stage            median ms  slowest ms\n"
            "rotate+project       0.123       0.500\n"
            "depth+cull           0.050       0.062  508 culled\n"
            "sort                 1.500      12.250\n"
            "draw                 2.000       3.000  1,508 drawn\n"
            "Overdraw: 3.42 paints per covered pixel, most 57\n"
            "Painter's errors: 1,234 px (0.81 %) with the depth test\n");
}

TEST(StageTable, RunsFromTheCommandLineAndWritesNothing) {
  TempFolder folder;
  const RunResult run = RunLine(folder, {"--stages", "--frames", "2", "--size", "64x48",
                                         "--turn", "30,20,0"});
  ASSERT_EQ(run.status, 0) << run.err;
  // rfind from position 0 tests the start of the text. The text stops before the number of cores,
  // which depends on the machine.
  EXPECT_EQ(run.out.rfind("2 frames of 8 points and 12 triangles at 64x48 on ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find(" culled\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nOverdraw: "), std::string::npos) << run.out;
  EXPECT_TRUE(folder.Names().empty());
  // Without --frames the run takes 50 frames; the tiny size keeps that quick.
  const RunResult plain = RunLine(folder, {"--stages", "--size", "8x8"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out.rfind("50 frames of ", 0), 0u) << plain.out;
}

}  // namespace
}  // namespace veltra
