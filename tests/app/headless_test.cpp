#include "app/application/headless.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "headless_run.h"
#include "support/png_pixels.h"
#include "support/temp_folder.h"

namespace veltra {
namespace {

using testing::PngPixels;
using testing::ReadPngPixels;
using testing::RenderArgs;
using testing::RunLine;
using testing::RunResult;
using testing::TempFolder;

// Picture colours read as 0xRRGGBB, while a stored colour has red in its low byte: the row
// "red_lines" sets LineColor=255 and expects 0xff0000.
constexpr std::uint32_t kDarkRed = 0x800000, kYellow = 0xffff00, kRed = 0xff0000, kBlack = 0;
constexpr std::uint32_t kMagenta = 0xff00ff;

constexpr const char* kTriangleTov = "zq3DModel\r\n3 1\r\n1 0 0 0\r\n2 10 0 0\r\n3 0 10 0\r\n1 1 2 3\r\n";
// Two triangles side by side, the left one facing the viewer, the right one away.
constexpr const char* kFacingPairTov =
    "zq3DModel\r\n6 2\r\n1 -20 -10 0\r\n2 -2 -10 0\r\n3 -20 10 0\r\n4 2 -10 0\r\n"
    "5 20 -10 0\r\n6 2 10 0\r\n1 1 2 3\r\n2 4 6 5\r\n";
constexpr std::uint32_t kBlueOne = 0x000080, kGreyCulled = 0x404040, kWhite = 0xffffff;
// Two triangles piercing each other: painter's order shows one of them whole, whatever the sort.
constexpr const char* kPiercingTov =
    "zq3DModel\r\n6 2\r\n1 -60 -40 -30\r\n2 60 -40 30\r\n3 0 50 0\r\n4 -60 40 35\r\n"
    "5 60 40 -25\r\n6 0 -50 5\r\n1 1 2 3\r\n2 4 5 6\r\n";


// Both limits are inclusive, so {colour, 0, 0} demands that the colour is absent.
struct ColorBound {
  std::uint32_t color;
  std::size_t least, most;
};

enum class Quadrant { TopLeft, TopRight, BottomLeft, BottomRight };

// Pixels of a colour within one quarter of the picture.
struct QuadrantBound {
  Quadrant quadrant;
  std::uint32_t color;
  std::size_t least, most;
};

// Walks one quarter of a row-by-row pixel array. In a 160x120 picture BottomRight covers x 80 to
// 159 and y 60 to 119, which is 4800 pixels. Halving rounds down, so with an odd size the right
// and bottom quarters take the extra column or row, and no pixel is missed or counted twice.
std::size_t CountIn(const PngPixels& png, Quadrant q, std::uint32_t color) {
  const bool right = q == Quadrant::TopRight || q == Quadrant::BottomRight;
  const bool bottom = q == Quadrant::BottomLeft || q == Quadrant::BottomRight;
  std::size_t n = 0;
  for (int y = bottom ? png.height / 2 : 0; y < (bottom ? png.height : png.height / 2); ++y)
    for (int x = right ? png.width / 2 : 0; x < (right ? png.width : png.width / 2); ++x)
      n += png.rgb[static_cast<std::size_t>(y * png.width + x)] == color;
  return n;
}

// One row: a model (built in, or a fixture file), settings, and what the picture shows.
struct RenderCase {
  const char* name;
  std::vector<std::string> settings;  // Key=Value, each given with --set
  const char* fixture;                // file content written as model.tov, or nullptr
  std::vector<ColorBound> bounds;
  std::size_t leastColours = 1;
  const char* dataFile = nullptr;  // a model file of tests/data instead of the fixture
  std::vector<QuadrantBound> quadrants = {};
  std::vector<std::string> args = {};  // further options, such as --turn
};

// GoogleTest finds this overload by argument type and prints the row's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

class RenderTable : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderTable, PictureShowsWhatTheRowSays) {
  const RenderCase& c = GetParam();
  TempFolder folder;
  std::vector<std::string> args = RenderArgs(folder.File("out.png"), c.settings);
  if (c.fixture != nullptr) args.push_back(folder.Write("model.tov", c.fixture));
  if (c.dataFile != nullptr) args.push_back(std::string(VELTRA_TEST_DATA "/") + c.dataFile);
  args.insert(args.end(), c.args.begin(), c.args.end());
  const RunResult run = RunLine(folder, args);
  ASSERT_EQ(run.status, 0) << run.err;
  const PngPixels png = ReadPngPixels(folder.File("out.png"));
  ASSERT_EQ(png.width, 160);
  ASSERT_EQ(png.height, 120);
  for (const ColorBound& b : c.bounds) {
    const std::size_t n = png.Count(b.color);
    EXPECT_GE(n, b.least) << std::hex << b.color;
    EXPECT_LE(n, b.most) << std::hex << b.color;
  }
  EXPECT_GE(png.Histogram().size(), c.leastColours);
  for (const QuadrantBound& b : c.quadrants) {
    const std::size_t n = CountIn(png, b.quadrant, b.color);
    EXPECT_GE(n, b.least) << "quadrant " << static_cast<int>(b.quadrant);
    EXPECT_LE(n, b.most) << "quadrant " << static_cast<int>(b.quadrant);
  }
}

// As an upper limit this is the whole quarter and cannot fail, so in the tables below the lower
// limit of 400, a twelfth of the quarter, decides whether a bar is there.
constexpr std::size_t kQuarter = 80 * 60;
// An L: a bar up the left, its foot along the bottom to the right; nothing in the top right.
const std::vector<QuadrantBound> kShowsAnL = {
    {Quadrant::TopLeft, kDarkRed, 400, kQuarter},
    {Quadrant::BottomLeft, kDarkRed, 400, kQuarter},
    {Quadrant::BottomRight, kDarkRed, 400, kQuarter},
    {Quadrant::TopRight, kDarkRed, 0, 0}};
// The same turned upside down, a Γ: the foot along the top.
const std::vector<QuadrantBound> kShowsAGamma = {
    {Quadrant::TopLeft, kDarkRed, 400, kQuarter},
    {Quadrant::BottomLeft, kDarkRed, 400, kQuarter},
    {Quadrant::TopRight, kDarkRed, 400, kQuarter},
    {Quadrant::BottomRight, kDarkRed, 0, 0}};

constexpr std::size_t kAll = 160 * 120;

INSTANTIATE_TEST_SUITE_P(
    Table, RenderTable,
    ::testing::Values(
        RenderCase{"cube_as_stored", {}, nullptr,
                   {{kDarkRed, 2000, 9000}, {kYellow, 100, 1200}, {kBlack, 5000, kAll}}},
        RenderCase{"cube_lines", {"DisplayType=2"}, nullptr, {{kDarkRed, 0, 0}, {kYellow, 100, 2000}}},
        RenderCase{"cube_points", {"DisplayType=1"}, nullptr,
                   {{kRed, 8, 400}, {kDarkRed, 0, 0}, {kYellow, 0, 0}}},
        RenderCase{"cube_no_line", {"NoLine=1"}, nullptr, {{kYellow, 0, 0}, {kDarkRed, 2000, 9000}}},
        RenderCase{"red_lines", {"DisplayType=2", "LineColor=255"}, nullptr,
                   {{kRed, 100, 2000}, {kYellow, 0, 0}}},
        RenderCase{"sphere_gradient", {"ModelType=2", "Gradient=1"}, nullptr, {}, 20},
        RenderCase{"tov_file", {}, kTriangleTov, {{kDarkRed, 1000, 9000}, {kYellow, 100, 1000}}},
        RenderCase{"key_in_other_case", {"displaytype=2"}, nullptr, {{kDarkRed, 0, 0}}},
        RenderCase{"cube_depth_test", {"DepthTest=1"}, nullptr,
                   {{kDarkRed, 2000, 9000}, {kYellow, 100, 1200}, {kBlack, 5000, kAll}}},
        RenderCase{"sphere_no_painters_errors", {"ModelType=2", "PainterErrors=1"}, nullptr,
                   {{kMagenta, 0, 0}, {kDarkRed, 2000, 9000}}},
        RenderCase{"piercing_painters_errors", {"PainterErrors=1", "BackFace=0", "Gradient=1"},
                   kPiercingTov, {{kMagenta, 300, 6000}}},
        RenderCase{"piercing_depth_test", {"DepthTest=1", "BackFace=0", "Gradient=1", "NoLine=1"},
                   kPiercingTov, {{kMagenta, 0, 0}, {0x0000ff, 300, 9000}, {0xff0000, 300, 9000}}},
        // Seen along its axis the sphere's rings shade alike: one colour a ring in view.
        RenderCase{"sphere_shading", {"ModelType=2", "Shading=1", "NoLine=1"}, nullptr,
                   {{kDarkRed, 0, 500}, {kYellow, 0, 0}}, 10},
        RenderCase{"stage_readout_draws_as_stored", {"StageReadout=1"}, nullptr,
                   {{kDarkRed, 2000, 9000}, {kYellow, 100, 1200}, {kBlack, 5000, kAll}}},
        // The overdraw map of the cube: one paint inside each face, more along the edges.
        RenderCase{"cube_overdraw", {"Overdraw=1"}, nullptr,
                   {{kBlueOne, 2000, 9000}, {kDarkRed, 0, 0}, {kWhite, 0, 0}, {kBlack, 5000, kAll}}},
        // Without culling the back faces paint under the front ones: twice nearly everywhere.
        RenderCase{"cube_overdraw_unculled", {"Overdraw=1", "BackFace=0"}, nullptr,
                   {{kBlueOne, 0, 600}, {kBlack, 5000, kAll}}, 3},
        RenderCase{"sphere_depth_image", {"ModelType=2", "DepthTest=1", "DepthImage=1"}, nullptr,
                   {{kWhite, 1, 2000}, {kDarkRed, 0, 0}, {kBlack, 5000, kAll}}, 30},
        RenderCase{"depth_image_needs_depth_test", {"DepthImage=1"}, nullptr,
                   {{kDarkRed, 2000, 9000}, {kYellow, 100, 1200}}},
        RenderCase{"culled_faces", {"ShowCulled=1"}, kFacingPairTov,
                   {{kGreyCulled, 500, 6000}, {kDarkRed, 500, 6000}}},
        RenderCase{"culled_faces_off", {}, kFacingPairTov, {{kGreyCulled, 0, 0}, {kDarkRed, 500, 6000}}},
        // The flat L part turned a quarter about x shows its edge: one line across the picture.
        RenderCase{"stl_part_turned_edge_on", {"BackFace=0"}, nullptr,
                   {{kDarkRed, 0, 0}, {kYellow, 60, 200}}, 1, "app_l_part.stla", {},
                   {"--turn", "90,0,0"}},
        // An STL part wound counter-clockwise seen from +z: its front faces are drawn, y up.
        RenderCase{"stl_part_y_up", {}, nullptr, {{kDarkRed, 2000, 6000}}, 1,
                   "app_l_part.stla", kShowsAnL},
        RenderCase{"stl_part_y_up_in_perspective", {"Projection=1", "POV=300"}, nullptr,
                   {{kDarkRed, 2000, 6000}}, 1, "app_l_part.stla", kShowsAnL},
        // The same coordinates in a TOV file keep y down the screen.
        RenderCase{"tov_part_y_down", {}, nullptr, {{kDarkRed, 2000, 6000}}, 1,
                   "app_l_part.tov", kShowsAGamma},
        // The L in the exchange formats (two quads, or their four triangles), y up like STL.
        RenderCase{"obj_part_y_up", {}, nullptr, {{kDarkRed, 2000, 6000}}, 1, "app_l_part.obj", kShowsAnL},
        RenderCase{"obj_part_lines", {"DisplayType=2"}, nullptr, {{kDarkRed, 0, 0}, {kYellow, 200, 2000}}, 1,
                   "app_l_part.obj"},
        RenderCase{"ply_text_part_y_up", {}, nullptr, {{kDarkRed, 2000, 6000}}, 1, "app_l_part.ply", kShowsAnL},
        RenderCase{"ply_binary_part_y_up", {"Projection=1", "POV=300"}, nullptr, {{kDarkRed, 2000, 6000}}, 1,
                   "app_l_part_binary.ply", kShowsAnL},
        RenderCase{"off_part_y_up", {}, nullptr, {{kDarkRed, 2000, 6000}}, 1, "app_l_part.off", kShowsAnL},
        RenderCase{"off_part_points", {"DisplayType=1"}, nullptr, {{kRed, 7, 400}, {kDarkRed, 0, 0}}, 1,
                   "app_l_part.off"},
        RenderCase{"3mf_part_y_up", {}, nullptr, {{kDarkRed, 2000, 6000}}, 1, "app_l_part.3mf", kShowsAnL},
        RenderCase{"gltf_part_y_up", {"Gradient=1"}, nullptr, {}, 1, "app_l_part.gltf",
                   {{Quadrant::TopRight, kBlack, kQuarter - 40, kQuarter}}},
        RenderCase{"glb_part_y_up", {}, nullptr, {{kDarkRed, 2000, 6000}}, 1, "app_l_part.glb", kShowsAnL},
        // Seen from behind, culled: the part faces the viewer, so nothing of it goes.
        RenderCase{"glb_part_culled", {"BackFace=1", "NoLine=1"}, nullptr, {{kDarkRed, 2000, 6000}, {kYellow, 0, 0}},
                   1, "app_l_part.glb"}),
    [](const ::testing::TestParamInfo<RenderCase>& row) { return std::string(row.param.name); });

// The same triangles written by different programs in every format give the same picture, in
// every display mode (shared vertices or not, quads or their triangles).
TEST(Headless, SameTrianglesInEveryFormatGiveTheSamePicture) {
  const char* const files[] = {"app_l_part.obj", "app_l_part.ply", "app_l_part_binary.ply", "app_l_part.off",
                               "app_l_part.3mf", "app_l_part.gltf", "app_l_part.glb"};
  for (const char* mode : {"DisplayType=1", "DisplayType=2", "DisplayType=3"}) {
    TempFolder folder;
    auto render = [&](const std::string& file, const std::string& out) {
      const RunResult run = RunLine(folder, {"--render", folder.File(out), "--size", "160x120", "--set", mode,
                                             "--set", "Gradient=1", std::string(VELTRA_TEST_DATA "/") + file});
      EXPECT_EQ(run.status, 0) << file << ": " << run.err;
      return ReadPngPixels(folder.File(out));
    };
    const PngPixels stl = render("app_l_part.stla", "stl.png");
    ASSERT_GT(stl.Histogram().size(), 1u);
    for (const char* file : files) EXPECT_EQ(render(file, "other.png").rgb, stl.rgb) << file << " " << mode;
  }
}

// Covers both modes, --render and --info, on a folder that already holds settings and equations.
TEST(Headless, WritesNothingButThePicture) {
  TempFolder folder;
  const std::string ini = "[All]\r\nModelType=4\r\nCurrentFileName=/nowhere/x.tov\r\n";
  const std::string equations = "x+y\r\nmine\r\n 1 -1  1\r\n 1 -1  1\r\n----\r\n";
  folder.Write("veltra.ini", ini);
  folder.Write("equations.txt", equations);
  const std::string model = folder.Write("model.tov", kTriangleTov);
  // The settings name a file that does not exist, so this succeeds only if --set overrides
  // ModelType for the run; the byte comparison below then shows that the override was not saved.
  ASSERT_EQ(RunLine(folder, {"--render", folder.File("out.png"), "--set", "ModelType=3"}).status, 0);
  ASSERT_EQ(RunLine(folder, {"--info", model}).status, 0);
  // A set compares names in sorted order, so the order in which the files were made does not
  // matter, but one extra file fails the test.
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"equations.txt", "model.tov", "out.png",
                                                     "veltra.ini"}));
  EXPECT_EQ(testing::ReadBytes(folder.File("veltra.ini")), ini);
  EXPECT_EQ(testing::ReadBytes(folder.File("equations.txt")), equations);
}

