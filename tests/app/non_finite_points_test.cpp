// A model file may hold coordinates that are no finite number (NaN, or an infinity from a
// number too large for a 4-byte real). Such points have no place: they and the triangles that
// use them are left out, so the rest of the model is drawn exactly as the file without them
// gives it, in every display mode and with every laboratory switch, and the run says so.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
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

struct Tov {
  std::vector<std::string> points;  // "x y z" as the file writes them
  std::vector<std::array<int, 3>> triangles;
};

std::string TovText(const Tov& m) {
  std::string text = "zq3DModel\r\n" + std::to_string(m.points.size()) + " " + std::to_string(m.triangles.size()) + "\r\n";
  for (std::size_t i = 0; i < m.points.size(); ++i) text += std::to_string(i + 1) + " " + m.points[i] + "\r\n";
  for (std::size_t j = 0; j < m.triangles.size(); ++j) {
    const auto& t = m.triangles[j];
    text += std::to_string(j + 1) + " " + std::to_string(t[0]) + " " + std::to_string(t[1]) + " " +
            std::to_string(t[2]) + "\r\n";
  }
  return text;
}

// Four triangles at different depths, facing both ways, two of them piercing each other.
const Tov kFinite = {{"-40 -30 0", "40 -30 0", "0 40 10", "-20 0 -30", "20 10 35", "-30 20 20", "30 20 -20",
                      "0 -40 5"},
                     {{1, 2, 3}, {1, 3, 4}, {2, 5, 3}, {6, 7, 8}}};

// The same with three points that have no place among them (1e39 is too large for a 4-byte
// real and reads as an infinity), and triangles that use them beside the others: one with a
// single odd corner, one whose only odd coordinate is z (which a perspective would otherwise
// pull to the centre), one of odd corners alone.
Tov WithOddPoints() {
  Tov odd;
  odd.points = {"-40 -30 0", "40 -30 0", "0 40 10", "-20 0 -30", "1e39 0 0", "0 0 1e39", "-1e39 5 -1e39",
                "20 10 35", "-30 20 20", "30 20 -20", "0 -40 5"};
  // Points 5, 6 and 7 are the odd ones: finite points 5..8 are now 8..11.
  odd.triangles = {{1, 2, 3}, {5, 1, 2}, {1, 3, 4}, {3, 6, 9}, {2, 8, 3}, {5, 6, 7}, {9, 10, 11}};
  return odd;
}

struct SettingsRow {
  const char* name;
  std::vector<std::string> settings;
  std::vector<std::string> args = {};
};

const SettingsRow kRows[] = {
    {"surfaces", {}},
    {"surfaces_gradient", {"Gradient=1"}},
    {"surfaces_unculled_unsorted", {"BackFace=0", "DepthSort=0"}},
    {"perspective", {"Projection=1", "POV=150", "BackFace=0"}},
    {"turned", {"BackFace=0", "Gradient=1"}, {"--turn", "30,-50,20"}},
    {"lines", {"DisplayType=2"}},
    {"lines_perspective", {"DisplayType=2", "Projection=1", "POV=150"}},
    {"points_with_markers", {"DisplayType=1", "Markers=1", "PointSize=6"}},
    {"points_perspective", {"DisplayType=1", "Projection=1", "POV=150", "Gradient=1"}},
    {"depth_test", {"DepthTest=1", "BackFace=0", "Gradient=1"}},
    {"depth_test_points", {"DisplayType=1", "DepthTest=1", "PointSize=6"}},
    {"depth_image", {"DepthTest=1", "DepthImage=1", "BackFace=0"}},
    {"painter_errors", {"PainterErrors=1", "BackFace=0"}},
    {"shading", {"Shading=1", "BackFace=0"}},
    {"overdraw", {"Overdraw=1", "BackFace=0"}},
    {"culled_faces", {"ShowCulled=1"}},
    {"stage_readout", {"StageReadout=1"}},
};

