#include "fuzz/fuzz_checks.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <span>

#include "model/model_build.h"
#include "model/view_state.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"

namespace veltra::fuzz {
namespace {

constexpr int kSurfaceWidth = 64;
constexpr int kSurfaceHeight = 48;
// Culling, sorting, gradient, markers and projection (bits 4 to 0): every pair of these
// switches meets in all four combinations of its values in these six rows.
constexpr unsigned kOptionRows[] = {0b00000, 0b00111, 0b11011, 0b11100, 0b01101, 0b10110};
// A large model (a binary file's count may run a thousand facets past its end) gets one frame
// pair per display mode, every switch off in points mode and on in the others, so that its
// frames cost milliseconds rather than a second; small models reach the other paths.
constexpr unsigned kLargeModelRows[3] = {0b00000, 0b11111, 0b11111};
constexpr std::size_t kLargeModelPoints = 256;

std::size_t LastIndex(const std::vector<ModelPoint>& points) {
  return points.empty() ? 0 : points.size() - 1;
}

std::size_t CountCrLf(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
       at = text.find("\r\n", at + 2))
    ++n;
  return n;
}

// The mean of the three working z as the depth sort defines it, each vertex read through
// VertexAt so that an index outside the model counts as the origin.
float ExpectedDepth(const ModelStore& store, const ModelTriangle& t) {
  const double sum = static_cast<double>(VertexAt(store, t.vertex2).z) +
                     static_cast<double>(VertexAt(store, t.vertex1).z) +
                     static_cast<double>(VertexAt(store, t.vertex3).z);
  return static_cast<float>(sum / 3);
}

// Sums that the sorts must keep: a sort moves whole records and loses or repeats none.
struct TriangleSums {
  std::int64_t vertices = 0;
  std::int64_t colours = 0;
  bool operator==(const TriangleSums&) const = default;
};
TriangleSums SumTriangles(const ModelStore& store) {
  TriangleSums s;
  for (std::size_t j = 1; j < store.Triangles.size(); ++j) {
    const ModelTriangle& t = store.Triangles[j];
    s.vertices += std::int64_t{t.vertex1} + t.vertex2 + t.vertex3;
    s.colours += t.gradientColor;
  }
  return s;
}

void CheckDepthOrder(const ModelStore& store) {
  bool ordered = true;
  for (std::size_t j = 1; j < store.Triangles.size(); ++j) {
    const ModelTriangle& t = store.Triangles[j];
    // A depth that is not a number sorts and draws alike whatever its sign and payload bits,
    // and those bits follow the arithmetic that last touched the vertices' z (a turn about z
    // passes z through unchanged in value only): both not a number is the same depth.
    const float expected = ExpectedDepth(store, t);
    FUZZ_CHECK(SameBits(t.depth, expected) || (std::isnan(t.depth) && std::isnan(expected)));
    ordered = ordered && !std::isnan(t.depth);
  }
  // Without unordered keys the quicksort leaves a non-decreasing order.
  if (!ordered) return;
  for (std::size_t j = 2; j < store.Triangles.size(); ++j)
    FUZZ_CHECK(store.Triangles[j - 1].depth <= store.Triangles[j].depth);
}

void CheckFacing(const ModelStore& store) {
  for (std::size_t j = 1; j < store.Triangles.size(); ++j) {
    const float f = store.Triangles[j].facing;
    FUZZ_CHECK(std::isfinite(f) && std::nearbyint(f) == f);
  }
}

void CheckDrawPoints(const ModelStore& store, bool sorted) {
  const std::size_t n = LastIndex(store.Points);
  if (!sorted) {
    // A whole-record copy, then the projection wrote the screen coordinates into the copy.
    for (std::size_t i = 1; i <= n; ++i) {
      ModelPoint copy = store.Points[i];
      copy.screenX = store.DrawPoints[i].screenX;
      copy.screenY = store.DrawPoints[i].screenY;
      FUZZ_CHECK(SameRecord(copy, store.DrawPoints[i]));
    }
    return;
  }
  std::int64_t markersPoints = 0, markersDrawn = 0;
  bool ordered = true;
  for (std::size_t i = 1; i <= n; ++i) {
    markersPoints += store.Points[i].endMarker;
    markersDrawn += store.DrawPoints[i].endMarker;
    ordered = ordered && !std::isnan(store.DrawPoints[i].z);
  }
  FUZZ_CHECK(markersPoints == markersDrawn);
  if (!ordered) return;
  for (std::size_t i = 2; i <= n; ++i)
    FUZZ_CHECK(store.DrawPoints[i - 1].z <= store.DrawPoints[i].z);
}

void CheckFrame(const ModelStore& store, const ViewState& view, const TriangleSums& sums,
                std::size_t pointsSize, std::size_t trianglesSize) {
  FUZZ_CHECK(store.Points.size() == pointsSize);
  FUZZ_CHECK(DrawPointsInStep(store));
  if (view.DisplayType == 1) FUZZ_CHECK(store.DrawPoints.size() == pointsSize);
  FUZZ_CHECK(store.Triangles.size() == trianglesSize);
  FUZZ_CHECK(SumTriangles(store) == sums);
  if (view.DisplayType == 1) CheckDrawPoints(store, view.DepthSort == 1);
  if (view.DisplayType >= 2 && view.DepthSort == 1) CheckDepthOrder(store);
  if (view.DisplayType == 3 && view.BackFace == 1) CheckFacing(store);
}

// The files this process wrote, removed when it exits.
struct TempFiles {
  std::set<std::string> paths;
  ~TempFiles() {
    std::error_code ignored;
    for (const std::string& p : paths) std::filesystem::remove(p, ignored);
  }
};
TempFiles& ProcessTempFiles() {
  static TempFiles files;
  return files;
}

}  // namespace

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s at %s:%d\n", what, file, line);
  std::abort();
}