TEST(Headless, InfoPrintsThePanelTextWithLinuxLineEnds) {
  TempFolder folder;
  const RunResult run = RunLine(folder, {"--info", folder.Write("tri.tov", kTriangleTov)});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, 48), "Model: <file>\ntri.tov\n\nPoints:  3\nTriangles:  1\n");
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  EXPECT_NE(run.out.find("\n\nTriangles:\n 1 2 3\n"), std::string::npos) << run.out;
}

// After the panel's text and the listing, as the window shows them, a blank line and the
// two files, each named in full.
TEST(Headless, InfoEndsWithWhereTheFilesAreKept) {
  TempFolder folder;
  const RunResult run = RunLine(folder, {"--info", folder.Write("tri.tov", kTriangleTov)});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string end = "\n\nTriangles:\n 1 2 3\n\nSettings file: " + folder.File("veltra.ini") +
                          "\nEquation file: " + folder.File("equations.txt") + "\n";
  ASSERT_GE(run.out.size(), end.size());
  EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end) << run.out;

  std::ostringstream out, err;
  ASSERT_EQ(RunHeadless(ParseCommandLine({"--info"}), {"veltra.ini", "./equations.txt"}, out, err), 0);
  const std::filesystem::path here = std::filesystem::current_path();
  EXPECT_NE(out.str().find("\nSettings file: " + (here / "veltra.ini").string() +
                           "\nEquation file: " + (here / "equations.txt").string() + "\n"),
            std::string::npos)
      << out.str();
}

