// --turn and --frames: the fitted model turned before the frame, and the animation's pictures.
#include "app/application/render_frames.h"

#include <gtest/gtest.h>

#include <sstream>
#include <zlib.h>
#include <string>
#include <vector>

#include "app/application/headless.h"
#include "model/view_state.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/geometry/rotation.h"
#include "pipeline/raster/raster_surface.h"
#include "sources/builtin_models.h"
#include "headless_run.h"
#include "support/png_pixels.h"
#include "support/temp_folder.h"

namespace veltra {
namespace {

using testing::PngPixels;
using testing::ReadPngPixels;
using testing::RunLine;
using testing::RunResult;
using testing::TempFolder;

// A plate 120 wide (x), 120 high (y) and 12 thick (z), both sides of every face kept.
constexpr const char* kPlateTov =
    "zq3DModel\r\n8 12\r\n"
    "1 -60 -60 -6\r\n2 60 -60 -6\r\n3 60 60 -6\r\n4 -60 60 -6\r\n"
    "5 -60 -60 6\r\n6 60 -60 6\r\n7 60 60 6\r\n8 -60 60 6\r\n"
    "1 1 2 3\r\n2 1 3 4\r\n3 5 6 7\r\n4 5 7 8\r\n5 1 2 6\r\n6 1 6 5\r\n"
    "7 2 3 7\r\n8 2 7 6\r\n9 3 4 8\r\n10 3 8 7\r\n11 4 1 5\r\n12 4 5 8\r\n";


// The box around every pixel that is not the black background.
struct Extent {
  int width = 0, height = 0;
};

Extent DrawnExtent(const PngPixels& png) {
  int left = png.width, right = -1, top = png.height, bottom = -1;
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x)
      if (png.rgb[static_cast<std::size_t>(y * png.width + x)] != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return {};
  return {right - left + 1, bottom - top + 1};
}

struct TurnCase {
  const char* name;
  const char* turn;  // nullptr: no --turn
  int leastWidth, mostWidth, leastHeight, mostHeight;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class TurnTable : public ::testing::TestWithParam<TurnCase> {};

// The plate fills a square of about 85 pixels face-on (90 % of 120 over its diagonal); about
// x it shows its lower edge, about y its side: a band as thick as the plate, 8 or 9 pixels.
TEST_P(TurnTable, PlateShowsTheSideTheTurnBringsRound) {
  const TurnCase& c = GetParam();
  TempFolder folder;
  std::vector<std::string> args = {"--render", folder.File("out.png"), "--size", "160x120",
                                   "--set",    "BackFace=0"};
  if (c.turn != nullptr) args.insert(args.end(), {"--turn", c.turn});
  args.push_back(folder.Write("plate.tov", kPlateTov));
  const RunResult run = RunLine(folder, args);
  ASSERT_EQ(run.status, 0) << run.err;
  const Extent e = DrawnExtent(ReadPngPixels(folder.File("out.png")));
  EXPECT_GE(e.width, c.leastWidth);
  EXPECT_LE(e.width, c.mostWidth);
  EXPECT_GE(e.height, c.leastHeight);
  EXPECT_LE(e.height, c.mostHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TurnTable,
    ::testing::Values(TurnCase{"face_on", nullptr, 70, 80, 70, 80},
                      TurnCase{"none_at_all", "0,0,0", 70, 80, 70, 80},
                      TurnCase{"edge_about_x", "90,0,0", 70, 80, 6, 11},
                      TurnCase{"edge_about_y", "0,-90,0", 6, 11, 70, 80},
                      // A quarter turn in the screen's plane keeps the square.
                      TurnCase{"about_z", "0,0,90", 70, 80, 70, 80},
                      // Its corner towards the viewer: the diagonal, 1.41 times the side.
                      TurnCase{"corner_on", "0,0,45", 100, 112, 100, 112}),
    [](const ::testing::TestParamInfo<TurnCase>& row) { return std::string(row.param.name); });

// The frames of the cube as the window's "Step" draws them: RunPipeline with Angle, from the
// fitted (and turned) model, one after the other.
std::vector<RasterSurface> StepFrames(const std::array<double, 3>& turn, int count) {
  ModelStore store;
  CreateCube(store);
  ViewState view = StartViewState();
  view.GraphicCentreX = 80;
  view.GraphicCentreY = 60;
  ScaleToFit(store, 160, 120);
  TurnModel(store, turn);
  FrameMemory memory;
  std::vector<RasterSurface> frames;
  for (int k = 0; k < count; ++k) {
    RasterSurface surface(160, 120);
    RunPipeline(store, view, surface, view.Angle, memory);
    frames.push_back(surface);
  }
  return frames;
}

// The picture as 0xRRGGBB, row by row, as the PNG reader gives it.
std::vector<std::uint32_t> RgbOf(const RasterSurface& s) {
  std::vector<std::uint32_t> rgb;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      const auto c = static_cast<std::uint32_t>(s.pixel(x, y));
      rgb.push_back(((c & 0xffu) << 16) | (c & 0xff00u) | ((c >> 16) & 0xffu));
    }
  return rgb;
}

TEST(RenderFrames, FourFramesAreFourStepsOfTheWindowsPipeline) {
  TempFolder folder;
  const RunResult run = RunLine(folder, {"--render", folder.File("cube.png"), "--size", "160x120",
                                   "--frames", "4", "--turn", "20,-30,0"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"cube-001.png", "cube-002.png",
                                                     "cube-003.png", "cube-004.png"}));
  const std::vector<RasterSurface> steps = StepFrames({20, -30, 0}, 4);
  for (int k = 0; k < 4; ++k) {
    const PngPixels png = ReadPngPixels(folder.File(FramePictureName("cube.png", k + 1, 4)));
    ASSERT_EQ(png.width, 160);
    ASSERT_EQ(png.height, 120);
    EXPECT_EQ(png.rgb, RgbOf(steps[static_cast<std::size_t>(k)])) << "frame " << k + 1;
  }
  // The frames differ from each other: each is turned one step further.
  EXPECT_NE(ReadPngPixels(folder.File("cube-001.png")).rgb,
            ReadPngPixels(folder.File("cube-004.png")).rgb);
}

// The chunks of a PNG file: type and data.
std::vector<std::pair<std::string, std::string>> Chunks(const std::string& bytes) {
  std::vector<std::pair<std::string, std::string>> chunks;
  const auto get32 = [&](std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
           static_cast<unsigned char>(bytes[at + 3]);
  };
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = get32(at);
    chunks.emplace_back(bytes.substr(at + 4, 4), bytes.substr(at + 8, length));
    const std::string typed = bytes.substr(at + 4, 4 + length);
    EXPECT_EQ(get32(at + 8 + length),
              crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())))
        << bytes.substr(at + 4, 4);
    at += 12 + length;
  }
  return chunks;
}

