// The memory check against the memory the real program took for each model kind and size
// class: the peaks scripts/memory_peaks.sh measured (bench/peak_memory: anonymous and shared
// memory of the program and its reading child, above the same run with the cube; the window
// to the moment its panel had the whole model, --render, --info; a 2,000,000-facet binary STL
// shown, replaced through the Open dialog). The figures are those of the note on the memory
// budget: Debian 12, glibc 2.36, 7 cores (taskset 4-10) of a shared machine; they are no
// figure of this machine and would change with the allocator or the number of threads.
// The check weighs what each reader asks for, from the counts and the file's size as the
// reader has them; any of its checks refuses, so the largest counts. Outside 0.8 to 1.25
// times the peak, the check lets in models that do not fit or refuses ones that do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "formats/import_budget.h"
#include "model/model_memory.h"

namespace veltra {
namespace {

enum class Kind { StlBinary, StlText, Tov, Surface, Obj, Ply, Off, Gltf, Glb, ThreeMf };
enum class Way { Window, Render, Info };

struct Peak {
  Kind kind;
  std::int64_t facets;  // as the torus writers and the surface of the script give them
  Way way;
  std::uint64_t fileBytes;  // a 3MF package's: what its parts unpack to
  double measuredMiB;
};

// The torus: rows of 1,000 shared points as far as its facets reach; an STL file's facets
// have three points each; the surface is a grid of about facets / 2 points.
struct Counts {
  std::int64_t points;
  std::int64_t triangles;
};
Counts CountsOf(Kind kind, std::int64_t facets) {
  if (kind == Kind::StlBinary || kind == Kind::StlText) return {3 * facets, facets};
  if (kind == Kind::Surface) {
    const auto side = static_cast<std::int64_t>(std::sqrt(static_cast<double>(facets) / 2)) + 1;
    return {side * side, 2 * (side - 1) * (side - 1)};
  }
  return {(facets / 2 / 1000 + 1) * 1000, facets};
}

std::optional<MeshFormat> FormatOf(Kind kind) {
  switch (kind) {
    case Kind::Obj: return MeshFormat::Obj;
    case Kind::Ply: return MeshFormat::Ply;
    case Kind::Off: return MeshFormat::Off;
    case Kind::Gltf: return MeshFormat::Gltf;
    case Kind::Glb: return MeshFormat::Glb;
    case Kind::ThreeMf: return MeshFormat::ThreeMf;
    default: return std::nullopt;
  }
}

// The largest need of the reader's checks: before the reading (a text's bytes, or what a
// library's reading holds) and with the true counts beside what the reader holds then (the
// text, the mesh read from it, or the frame a reading child sent back: 12 bytes a point and
// 12 a triangle).
std::uint64_t Counted(const Peak& p, const DrawingPlan& plan, bool later) {
  const Counts n = CountsOf(p.kind, p.facets);
  std::uint64_t before = 0, held = 0;
  if (p.kind == Kind::StlText || p.kind == Kind::Tov) {
    before = ModelMemoryBytes(0, 0, p.fileBytes + 1, plan, later);
    held = p.fileBytes + 1;
  } else if (const std::optional<MeshFormat> format = FormatOf(p.kind)) {
    const ReadingEstimate e = *format == MeshFormat::ThreeMf ? EstimatePackageReading(p.fileBytes)
                                                             : EstimateReading(*format, p.fileBytes);
    before = ModelMemoryBytes(e.points, e.triangles, e.libraryBytes, plan, later);
    held = 12 * static_cast<std::uint64_t>(n.points + n.triangles);
  }
  return std::max(before, ModelMemoryBytes(n.points, n.triangles, held, plan, later));
}

std::string Name(const Peak& p) {
  const char* kinds[] = {"binary STL", "text STL", "TOV", "surface", "OBJ", "PLY", "OFF", "glTF", "GLB", "3MF"};
  const char* ways[] = {"window", "--render", "--info"};
  return std::string(kinds[static_cast<int>(p.kind)]) + " of " + std::to_string(p.facets) + " facets, " +
         ways[static_cast<int>(p.way)];
}

void ExpectWithinTheMeasuredPeak(std::uint64_t counted, double measuredMiB, const std::string& name) {
  const double ratio = static_cast<double>(counted) / (measuredMiB * 1048576);
  EXPECT_GE(ratio, 0.8) << name << ": the check counts on less than the model took";
  EXPECT_LE(ratio, 1.25) << name << ": the check counts on far more than the model took";
}

using K = Kind;
using W = Way;
// Measured with the memory check's mends, 05:40-05:44 UTC, load average 35-45.
const Peak kPeaks[] = {
    {K::StlBinary, 100000, W::Window, 5000084, 32.6},  {K::StlBinary, 100000, W::Render, 5000084, 32.6},
    {K::StlBinary, 100000, W::Info, 5000084, 19.9},  {K::StlText, 100000, W::Window, 17030237, 32.7},
    {K::StlText, 100000, W::Render, 17030237, 33.8},  {K::StlText, 100000, W::Info, 17030237, 35.9},
    {K::Tov, 100000, W::Window, 3265841, 18.1},  {K::Tov, 100000, W::Render, 3265841, 17.2},
    {K::Tov, 100000, W::Info, 3265841, 10.2},  {K::Surface, 100000, W::Window, 0, 20.8},
    {K::Surface, 100000, W::Render, 0, 21.6},  {K::Surface, 100000, W::Info, 0, 7.2},
    {K::Obj, 100000, W::Window, 3265818, 18.4},  {K::Obj, 100000, W::Render, 3265818, 17.2},
    {K::Obj, 100000, W::Info, 3265818, 11.3},  {K::Ply, 100000, W::Window, 1912178, 18.1},
    {K::Ply, 100000, W::Render, 1912178, 17.0},  {K::Ply, 100000, W::Info, 1912178, 8.8},
    {K::Ply, 100000, W::Window, 3163963, 15.6},  {K::Ply, 100000, W::Render, 3163963, 17.5},
    {K::Ply, 100000, W::Info, 3163963, 8.8},  {K::Off, 100000, W::Window, 3163819, 16.4},
    {K::Off, 100000, W::Render, 3163819, 17.2},  {K::Off, 100000, W::Info, 3163819, 10.9},
    {K::Gltf, 100000, W::Window, 570, 18.4},  {K::Gltf, 100000, W::Render, 570, 16.9},
    {K::Gltf, 100000, W::Info, 570, 9.8},  {K::Glb, 100000, W::Window, 1812576, 17.3},
    {K::Glb, 100000, W::Render, 1812576, 17.2},  {K::Glb, 100000, W::Info, 1812576, 9.8},
    {K::ThreeMf, 100000, W::Window, 6786684, 51.6},  {K::ThreeMf, 100000, W::Render, 6786684, 53.3},
    {K::ThreeMf, 100000, W::Info, 6786684, 56.8},  {K::StlBinary, 500000, W::Window, 25000084, 159.9},
    {K::StlBinary, 500000, W::Render, 25000084, 159.7},  {K::StlBinary, 500000, W::Info, 25000084, 100.6},
    {K::StlText, 500000, W::Window, 85951834, 162.3},  {K::StlText, 500000, W::Render, 85951834, 179.7},
    {K::StlText, 500000, W::Info, 85951834, 181.8},  {K::Tov, 500000, W::Window, 17520987, 89.6},
    {K::Tov, 500000, W::Render, 17520987, 81.4},  {K::Tov, 500000, W::Info, 17520987, 53.0},
    {K::Surface, 500000, W::Window, 0, 97.2},  {K::Surface, 500000, W::Render, 0, 92.8},
    {K::Surface, 500000, W::Info, 0, 36.6},  {K::Obj, 500000, W::Window, 17520963, 87.6},
    {K::Obj, 500000, W::Render, 17520963, 83.4},  {K::Obj, 500000, W::Info, 17520963, 58.4},
    {K::Ply, 500000, W::Window, 9512179, 87.9},  {K::Ply, 500000, W::Render, 9512179, 83.4},
    {K::Ply, 500000, W::Info, 9512179, 48.3},  {K::Ply, 500000, W::Window, 17019103, 86.7},
    {K::Ply, 500000, W::Render, 17019103, 81.7},  {K::Ply, 500000, W::Info, 17019103, 44.9},
    {K::Off, 500000, W::Window, 17018959, 88.5},  {K::Off, 500000, W::Render, 17018959, 81.7},
    {K::Off, 500000, W::Info, 17018959, 64.1},  {K::Gltf, 500000, W::Window, 571, 87.4},
    {K::Gltf, 500000, W::Render, 571, 83.1},  {K::Gltf, 500000, W::Info, 571, 48.7},
    {K::Glb, 500000, W::Window, 9012576, 86.5},  {K::Glb, 500000, W::Render, 9012576, 81.1},
    {K::Glb, 500000, W::Info, 9012576, 48.7},  {K::ThreeMf, 500000, W::Window, 35041823, 279.5},
    {K::ThreeMf, 500000, W::Render, 35041823, 278.9},  {K::ThreeMf, 500000, W::Info, 35041823, 281.0},
    {K::StlBinary, 2000000, W::Window, 100000084, 631.3},  {K::StlBinary, 2000000, W::Render, 100000084, 627.5},
    {K::StlBinary, 2000000, W::Info, 100000084, 406.8},  {K::StlText, 2000000, W::Window, 346856020, 629.5},
    {K::StlText, 2000000, W::Render, 346856020, 733.6},  {K::StlText, 2000000, W::Info, 346856020, 735.7},
    {K::Tov, 2000000, W::Window, 72497289, 335.6},  {K::Tov, 2000000, W::Render, 72497289, 309.5},
    {K::Tov, 2000000, W::Info, 72497289, 216.6},  {K::Surface, 2000000, W::Window, 0, 365.7},
    {K::Surface, 2000000, W::Render, 0, 343.1},  {K::Surface, 2000000, W::Info, 0, 147.9},
    {K::Obj, 2000000, W::Window, 72497263, 363.1},  {K::Obj, 2000000, W::Render, 72497263, 320.7},
    {K::Obj, 2000000, W::Info, 72497263, 211.2},  {K::Ply, 2000000, W::Window, 38012181, 341.2},
    {K::Ply, 2000000, W::Render, 38012181, 316.2},  {K::Ply, 2000000, W::Info, 38012181, 190.4},
    {K::Ply, 2000000, W::Window, 70495399, 339.4},  {K::Ply, 2000000, W::Render, 70495399, 316.2},
    {K::Ply, 2000000, W::Info, 70495399, 181.6},  {K::Off, 2000000, W::Window, 70495255, 335.6},
    {K::Off, 2000000, W::Render, 70495255, 315.8},  {K::Off, 2000000, W::Info, 70495255, 198.4},
    {K::Gltf, 2000000, W::Window, 570, 335.6},  {K::Gltf, 2000000, W::Render, 570, 312.5},
    {K::Gltf, 2000000, W::Info, 570, 194.6},  {K::Glb, 2000000, W::Window, 36012572, 335.5},
    {K::Glb, 2000000, W::Render, 36012572, 312.2},  {K::Glb, 2000000, W::Info, 36012572, 194.6},
    {K::ThreeMf, 2000000, W::Window, 142518117, 1128.7},  {K::ThreeMf, 2000000, W::Render, 142518117, 1128.1},
    {K::ThreeMf, 2000000, W::Info, 142518117, 1130.2},
    // 8,000,000 facets (the largest surface, 2,000 x 2,000 points), window and --info, 05:44-06:07.
    {K::StlBinary, 8000000, W::Window, 400000084, 2534.0},  {K::StlBinary, 8000000, W::Info, 400000084, 1638.9},
    {K::StlText, 8000000, W::Window, 1387485847, 2533.7},  {K::StlText, 8000000, W::Info, 1387485847, 2959.3},
    {K::Tov, 8000000, W::Window, 309902588, 1360.2},  {K::Tov, 8000000, W::Info, 309902588, 903.3},
    {K::Surface, 7992002, W::Window, 0, 1482.7},  {K::Surface, 7992002, W::Info, 0, 609.2},
    {K::Obj, 8000000, W::Window, 309902562, 1394.6},  {K::Obj, 8000000, W::Info, 309902562, 827.8},
    {K::Ply, 8000000, W::Window, 152012181, 1375.9},  {K::Ply, 8000000, W::Info, 152012181, 745.1},
    {K::Off, 8000000, W::Window, 301900554, 1360.3},  {K::Off, 8000000, W::Info, 301900554, 778.3},
    {K::Glb, 8000000, W::Window, 144012576, 1360.2},  {K::Glb, 8000000, W::Info, 144012576, 778.3},
    {K::ThreeMf, 8000000, W::Window, 589923416, 4575.5},  {K::ThreeMf, 8000000, W::Info, 589923416, 4576.9},
};

TEST(MeasuredPeaks, EveryModelKindAndSizeTakesWithinAQuarterOfWhatTheCheckCountsOn) {
  for (const Peak& p : kPeaks) {
    DrawingPlan plan;
    plan.drawn = p.way != Way::Info;
    ExpectWithinTheMeasuredPeak(Counted(p, plan, p.way == Way::Window), p.measuredMiB, Name(p));
  }
}

// In the window, beside the shown binary STL of 2,000,000 facets: its arrays and listing (the
// listing's 128,530,933 bytes as the program wrote it) go once the new model is in place, and
// its frames have grown the buffers the new one's take over. Measured from the resident size
// with the first model settled to the high-water mark after the second's listing was shown.
TEST(MeasuredPeaks, AModelReplacingAShownOneTakesWithinAQuarterOfWhatTheCheckCountsOn) {
  const Peak replacements[] = {
      {K::StlBinary, 2000000, W::Window, 100000084, 290.5},
      {K::Tov, 2000000, W::Window, 72497289, 190.9},
      {K::Ply, 2000000, W::Window, 38012181, 165.2},
      {K::Obj, 2000000, W::Window, 72497263, 207.8},
  };
  DrawingPlan plan;
  plan.shownPoints = 6000000;
  plan.shownTriangles = 2000000;
  plan.shownBytes = 6000001u * sizeof(ModelPoint) + 2000001u * sizeof(ModelTriangle) + 128530933u;
  for (const Peak& p : replacements)
    ExpectWithinTheMeasuredPeak(Counted(p, plan, true), p.measuredMiB, "replacing: " + Name(p));
}

}  // namespace
}  // namespace veltra