// A listing of hundreds of kilobytes is written a piece at a time: 12,000 lines of twelve
// bytes put one CR LF across the second piece boundary, and it still comes out as one LF.
TEST(Headless, InfoPrintsALongListingWholeWithEveryLineEndPlain) {
  TempFolder folder;
  std::string tov = "zq3DModel\r\n12000 0\r\n";
  std::string listed = "Points:\n";
  for (int i = 0; i < 12000; ++i) {
    tov += "p -10 100 10\r\n";
    listed += "-10 100 10\n";
  }
  listed += "\nTriangles:\n\nSettings file: " + folder.File("veltra.ini") +
            "\nEquation file: " + folder.File("equations.txt") + "\n";
  const RunResult run = RunLine(folder, {"--info", folder.Write("long.tov", tov)});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  const std::size_t start = run.out.find("Points:\n");
  ASSERT_NE(start, std::string::npos);
  EXPECT_TRUE(run.out.substr(start) == listed) << run.out.substr(start, 200);
}

// Two facets, the file cut inside the second one's second vertex.
constexpr const char* kCutStl =
    "solid cut\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 0 10 0\n"
    "endloop\nendfacet\nfacet normal 0 0 1\nouter loop\nvertex 10 0 0\nvertex 10 1";
// Line 2 states two triangles; the file holds one.
constexpr const char* kShortTov = "zq3DModel\r\n3 2\r\n1 0 0 0\r\n2 10 0 0\r\n3 0 10 0\r\n1 1 2 3\r\n";