// The row's picture of `model` (none: the model the settings name).
PngPixels Render(const TempFolder& folder, const std::string& model, const SettingsRow& row, std::string& err) {
  const std::string out = folder.File("out.png");
  std::vector<std::string> args = RenderArgs(out, row.settings);
  args.insert(args.end(), row.args.begin(), row.args.end());
  if (!model.empty()) args.push_back(model);
  const RunResult run = RunLine(folder, args);
  EXPECT_EQ(run.status, 0) << run.err;
  err = run.err;
  return ReadPngPixels(out);
}

TEST(PointsWithoutAPlace, LeaveThePictureOfTheRestAsItWouldBe) {
  TempFolder folder;
  const std::string finite = folder.Write("finite.tov", TovText(kFinite));
  const std::string odd = folder.Write("odd.tov", TovText(WithOddPoints()));
  for (const SettingsRow& row : kRows) {
    SCOPED_TRACE(row.name);
    std::string finiteErr, oddErr;
    const PngPixels plain = Render(folder, finite, row, finiteErr);
    const PngPixels withOdd = Render(folder, odd, row, oddErr);
    ASSERT_EQ(plain.width, 160);
    EXPECT_GT(plain.Histogram().size(), 1u);
    EXPECT_EQ(withOdd.rgb, plain.rgb);
    EXPECT_EQ(finiteErr, "");
    EXPECT_EQ(oddErr, "veltra: odd.tov: 3 points have a coordinate that is not a finite number; they and the 3 "
                      "triangles that use them were left out\n");
  }
}

// An equation surface keeps its points, an infinite z as it is (1/x at x = 0): the fit passes
// over them and no frame draws them or their triangles, so the rest of the surface is drawn in
// every display mode and with every laboratory switch, where it used to be all background.
TEST(PointsWithoutAPlace, AnEquationSurfaceShowsItsFinitePart) {
  TempFolder folder;
  folder.Write("equations.txt", "1/x\r\nOne over x\r\n1 -1 .5\r\n1 -1 .5\r\n----\r\n");
  const RunResult info = RunLine(folder, {"--info", "--set", "ModelType=3"});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("\n00 -01 inf\n"), std::string::npos) << info.out;
  for (const SettingsRow& row : kRows) {
    SCOPED_TRACE(row.name);
    SettingsRow surface = row;
    surface.settings.push_back("ModelType=3");
    surface.settings.push_back("PointSize=4");
    std::string err;
    const PngPixels png = Render(folder, "", surface, err);
    ASSERT_EQ(png.width, 160) << err;
    const std::size_t background = png.Count(0);
    EXPECT_GT(png.rgb.size() - background, 40u);
  }
}

// Every reader says the same, the listing shows the values as read, and a file of which no
// point has a place builds no model.
struct InfoCase {
  const char* name;
  const char* file;
  std::string content;
  int status;
  const char* told;    // the line on standard error after "veltra: <file>: "
  const char* listed;  // the listing of the model left, or nullptr
};