std::uint32_t Number32(const std::string& data, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(data[at])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(data[at + 1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(data[at + 2])} << 8) |
         static_cast<unsigned char>(data[at + 3]);
}

// A PNG file of one chunk list, each chunk with its CRC.
std::string PngOf(const std::vector<std::pair<std::string, std::string>>& chunks) {
  std::string png = "\x89PNG\r\n\x1a\n";
  const auto put32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
  };
  for (const auto& [type, data] : chunks) {
    put32(static_cast<std::uint32_t>(data.size()));
    const std::string typed = type + data;
    png += typed;
    put32(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
  }
  return png;
}


// An animated PNG: a viewer without animation shows the first frame; the frame chunks are
// numbered in one sequence and each frame's data is the picture "Step" draws.
TEST(RenderFrames, AnApngHoldsTheFramesInOneAnimation) {
  TempFolder folder;
  const RunResult run = RunLine(folder, {"--render", folder.File("turn.APNG"), "--size", "160x120",
                                         "--frames", "3", "--set", "Speed=80"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"turn.APNG"}));
  const std::vector<RasterSurface> steps = StepFrames({0, 0, 0}, 3);
  EXPECT_EQ(ReadPngPixels(folder.File("turn.APNG")).rgb, RgbOf(steps[0]));
  const auto chunks = Chunks(testing::ReadBytes(folder.File("turn.APNG")));
  ASSERT_GE(chunks.size(), 8u);
  EXPECT_EQ(chunks[0].first, "IHDR");
  ASSERT_EQ(chunks[1].first, "acTL");
  EXPECT_EQ(Number32(chunks[1].second, 0), 3u);
  EXPECT_EQ(chunks.back().first, "IEND");
  std::uint32_t sequence = 0;
  std::vector<std::string> frameData;  // the image data of frames 2 and 3
  int controls = 0;
  for (const auto& [type, data] : chunks) {
    if (type == "fcTL") {
      ++controls;
      EXPECT_EQ(Number32(data, 0), sequence++);
      EXPECT_EQ(Number32(data, 4), 160u);
      EXPECT_EQ(Number32(data, 8), 120u);
      EXPECT_EQ(data.substr(20, 4), std::string("\0P\x03\xe8", 4));  // 80 / 1000 s
      if (controls > 1) frameData.emplace_back();
    } else if (type == "fdAT") {
      EXPECT_EQ(Number32(data, 0), sequence++);
      ASSERT_FALSE(frameData.empty());
      frameData.back() += data.substr(4);
    }
  }
  EXPECT_EQ(controls, 3);
  ASSERT_EQ(frameData.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    const std::string file = folder.Write("frame.png", PngOf({chunks[0], {"IDAT", frameData[k]}, {"IEND", ""}}));
    EXPECT_EQ(ReadPngPixels(file).rgb, RgbOf(steps[k + 1])) << "frame " << k + 2;
  }
}

struct NameCase {
  const char* out;
  int k, count;
  const char* name;
};

TEST(RenderFrames, PictureNamesNumberTheFrames) {
  const NameCase cases[] = {
      {"out.png", 1, 4, "out-001.png"},
      {"dir.v2/shot", 12, 50, "dir.v2/shot-012.png"},
      {"a/b.PNG", 7, 1000, "a/b-0007.PNG"},
      {".hidden", 3, 9, ".hidden-003.png"},
      {"many.png", 12345, 99999, "many-12345.png"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(FramePictureName(c.out, c.k, c.count), c.name) << c.out;
}

TEST(RenderFrames, InfoListsTheTurnedModel) {
  TempFolder folder;
  const std::string plate = folder.Write("plate.tov", kPlateTov);
  const RunResult plain = RunLine(folder, {"--info", plate});
  const RunResult turned = RunLine(folder, {"--info", "--turn", "90,0,0", plate});
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(turned.status, 0) << turned.err;
  // As built, point 1 is listed where the file puts it; fitted to 800 x 600 (a radius of
  // 270 for the plate's 85.1) and turned a quarter about x, its y and z change places.
  EXPECT_NE(plain.out.find("\nPoints:\n-60 -60 -06\n"), std::string::npos) << plain.out;
  EXPECT_NE(turned.out.find("\nPoints:\n-190 19 -190\n"), std::string::npos) << turned.out;
}

}  // namespace
}  // namespace veltra