// Runs that go through: every key of veltra.ini may be set, and a file read only in part is
// drawn and listed as the window shows it, with its reason on the error stream.
struct AcceptedCase {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the temporary folder
  const char* fileName;           // a model file written there, or nullptr
  const char* fileText;
  const char* error;  // all the error stream holds
  const char* outPart;
};

void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.name; }

class HeadlessAccepts : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(HeadlessAccepts, TheRunAndItsMessages) {
  const AcceptedCase& c = GetParam();
  TempFolder folder;
  if (c.fileName != nullptr) folder.Write(c.fileName, c.fileText);
  std::vector<std::string> args;
  for (std::string a : c.args) {
    if (a[0] == '@') a = folder.File(a.substr(1));
    args.push_back(a);
  }
  const RunResult run = RunLine(folder, args);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, c.error);
  EXPECT_NE(run.out.find(c.outPart), std::string::npos) << run.out;
  if (args[0] != "--render") return;
  const PngPixels png = ReadPngPixels(folder.File("out.png"));
  ASSERT_EQ(png.width, 160);
  EXPECT_GT(png.Count(kDarkRed), 20u);  // the facets read are drawn
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessAccepts,
    ::testing::Values(
        AcceptedCase{"the_last_custom_colour", {"--info", "--set", "CustomColor15=&HFFFFFF"}, nullptr,
                     nullptr, "", "Points:  8\n"},
        AcceptedCase{"every_custom_colour_in_any_case",
                     {"--info", "--set", "customcolor0=1", "--set", "CUSTOMCOLOR9=2", "--set",
                      "CustomColor10=3", "--set", "CustomColor15=4"},
                     nullptr, nullptr, "", "Points:  8\n"},
        AcceptedCase{"info_of_a_cut_stl", {"--info", "@cut.stl"}, "cut.stl", kCutStl,
                     "veltra: cut.stl: the file ends inside facet 2; read 2 facets, the last one in part\n",
                     "Triangles:  2\n"},
        AcceptedCase{"render_of_a_cut_stl",
                     {"--render", "@out.png", "--size", "160x120", "--set", "BackFace=0", "@cut.stl"},
                     "cut.stl", kCutStl,
                     "veltra: cut.stl: the file ends inside facet 2; read 2 facets, the last one in part\n",
                     ""},
        AcceptedCase{"info_of_a_short_tov", {"--info", "@short.tov"}, "short.tov", kShortTov,
                     "veltra: short.tov: line 2 says 3 points and 2 triangles, the file holds 4 lines "
                     "for them; read 3 points and 2 triangles\n",
                     "Triangles:  2\n"},
        AcceptedCase{"render_of_a_short_tov",
                     {"--render", "@out.png", "--size", "160x120", "--set", "BackFace=0", "@short.tov"},
                     "short.tov", kShortTov,
                     "veltra: short.tov: line 2 says 3 points and 2 triangles, the file holds 4 lines "
                     "for them; read 3 points and 2 triangles\n",
                     ""}),
    [](const ::testing::TestParamInfo<AcceptedCase>& row) { return std::string(row.param.name); });

