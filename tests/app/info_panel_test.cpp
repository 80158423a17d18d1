// The information panel's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/core/info_panel.h"
#include "app_fixture.h"
#include "sources/builtin_models.h"
#include "sources/model_files.h"

namespace veltra::testing {
namespace {

// Compares the text that the app hands to the fixture's shell for the information panel: summary
// lines in shell.infoFixed and a shared listing of the model in shell.infoListing. Start() brings
// the app up first; a test then changes the state or sends commands and reads the shell's fields
// or TakeLog(), which returns the calls recorded so far and empties the log. LaterPartsTest covers
// the staged build, where Pending marks what is still owed until FrameShown() is called. The table
// tests change the state directly and have the summary lines made again.
TEST_F(AppTest, PanelForTheCubeWithDefaults) {
  Start();
  // The whole text is compared, spaces included: a value that is not negative has a blank where a
  // minus would stand, hence two spaces before 8, and .02 has no leading zero.
  EXPECT_EQ(shell.infoFixed,
            "Model: Cube\r\n"
            "\r\n"
            "Points:  8\r\n"
            "Triangles:  12\r\n"
            "\r\n"
            "Display Mode: Surfaces\r\n"
            "\r\n"
            "Backface Cullt: On\r\n"
            "Depth Sort: On\r\n"
            "Projection: Off\r\n"
            "\r\n"
            "Gradient: Off\r\n"
            "Markers: Off\r\n"
            "\r\n"
            "Speed:  40\r\n"
            "Angle:  .02\r\n"
            "Point Size:  2\r\n"
            "\r\n");
  ASSERT_NE(shell.infoListing, nullptr);
  EXPECT_EQ(*shell.infoListing, State().Model.ModelListing());
  EXPECT_EQ(shell.infoListing->rfind("Points:\r\n", 0), 0u);
}

// A TOV of the cube's corners and faces: colours that differ from point to point and from
// triangle to triangle, and triangles that the depth sort reorders.
std::string CubeTov() {
  ModelStore cube;
  CreateCube(cube);
  std::string text = "zq3DModel\r\n8 12\r\n";
  // Points and triangles count from 1 in the store, so slot 0 is skipped here and in the loops
  // below.
  for (std::size_t i = 1; i <= 8; ++i) {
    const ModelPoint& p = cube.Points[i];
    // The casts drop any fraction, so the file carries whole coordinates only.
    text += std::to_string(i) + " " + std::to_string(static_cast<int>(p.x)) + " " +
            std::to_string(static_cast<int>(p.y)) + " " + std::to_string(static_cast<int>(p.z)) + "\r\n";
  }
  for (std::size_t j = 1; j <= 12; ++j) {
    const ModelTriangle& t = cube.Triangles[j];
    text += std::to_string(j) + " " + std::to_string(t.vertex1) + " " + std::to_string(t.vertex2) + " " +
            std::to_string(t.vertex3) + "\r\n";
  }
  return text;
}

// Where the window says when a frame is on the screen, a build shows its model first: the
// panel has the summary lines at once and the listing once the first frame is shown, the
// colours come with it, and both are what a build that made them at once gives.
class LaterPartsTest : public AppTest {
 public:
  // The options land at the end of the [All] section, so each must be a full line ending in \r\n.
  void StartWithTheCubeFile(const std::string& options = {}) {
    folder.Write("cube.tov", CubeTov());
    folder.Write("veltra.ini", "[All]\r\nModelType=4\r\nCurrentFileName=" + folder.File("cube.tov") +
                                   "\r\nPowerOn=0\r\n" + options);
    // Must be set before Start(), which builds the first model: it is this flag that makes that
    // build leave its listing and colours for later.
    shell.reportsShownFrames = true;
    Start();
    // The reference copy is read straight from the same file, outside the app, so nothing in it
    // waits for a frame.
    LoadModelFile(atOnce, folder.File("cube.tov"));
  }
  void ExpectColoursOfABuildAtOnce() {
    const ModelStore& model = State().Model;
    // Guards the indexing of atOnce below. A failed ASSERT leaves this helper only; the calling
    // test goes on.
    ASSERT_EQ(model.Points.size(), atOnce.Points.size());
    for (std::size_t i = 1; i < model.Points.size(); ++i)
      EXPECT_EQ(model.Points[i].gradientColor, atOnce.Points[i].gradientColor) << "point " << i;
    // The depth sort has moved the triangles; each keeps the colour of its own centre.
    for (std::size_t j = 1; j < model.Triangles.size(); ++j) {
      const ModelTriangle& t = model.Triangles[j];
      // Triangles are matched by their three corners in the same order, because their index says
      // nothing after the sort. The search starts past slot 0.
      const auto same = std::find_if(atOnce.Triangles.begin() + 1, atOnce.Triangles.end(), [&](const ModelTriangle& a) {
        return a.vertex1 == t.vertex1 && a.vertex2 == t.vertex2 && a.vertex3 == t.vertex3;
      });
      ASSERT_NE(same, atOnce.Triangles.end());
      EXPECT_EQ(t.gradientColor, same->gradientColor) << "triangle " << j;
      EXPECT_EQ(t.centerZ, same->centerZ) << "triangle " << j;
    }
  }
  ModelStore atOnce;
};

TEST_F(LaterPartsTest, TheListingFollowsOnceTheFirstFrameIsShown) {
  StartWithTheCubeFile();
  EXPECT_TRUE(State().Model.Pending.listing);
  EXPECT_TRUE(State().Model.Pending.colours);
  EXPECT_EQ(shell.infoListing, nullptr);
  EXPECT_EQ(shell.infoFixed, InfoPanelText(State()));
  EXPECT_EQ(shell.infoFixed.rfind("Model: <file>\r\ncube.tov\r\n\r\nPoints:  8\r\n", 0), 0u);

  app->FrameShown();
  // One call and no "Show": the late parts renew the panel without drawing another frame.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"InfoText"}));
  ASSERT_NE(shell.infoListing, nullptr);
  // Compares pointers: the shell holds the store's own text.
  EXPECT_EQ(shell.infoListing, State().Model.Listing);
  EXPECT_EQ(*shell.infoListing, atOnce.ModelListing());
  EXPECT_EQ(shell.infoFixed, InfoPanelText(State()));
  ExpectColoursOfABuildAtOnce();

  app->FrameShown();  // nothing left: the panel stays as it is
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(LaterPartsTest, ColoursShownBeforeTheFrameIsOnTheScreenAreMadeFirst) {
  StartWithTheCubeFile();
  app->Command(215);  // Gradient on
  EXPECT_FALSE(State().Model.Pending.colours);
  // Turning the gradient on brings forward the colours alone; the listing still waits for
  // FrameShown().
  EXPECT_TRUE(State().Model.Pending.listing);
  ExpectColoursOfABuildAtOnce();
  app->FrameShown();
  EXPECT_EQ(*shell.infoListing, atOnce.ModelListing());
}

TEST_F(LaterPartsTest, WithGradientOnABuildMakesItsColoursAtOnce) {
  StartWithTheCubeFile("Gradient=1\r\n");
  EXPECT_FALSE(State().Model.Pending.colours);
  EXPECT_TRUE(State().Model.Pending.listing);
  ExpectColoursOfABuildAtOnce();
}

struct LineCase {
  const char* name;
  std::function<void(ProgramState&)> arrange;
  std::vector<std::string> firstLines;  // the panel begins with these
};

// GoogleTest finds this by the argument's namespace and prints the row's name in messages instead
// of the object's bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Cuts the text at each \r\n. Two in a row give an empty string, so "a\r\n\r\nb\r\n" becomes "a",
// "", "b"; an end without \r\n is dropped.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
    lines.push_back(text.substr(from, end - from));
  }
  return lines;
}

// Each row starts from the default cube, so rows that change only the view still show 8 points. No
// file is opened for the file rows. An empty store is shown as -1, with the minus in the place of
// the blank.
const LineCase kLines[] = {
    {"Sphere", [](ProgramState& s) { s.View.ModelType = 2; CreateSphere(s.Model); },
     {"Model: Sphere", "", "Points:  402", "Triangles:  800"}},
    {"EquationShowsItsExpression", [](ProgramState& s) { s.View.ModelType = 3; },
     {"Model: <equation>", "sin(sqr(x*x+y*y))", ""}},
    {"EquationIndexOutOfRangeReadsTheFirst",
     [](ProgramState& s) {
       s.View.ModelType = 3;
       // The expected lines are those of the row above: an index without an expression falls back
       // to the first.
       s.View.CurrentEquationIndex = 5;
     },
     {"Model: <equation>", "sin(sqr(x*x+y*y))", ""}},
    {"FileShowsItsNameOnly",
     [](ProgramState& s) {
       s.View.ModelType = 4;
       // The dot in the folder and the capitals must not matter: what follows the last slash is
       // shown as it stands.
       s.View.CurrentFileName = "/home/user/models.v2/Part.STLA";
     },
     {"Model: <file>", "Part.STLA", ""}},
    {"FileTellsHowItsPolygonsWereSplit",
     [](ProgramState& s) {
       s.View.ModelType = 4;
       s.View.CurrentFileName = "/models/bunny.ply";
       s.Model.SourceNote = "12,000 quads split into 24,000 triangles";
     },
     {"Model: <file>", "bunny.ply", "12,000 quads split into 24,000 triangles", "", "Points:  8"}},
    {"FileWithoutFolder",
     [](ProgramState& s) {
       s.View.ModelType = 4;
       s.View.CurrentFileName = "cube.tov";
     },
     {"Model: <file>", "cube.tov", ""}},
    {"OverlongPathShowsNoName",
     [](ProgramState& s) {
       s.View.ModelType = 4;
       // 1 + 256 + 6 = 263 characters, beyond the 260 up to which FileNamePart still gives a name,
       // so the name's line is empty.
       s.View.CurrentFileName = "/" + std::string(256, 'd') + "/a.tov";
     },
     {"Model: <file>", "", ""}},
    {"UnknownModelType", [](ProgramState& s) { s.View.ModelType = 7; },
     {"Model: ", "", "Points:  8"}},
    {"NoModelYet", [](ProgramState& s) { s.Model = ModelStore{}; },
     {"Model: Cube", "", "Points: -1", "Triangles: -1"}},
};

class PanelLines : public AppTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(PanelLines, DescribeTheModel) {
  Start();
  // Comes after Start(), whose own build would replace what the row arranges.
  GetParam().arrange(State());
  DisplayInfo(State(), shell);
  const std::vector<std::string> lines = Lines(shell.infoFixed);
  const std::vector<std::string>& expected = GetParam().firstLines;
  // Without this, the range taken below could run past the end of a shorter panel.
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())),
            expected);
}
INSTANTIATE_TEST_SUITE_P(Models, PanelLines, ::testing::ValuesIn(kLines),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AppTest, PanelOptionLines) {
  struct Row {
    std::function<void(ViewState&)> change;
    std::string line;
  };
  // Any flag other than 0 reads as On, as 2 and -1 show, while a display type without a name
  // leaves its line blank after the colon.
  const Row rows[] = {
      {[](ViewState& v) { v.Angle = 0.1f; }, "Angle:  .1"},
      {[](ViewState& v) { v.Angle = 0.05f; }, "Angle:  .05"},
      {[](ViewState& v) { v.Angle = -0.05f; }, "Angle: -.05"},
      {[](ViewState& v) { v.Speed = 250; }, "Speed:  250"},
      {[](ViewState& v) { v.PointSize = -3; }, "Point Size: -3"},
      {[](ViewState& v) { v.DisplayType = 1; }, "Display Mode: Point"},
      {[](ViewState& v) { v.DisplayType = 2; }, "Display Mode: Line"},
      {[](ViewState& v) { v.DisplayType = 0; }, "Display Mode: "},
      {[](ViewState& v) { v.BackFace = 0; }, "Backface Cullt: Off"},
      {[](ViewState& v) { v.DepthSort = 0; }, "Depth Sort: Off"},
      {[](ViewState& v) { v.Projection = 2; }, "Projection: On"},
      {[](ViewState& v) { v.Gradient = -1; }, "Gradient: On"},
      {[](ViewState& v) { v.Markers = 1; }, "Markers: On"},
  };
  Start();
  for (const Row& row : rows) {
    // A fresh state for each row keeps one row's change out of the next.
    ProgramState state;
    state.View = View();
    state.Model = State().Model;
    state.Equations = State().Equations;
    row.change(state.View);
    const std::vector<std::string> lines = Lines(InfoPanelText(state));
    // Whole lines are compared, so "Angle:  .1" would not be satisfied by "Angle:  .15".
    EXPECT_NE(std::find(lines.begin(), lines.end(), row.line), lines.end()) << row.line;
  }
}

