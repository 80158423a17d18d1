// Builds that do not finish: stopped (Escape, Cancel) or refused, the model before stays, and
// ModelType and the current entry with it; the status bar says why. And what the window does while a long build runs
// on its own thread: the layout follows, everything else is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "app_fixture.h"
#include "equations/equation_model.h"
#include "expected_calls.h"
#include "model/model_store.h"
#include "pipeline/drawing/frame_memory.h"

namespace veltra::testing {
namespace {

using Arrange = std::function<void(AppTest&)>;

struct StoppedCase {
  const char* name;
  Arrange arrange;  // before the command
  int id;
  std::int32_t modelType;  // ModelType afterwards, that of the model before
  std::int32_t points;     // the model before
  std::string message;
  std::string build;  // what the progress bar said
};

void PrintTo(const StoppedCase& c, std::ostream* os) { *os << c.name; }

Arrange Run(std::initializer_list<int> ids) {
  std::vector<int> list(ids);
  return [list](AppTest& t) {
    for (int id : list) t.app->Command(id);
  };
}

Arrange OfferModelFile() {
  return [](AppTest& t) {
    t.folder.Write("model.tov", OneTriangleTov());
    t.shell.openFileAnswer = t.folder.File("model.tov");
    t.View().CurrentFileName = t.folder.File("model.tov");
  };
}

// New (231) makes a copy of entry 0 the current entry 1 and shows its surface.
const StoppedCase kStopped[] = {
    {"OpenFile", OfferModelFile(), 220, 1, 8, "model.tov: loading cancelled", "Loading model.tov"},
    {"LastFile", OfferModelFile(), 303, 1, 8, "model.tov: loading cancelled", "Loading model.tov"},
    {"LastEquation", nullptr, 302, 1, 8, "Surface cancelled", "Building the surface"},
    {"EquationItem", Run({301}), 600, 2, 402, "Surface cancelled", "Building the surface"},
    {"NextEquation", nullptr, 221, 1, 8, "Surface cancelled", "Building the surface"},
    {"New", nullptr, 231, 1, 8, "Surface cancelled", "Building the surface"},
    {"DisplayToTheSurface", Run({301}), 210, 2, 402, "Surface cancelled", "Building the surface"},
    {"DisplayToTheFile",
     [](AppTest& t) {
       OfferModelFile()(t);
       t.app->Command(302);
     },
     210, 3, 3721, "model.tov: loading cancelled", "Loading model.tov"},
    {"UpdateOfTheSurface", Run({302}), 232, 3, 3721, "Surface cancelled", "Building the surface"},
    {"NextEquationOnASurface", Run({231}), 221, 3, 3721, "Surface cancelled", "Building the surface"},
    {"EquationItemOnASurface", Run({231}), 600, 3, 3721, "Surface cancelled", "Building the surface"},
    {"NewOnASurface", Run({231}), 231, 3, 3721, "Surface cancelled", "Building the surface"},
};

class StoppedBuild : public AppTest, public ::testing::WithParamInterface<StoppedCase> {};

TEST_P(StoppedBuild, KeepsTheModelAndItsType) {
  const StoppedCase& c = GetParam();
  Start();
  if (c.arrange) c.arrange(*this);
  const std::string file = View().CurrentFileName;
  const std::int32_t entry = View().CurrentEquationIndex;
  shell.stopBuilds = true;
  shell.builds.clear();
  app->Command(c.id);
  EXPECT_EQ(View().ModelType, c.modelType);
  EXPECT_EQ(State().Model.PointCount(), c.points);
  EXPECT_EQ(View().CurrentFileName, file);
  EXPECT_EQ(View().CurrentEquationIndex, entry);
  // The boxes show the entry kept (the editor exists beside a surface only).
  if (c.modelType == 3) {
    const EquationEntry& current = State().Equations[static_cast<std::size_t>(entry)];
    EXPECT_EQ(PadEquationText(shell.editBoxes[527]), current.Description);
  }
  EXPECT_EQ(shell.status[0], c.message);
  EXPECT_EQ(shell.builds, std::vector<std::string>{c.build});
  // The left panel follows the model kept: the editor only beside a surface.
  EXPECT_EQ(State().EquationEditorShown, c.modelType == 3);
  EXPECT_EQ(shell.busyDepth, 0);
  EXPECT_FALSE(app->Busy());
}
INSTANTIATE_TEST_SUITE_P(Commands, StoppedBuild, ::testing::ValuesIn(kStopped),
                         [](const auto& row) { return std::string(row.param.name); });

// The window closed while the start-up builds its model: that build stops, no other starts (not
// the stored model after a start file, not the cube in place of a stored file), and ModelType
// and CurrentFileName stay as the settings file has them, so the next start shows the same.
TEST_F(AppTest, ClosingDuringTheStartUpBuildKeepsTheStoredModel) {
  folder.Write("other.tov", OneTriangleTov());
  folder.Write("start.tov", OneTriangleTov());
  const struct {
    const char* name;
    std::string stored;  // the settings' model
    std::string startFile;
    std::int32_t modelType;
    std::string currentFile;
    std::vector<std::string> builds;
  } cases[] = {
      {"a start file over the sphere", "ModelType=2", folder.File("start.tov"), 2, "", {"Loading start.tov"}},
      {"a start file over a stored file", "ModelType=4\r\nCurrentFileName=" + folder.File("other.tov"),
       folder.File("start.tov"), 4, folder.File("other.tov"), {"Loading start.tov"}},
      {"the stored file", "ModelType=4\r\nCurrentFileName=" + folder.File("other.tov"), "", 4,
       folder.File("other.tov"), {"Loading other.tov"}},
  };
  for (const auto& c : cases) {
    folder.Write("veltra.ini", "[All]\r\n" + c.stored + "\r\n");
    FakeShell closing;
    Application program(closing, ProgramPaths{folder.File("veltra.ini"), folder.File("equations.txt")});
    closing.whileBuilding = [&](BuildProgress&) { program.CloseRequested(); };
    program.StartUp(c.startFile);
    EXPECT_EQ(program.State().View.ModelType, c.modelType) << c.name;
    EXPECT_EQ(program.State().View.CurrentFileName, c.currentFile) << c.name;
    EXPECT_EQ(closing.builds, c.builds) << c.name;
    EXPECT_TRUE(program.State().RecentFiles.empty()) << c.name;
    EXPECT_FALSE(program.Busy()) << c.name;
    program.Destroy();
    const std::string saved = ReadFile(folder.File("veltra.ini"));
    EXPECT_NE(saved.find("\r\nModelType= " + std::to_string(c.modelType) + "\r\n"), std::string::npos) << c.name;
    EXPECT_NE(saved.find("\r\nCurrentFileName=" + c.currentFile + "\r\n"), std::string::npos) << c.name;
  }
}

// A grid that builds nothing says why, in place of an empty picture alone.
TEST_F(AppTest, ARefusedGridSaysWhy) {
  Start();
  app->Command(302);
  shell.editBoxes[523] = "0";
  app->Command(232);
  EXPECT_EQ(View().ModelType, 3);
  EXPECT_EQ(State().Model.PointCount(), 0);
  EXPECT_EQ(shell.status[0], "No surface: XStep is 0");
  shell.editBoxes[523] = "1";
  app->Command(232);
  EXPECT_EQ(State().Model.PointCount(), 3721);
  EXPECT_EQ(shell.status[0], "");
}

// A program of its own in this test's folder, started, in a display mode.
struct StartedProgram {
  StartedProgram(const TempFolder& folder, std::int32_t display)
      : app(shell, ProgramPaths{folder.File("veltra.ini"), folder.File("equations.txt")}) {
    app.StartUp();
    app.Resize();
    app.State().View.DisplayType = display;
  }
  void Open(const std::string& file) {
    shell.openFileAnswer = file;
    app.Command(220);
  }
  FakeShell shell;
  Application app;
};

// A model that replaces a larger one keeps none of the buffers that one's frames grew: in each
// display mode the frame memory after the 3,721-point surface gave way to one triangle is what a
// program that only ever showed the triangle holds; a stopped build keeps the buffers of the
// model that stays.
TEST(ReplacedModel, ItsFrameBuffersGoWithIt) {
  TempFolder folder;
  folder.Write("model.tov", OneTriangleTov());
  for (const std::int32_t display : {1, 2, 3}) {
    SCOPED_TRACE(::testing::Message() << "display " << display);
    StartedProgram alone(folder, display);
    alone.Open(folder.File("model.tov"));
    ASSERT_EQ(alone.app.State().Model.PointCount(), 3);

    StartedProgram replaced(folder, display);
    replaced.app.Command(302);
    ASSERT_EQ(replaced.app.State().Model.PointCount(), 3721);
    const std::size_t surfaceBytes = ModelBufferBytes(replaced.app.State().Frame);
    EXPECT_GT(surfaceBytes, 3721 * sizeof(float));
    replaced.shell.stopBuilds = true;
    replaced.Open(folder.File("model.tov"));
    EXPECT_EQ(ModelBufferBytes(replaced.app.State().Frame), surfaceBytes);
    replaced.shell.stopBuilds = false;
    replaced.Open(folder.File("model.tov"));
    ASSERT_EQ(replaced.app.State().Model.PointCount(), 3);
    EXPECT_EQ(ModelBufferBytes(replaced.app.State().Frame), ModelBufferBytes(alone.app.State().Frame));
  }
}

bool Logged(const Calls& log, const std::string& call) {
  return std::find(log.begin(), log.end(), call) != log.end();
}

// A surface of 1,441,801 points built on its own thread. Meanwhile the ticks draw nothing, the
// commands, the mouse and the wheel change nothing, and a size change lays the window out with
// the model before; Escape (stop) then ends the build and the cube stays.
TEST_F(AppTest, WhileALongBuildRunsTheWindowRefusesInputAndKeepsTheModel) {
  Start();
  EquationEntry& entry = State().Equations[0];
  entry.XStep = entry.YStep = 0.05f;
  bool sawTheBuild = false;
  Calls meanwhile;
  shell.whileBuilding = [&](BuildProgress& progress) {
    while (progress.done.load() == 0) std::this_thread::yield();
    sawTheBuild = app->Busy() && shell.busyDepth == 1;
    TakeLog();
    app->Tick();
    app->Command(205);
    app->Command(230);
    app->MousePress(5, 5);
    app->Wheel(120);
    app->GraphicDoubleClick();
    EXPECT_TRUE(TakeLog().empty());
    shell.client = {700, 500};
    app->Resize();
    meanwhile = TakeLog();
    progress.stop = true;
  };
  app->Command(302);
  EXPECT_TRUE(sawTheBuild);
  EXPECT_TRUE(Logged(meanwhile, "CreateGraphicArea 195 0 495 490")) << meanwhile.size();
  EXPECT_TRUE(Logged(meanwhile, "Show"));
  EXPECT_EQ(View().DisplayType, 3);
  EXPECT_EQ(View().DataDisplay, 1);
  EXPECT_EQ(State().Dragging, 0);
  EXPECT_EQ(View().ModelType, 1);
  EXPECT_EQ(State().Model.PointCount(), 8);
  EXPECT_EQ(shell.status[0], "Surface cancelled");
  EXPECT_FALSE(app->Busy());
}

// The same build left to finish puts the surface in place, bit for bit what a build on the
// window's thread gives.
TEST_F(AppTest, ALongBuildLeftToFinishShowsItsSurface) {
  Start();
  State().Equations[0].XStep = State().Equations[0].YStep = 0.1f;
  shell.whileBuilding = [](BuildProgress&) {};
  app->Command(302);
  EXPECT_EQ(View().ModelType, 3);
  ASSERT_EQ(State().Model.PointCount(), 601 * 601);
  ModelStore direct;
  CreateEquationModel(direct, State().Equations, 0);
  EXPECT_EQ(State().Model.ModelListing(), direct.ModelListing());
  for (std::size_t i = 1; i < direct.Points.size(); ++i)
    ASSERT_EQ(State().Model.Points[i].srcZ, direct.Points[i].srcZ) << i;
  EXPECT_GT(State().Model.ListingVersion, 1u);
}

}  // namespace
}  // namespace veltra::testing