std::string ProcessTempPath(std::string_view suffix) {
  // Memory-backed where there is such a folder: the settings file is saved with fsync, which
  // on a disk would make every input cost milliseconds.
  std::error_code error;
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path folder =
      std::filesystem::is_directory(shm, error) && ::access(shm.c_str(), W_OK) == 0
          ? shm
          : std::filesystem::temp_directory_path();
  std::string path = (folder /
          ("veltra-fuzz-" + std::to_string(::getpid()) + std::string(suffix)))
      .string();
  ProcessTempFiles().paths.insert(path);
  return path;
}

std::string WriteProcessTempFile(const std::uint8_t* data, std::size_t size,
                                 std::string_view suffix) {
  const std::string path = ProcessTempPath(suffix);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(f != nullptr);
  if (size > 0) FUZZ_CHECK(std::fwrite(data, 1, size, f) == size);
  FUZZ_CHECK(std::fclose(f) == 0);
  return path;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameRecord(const ModelPoint& a, const ModelPoint& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckBuiltModel(const ModelStore& store) {
  // Only points mode draws from DrawPoints; its first frame makes them.
  FUZZ_CHECK(store.DrawPoints.empty());
  const std::size_t n = LastIndex(store.Points);
  for (std::size_t i = 1; i <= n; ++i) {
    const ModelPoint& p = store.Points[i];
    FUZZ_CHECK(SameBits(p.srcX, p.x) && SameBits(p.srcY, p.y) && SameBits(p.srcZ, p.z));
    const std::int32_t marker = i == n ? 1 : i == 1 ? -1 : 0;
    FUZZ_CHECK(p.endMarker == marker);
  }
  const std::size_t m = store.Triangles.empty() ? 0 : store.Triangles.size() - 1;
  FUZZ_CHECK(store.ModelListing().starts_with("Points:"));
  FUZZ_CHECK(CountCrLf(store.ModelListing()) == n + m + 2);
  FUZZ_CHECK(!store.ModelListing().ends_with("\r\n"));
}

void RunFrames(ModelStore& store) {
  ScaleToFit(store, kSurfaceWidth, kSurfaceHeight);
  RasterSurface surface(kSurfaceWidth, kSurfaceHeight);
  FrameMemory memory;
  ViewState view = StartViewState();
  const std::size_t pointsSize = store.Points.size();
  const std::size_t trianglesSize = store.Triangles.size();
  const TriangleSums sums = SumTriangles(store);
  const float angle = 0.3f;
  for (int display = 1; display <= 3; ++display) {
    const bool large = pointsSize > kLargeModelPoints + 1;
    for (const unsigned options : large ? std::span<const unsigned>(&kLargeModelRows[display - 1], 1)
                                        : std::span<const unsigned>(kOptionRows)) {
      view.DisplayType = display;
      view.BackFace = (options >> 4) & 1;
      view.DepthSort = (options >> 3) & 1;
      view.Gradient = (options >> 2) & 1;
      view.Markers = (options >> 1) & 1;
      view.Projection = options & 1;
      view.RotateX = view.BackFace;
      view.RotateY = view.DepthSort;
      view.RotateZ = view.Projection;
      // The laboratory's switches ride on the same rows: the depth test with and without the
      // map of painter's errors, shading and the stage read-out.
      view.DepthTest = view.Gradient;
      view.PainterErrors = view.Markers;
      view.Shading = view.Projection;
      view.StageReadout = view.DepthSort;
      const std::uint64_t shown = surface.showCount();
      RunShortPipeline(store, view, surface, memory);
      CheckFrame(store, view, sums, pointsSize, trianglesSize);
      RunPipeline(store, view, surface, angle, memory);
      CheckFrame(store, view, sums, pointsSize, trianglesSize);
      FUZZ_CHECK(surface.showCount() >= shown + 2);
      const std::int64_t pixels = static_cast<std::int64_t>(kSurfaceWidth) * kSurfaceHeight;
      FUZZ_CHECK(view.PainterErrors == 0 ? memory.stats.errorPixels == -1
                                         : memory.stats.errorPixels >= 0 &&
                                               memory.stats.errorPixels <= pixels);
    }
  }
}

void BuildSentinelModel(ModelStore& store) {
  BeginModel(store, 2, 1);
  store.Points[1].x = 1;
  store.Points[2].z = 7;
  store.Triangles[1] = {1, 2, 9, 0, 0, 0, 0};
  FinishModel(store);
}

bool IsSentinelModel(const ModelStore& store) {
  ModelStore fresh;
  BuildSentinelModel(fresh);
  if (store.Points.size() != fresh.Points.size() ||
      store.Triangles.size() != fresh.Triangles.size() ||
      store.ModelListing() != fresh.ModelListing())
    return false;
  for (std::size_t i = 0; i < fresh.Points.size(); ++i)
    if (!SameRecord(store.Points[i], fresh.Points[i])) return false;
  return true;
}

}  // namespace veltra::fuzz