TEST_F(AppTest, PanelIsLeftAloneWhileHidden) {
  Start();
  app->Command(230);
  // Drops the calls of command 230, so that the log below holds those of 208 alone: the frame is
  // shown, but no "InfoText" follows.
  TakeLog();
  app->Command(208);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Show", "Show"}));
}

TEST_F(AppTest, ListingIsSharedUntilTheModelChanges) {
  Start();
  // Holding this pointer keeps the first text alive, so a new listing cannot reuse its address and
  // pass for the old one.
  const std::shared_ptr<const std::string> first = shell.infoListing;
  app->Command(235);
  EXPECT_EQ(first, State().Model.Listing);  // the store's own text, not a copy
  EXPECT_EQ(shell.infoListing, first);  // a move keeps the listing
  app->Command(301);
  EXPECT_NE(shell.infoListing, first);
  EXPECT_EQ(*shell.infoListing, State().Model.ModelListing());
}

TEST(FileNamePart, TakesWhatFollowsTheLastSlash) {
  // Only the forward slash separates, a path ending in one has no name, and the length limit lies
  // between 260 and 261 characters.
  const std::pair<std::string, std::string> rows[] = {
      {"/a/b/c.tov", "c.tov"},
      {"c.tov", "c.tov"},
      {"/a/b/", ""},
      {"", ""},
      {"C:\\models\\c.tov", "C:\\models\\c.tov"},
      {std::string(260, 'x'), std::string(260, 'x')},
      {std::string(261, 'x'), ""},
  };
  for (const auto& [path, name] : rows) EXPECT_EQ(FileNamePart(path), name) << path;
}

}  // namespace
}  // namespace veltra::testing