struct FailureCase {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the temporary folder
  const char* errorPart;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class HeadlessFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HeadlessFailures, SayWhyAndFail) {
  TempFolder folder;
  std::vector<std::string> args;
  for (std::string a : GetParam().args) {
    // Turns "@out.png" into a path in the temporary folder. Indexing an empty string at 0 is
    // defined and gives a null character, so an empty argument passes through as it is.
    if (a[0] == '@') a = folder.File(a.substr(1));
    args.push_back(a);
  }
  const RunResult run = RunLine(folder, args);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(GetParam().errorPart), std::string::npos) << run.err;
  // Also holds for the --info row, which asks for no picture at all.
  EXPECT_FALSE(std::filesystem::exists(folder.File("out.png")));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessFailures,
    ::testing::Values(
        FailureCase{"missing_model", {"--render", "@out.png", "@gone.stla"}, "Cannot open gone.stla"},
        FailureCase{"unknown_key", {"--render", "@out.png", "--set", "Colour=1"}, "Colour"},
        FailureCase{"unwritable_picture", {"--render", "@no/such/folder/out.png"}, "Cannot write"},
        FailureCase{"info_missing_model", {"--info", "@gone.tov"}, "Cannot open gone.tov"},
        FailureCase{"no_triangles", {"--render", "@out.png", VELTRA_TEST_DATA "/formats_lines_only.obj"},
                    "formats_lines_only.obj: no triangles (3 vertices, 3 lines and points)"},
        FailureCase{"info_damaged_ply", {"--info", VELTRA_TEST_DATA "/formats_cut.ply"},
                    "formats_cut.ply: not read as PLY: the file ends inside vertex 3 of 4"},
        // The library crashes on it: its reading child ends, the run says so and fails.
        FailureCase{"render_where_the_library_crashes", {"--render", "@out.png", VELTRA_TEST_DATA "/formats_library_crash.glb"},
                    "formats_library_crash.glb: not read as GLB: the reader failed on this file (it crashed)"},
        FailureCase{"info_where_the_library_crashes", {"--info", VELTRA_TEST_DATA "/formats_library_crash.glb"},
                    "formats_library_crash.glb: not read as GLB: the reader failed on this file (it crashed)"}),
    [](const ::testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace veltra

namespace veltra {
namespace {

// The third line of the equation gives XMax, XMin and XStep, here 1, -1 and 0; with a zero step a
// plot would never get from -1 to 1.
TEST(Headless, RefusedSurfaceFailsWithTheWindowsReason) {
  testing::TempFolder folder;
  folder.Write("equations.txt", "x+y\r\nflat\r\n 1 -1  0\r\n 1 -1  1\r\n----\r\n");
  const ProgramPaths paths{folder.File("veltra.ini"), folder.File("equations.txt")};
  std::ostringstream out, err;
  const int status = RunHeadless(
      ParseCommandLine({"--render", folder.File("out.png"), "--set", "ModelType=3"}), paths, out,
      err);
  EXPECT_EQ(status, 1);
  // Compares the whole stream, so the program's prefix, the single line and the plain line feed
  // are all part of what is promised.
  EXPECT_EQ(err.str(), "veltra: No surface: XStep is 0\n");
  EXPECT_FALSE(std::filesystem::exists(folder.File("out.png")));
}

}  // namespace
}  // namespace veltra