std::string BinaryStl(const std::vector<std::array<float, 9>>& facets) {
  std::string bytes(80, 'x');
  const auto count = static_cast<std::uint32_t>(facets.size());
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((count >> (8 * i)) & 0xffu);
  for (const auto& f : facets) {
    bytes += std::string(12, '\0');  // the normal, which the reader passes over
    char corners[36];
    std::memcpy(corners, f.data(), sizeof corners);
    bytes.append(corners, sizeof corners);
    bytes += std::string(2, '\0');
  }
  return bytes;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Little-endian binary PLY: float x, y, z and triangles with a byte count and int indices.
std::string BinaryPly(const std::vector<float>& xyz, const std::vector<std::int32_t>& corners) {
  std::string bytes = "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(xyz.size() / 3) +
                      "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                      std::to_string(corners.size() / 3) + "\nproperty list uchar int vertex_indices\nend_header\n";
  bytes.append(reinterpret_cast<const char*>(xyz.data()), xyz.size() * sizeof(float));
  for (std::size_t k = 0; k < corners.size(); k += 3) {
    bytes += '\x03';
    bytes.append(reinterpret_cast<const char*>(&corners[k]), 3 * sizeof(std::int32_t));
  }
  return bytes;
}

std::vector<InfoCase> InfoCases() {
  return {
      {"obj_large_number", "big.obj", "v 1e39 0 0\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 2 3 4\n", 0,
       "1 point has a coordinate that is not a finite number; it and the 1 triangle that uses it were left out",
       "Points:\n00 00 00\n01 00 00\n00 01 00\n\nTriangles:\n 1 2 3\n"},
      {"ply_binary", "odd.ply", BinaryPly({0, 0, 0, 1, 0, 0, 0, 1, kInf, 0, 0, kNaN, 1, 1, 0}, {0, 1, 2, 0, 1, 3, 0, 1, 4}),
       0, "2 points have a coordinate that is not a finite number; they and the 2 triangles that use them were left out",
       "Points:\n00 00 00\n01 00 00\n01 01 00\n\nTriangles:\n 1 2 3\n"},
      {"off_nan", "nan.off", "OFF\n4 2 0\n0 0 0\n1 0 0\n0 nan 0\n0 2 0\n3 0 1 2\n3 0 1 3\n", 0,
       "1 point has a coordinate that is not a finite number; it and the 1 triangle that uses it were left out",
       "Points:\n00 00 00\n01 00 00\n00 02 00\n\nTriangles:\n 1 2 3\n"},
      {"off_unused_infinity", "unused.off", "OFF\n4 1 0\n0 0 0\n1e39 0 0\n1 0 0\n0 1 0\n3 0 2 3\n", 0,
       "1 point has a coordinate that is not a finite number; it was left out",
       "Points:\n00 00 00\n01 00 00\n00 01 00\n\nTriangles:\n 1 2 3\n"},
      {"binary_stl", "part.stl", BinaryStl({{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 2, 0, 0, kNaN, kInf, -kInf}}), 0,
       "1 point has a coordinate that is not a finite number; it and the 1 triangle that uses it were left out",
       "Points:\n00 00 00\n01 00 00\n00 01 00\n00 00 00\n02 00 00\n\nTriangles:\n 1 2 3\n"},
      {"binary_stlb", "part.stlb",
       BinaryStl({{kInf, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 1, 0, 0, 0, 0, 1}, {kNaN, 0, 0, 0, kNaN, 0, 0, 0, kNaN}}), 0,
       "4 points have a coordinate that is not a finite number; they and the 2 triangles that use them were left out",
       "Points:\n01 00 00\n00 01 00\n00 00 00\n01 00 00\n00 00 01\n\nTriangles:\n 3 4 5\n"},
      {"text_stl_large_number", "big.stla",
       "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1e39 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
       "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid x\n",
       0, "1 point has a coordinate that is not a finite number; it and the 1 triangle that uses it were left out",
       nullptr},
      {"no_triangle_has_a_place", "corners.off", "OFF\n4 2 0\n0 0 0\n1 0 0\n0 1 0\n0 nan 0\n3 0 1 3\n3 3 2 1\n", 1,
       "no triangles (each of its 2 triangles has a corner with a coordinate that is not a finite number)", nullptr},
      {"no_point_has_a_place", "allnan.stl", BinaryStl({{kNaN, 0, 0, 0, kInf, 0, 0, 0, -kInf}}), 1,
       "no triangles (each of its 3 points has a coordinate that is not a finite number)", nullptr},
      {"the_one_point_has_no_place", "one.tov", "zq3DModel\r\n1 1\r\n1 1e39 0 0\r\n1 1 1 1\r\n", 1,
       "no triangles (its 1 point has a coordinate that is not a finite number)", nullptr},
  };
}

TEST(PointsWithoutAPlace, EveryReaderTellsThemAndTheListingShowsThem) {
  for (const InfoCase& c : InfoCases()) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.Write(c.file, c.content);
    const RunResult info = RunLine(folder, {"--info", path});
    EXPECT_EQ(info.status, c.status);
    EXPECT_EQ(info.err, "veltra: " + std::string(c.file) + ": " + c.told + "\n");
    if (c.listed != nullptr) {
      EXPECT_NE(info.out.find(c.listed), std::string::npos) << info.out;
    }
    // The picture is drawn (or, for no model, refused) the same way.
    const RunResult render = RunLine(folder, {"--render", folder.File("out.png"), path});
    EXPECT_EQ(render.status, c.status);
    EXPECT_EQ(render.err, info.err);
  }
}

}  // namespace
}  // namespace veltra
