#include "model/model_memory.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <limits>
#include <string>

#ifdef __linux__
#include <sys/resource.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace veltra {
namespace {

// Stands for "no limit known": as the largest value it never wins a std::min. It is also the
// ceiling at which the sums in CheckModelMemory stop.
constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

std::atomic<std::uint64_t> lastNeed{0};
std::atomic<std::uint64_t> largestNeed{0};

void NoteNeed(std::uint64_t need) {
  lastNeed.store(need, std::memory_order_relaxed);
  std::uint64_t largest = largestNeed.load(std::memory_order_relaxed);
  while (need > largest && !largestNeed.compare_exchange_weak(largest, need, std::memory_order_relaxed)) {
  }
}

// The arrays: Points (DrawPoints only in points mode, counted with its frames) and Triangles,
// with the reserved record 0 of each.
constexpr std::uint64_t kArrayBytesPerPoint = sizeof(ModelPoint);
constexpr std::uint64_t kArrayBytesPerTriangle = sizeof(ModelTriangle);
// A point's listing line: CRLF and three whole numbers, "-999 -999 -999" at most for the
// coordinates of a model below a thousand units; a triangle's depends on the point count.
constexpr std::uint64_t kListingBytesPerPoint = 16;
// "Points:", "\r\n\r\nTriangles:" and record 0 of each array.
constexpr std::uint64_t kFixedBytes = 32 + sizeof(ModelPoint) + sizeof(ModelTriangle);
// A frame's buffers (FrameMemory), as measured: in lines and surfaces modes 12 bytes a point
// (its coordinates) and a triangle's corners (24), its sorted copy (28) and its entry in the
// draw lists as they grow (52 for a filled triangle that faces the viewer, as every triangle
// of a surface seen from above does, 75 for an outline); in points mode the drawing copy of
// every point (40), its sort key and draw-list entry (44) and its coordinates (8).
constexpr std::uint64_t kFrameBytesPerPoint = 12;
constexpr std::uint64_t kSurfaceFrameBytesPerTriangle = 24 + 28 + 52;
constexpr std::uint64_t kLineFrameBytesPerTriangle = 24 + 28 + 75;
constexpr std::uint64_t kPointsModeBytesPerPoint = 40 + 44 + 8;

// Decimal digits of n, with 0 counted as one digit; 1000 is divided three times and gives 4.
std::uint64_t Digits(std::uint64_t n) {
  std::uint64_t digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

std::uint64_t NonNegative(std::int64_t n) { return n > 0 ? static_cast<std::uint64_t>(n) : 0; }

// Reads until fread returns nothing, so no file size is needed beforehand. A file that does not
// open gives an empty text, in which the parsers find no number. Reading stops once about 1 MiB is
// held.
std::string ReadSmallFile(const char* path) {
  std::string text;
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() < (1u << 20);)
    text.append(buffer, n);
  std::fclose(f);
  return text;
}

// from_chars skips no blanks itself, hence the search for the start. Text after the number, such
// as " kB", is ignored. A word such as "max" or a number too large for 64 bits gives nullopt.
std::optional<std::uint64_t> LeadingNumber(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() + start) return std::nullopt;
  return value;
}

// "<key> <number> kB" as bytes.
std::optional<std::uint64_t> KilobytesAfter(std::string_view text, std::string_view key) {
  // The key must stand at the start of a line, and the first line that has it decides, even when
  // its number is unusable.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    if (line.substr(0, key.size()) == key) {
      const std::optional<std::uint64_t> kb = LeadingNumber(line.substr(key.size()));
      // The bound is checked before multiplying, so the product cannot wrap; 2048 kB gives
      // 2097152.
      if (kb && *kb <= kUnlimited / 1024) return *kb * 1024;
      return std::nullopt;
    }
    at = end + 1;
  }
  return std::nullopt;
}

// Stops at 0, since an unsigned difference would wrap to a huge value when more is used than the
// limit allows.
std::uint64_t Left(std::uint64_t limit, std::uint64_t used) { return limit > used ? limit - used : 0; }

#ifdef __linux__
// What a resource limit of the process leaves beside what it already uses.
std::uint64_t LeftUnderLimit(int resource, std::string_view status, std::string_view usedKey) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnlimited;
  // Without a usage line the whole limit counts as left.
  const std::optional<std::uint64_t> used = StatusBytesOf(status, usedKey);
  return Left(static_cast<std::uint64_t>(limit.rlim_cur), used.value_or(0));
}

// A memory limit of the process's control group (version 2), if it has one.
std::uint64_t LeftInControlGroup() {
  const std::string groups = ReadSmallFile("/proc/self/cgroup");
  const std::size_t at = groups.find("0::");
  if (at == std::string::npos || (at != 0 && groups[at - 1] != '\n')) return kUnlimited;
  // The group's path follows "0::" up to the end of the line, so "0::/a" leads to the folder
  // /sys/fs/cgroup/a/.
  std::string folder = "/sys/fs/cgroup" + groups.substr(at + 3, groups.find('\n', at) - at - 3);
  if (folder.back() != '/') folder += '/';
  const std::optional<std::uint64_t> max = LeadingNumber(ReadSmallFile((folder + "memory.max").c_str()));
  const std::optional<std::uint64_t> current = LeadingNumber(ReadSmallFile((folder + "memory.current").c_str()));
  // Both numbers are needed: a group without a limit has "max" in memory.max, which does not parse
  // and so counts as unlimited.
  return max && current ? Left(*max, *current) : kUnlimited;
}
#endif

std::uint64_t FrameBytes(std::uint64_t n, std::uint64_t m, std::int32_t displayType) {
  if (displayType == 1) return n * kPointsModeBytesPerPoint;
  return n * kFrameBytesPerPoint + m * (displayType == 2 ? kLineFrameBytesPerTriangle : kSurfaceFrameBytesPerTriangle);
}

std::uint64_t Sum(std::uint64_t a, std::uint64_t b) { return a > kUnlimited - b ? kUnlimited : a + b; }


struct ModelMemoryParts {
  std::uint64_t arrays = 0;
  std::uint64_t listing = 0;
  std::uint64_t frames = 0;
};

ModelMemoryParts ModelMemoryPartsOf(std::int64_t points, std::int64_t triangles, std::int32_t displayType) {
  const std::uint64_t n = NonNegative(points), m = NonNegative(triangles);
  const std::uint64_t triangleLine = 2 + 3 * (1 + Digits(n));
  ModelMemoryParts parts;
  parts.arrays = kFixedBytes + n * kArrayBytesPerPoint + m * kArrayBytesPerTriangle;
  parts.listing = n * kListingBytesPerPoint + m * triangleLine;
  parts.frames = FrameBytes(n, m, displayType);
  return parts;
}

}  // namespace

std::uint64_t ModelMemoryBytes(std::int64_t points, std::int64_t triangles, std::uint64_t held,
                               const DrawingPlan& frames, bool listingLater) {
  ModelMemoryParts parts = ModelMemoryPartsOf(points, triangles, frames.displayType);
  if (!frames.drawn) parts.frames = 0;
  // The frames of the model shown have grown the buffers already; the new one's take them over.
  const std::uint64_t shown =
      FrameBytes(NonNegative(frames.shownPoints), NonNegative(frames.shownTriangles), frames.displayType);
  const std::uint64_t drawn = parts.frames > shown ? parts.frames - shown : 0;
  // The held bytes go before the first frame; a listing left for later comes after it, and
  // until then the build's order of the triangles is kept for it, except where triangle j
  // names points 3j - 2 to 3j (as in every STL file, whose counts say so). By then the model
  // replaced has given its arrays and listing back.
  if (listingLater) {
    const std::uint64_t kept = points == 3 * triangles ? 0 : NonNegative(triangles) * sizeof(TriangleVertices);
    const std::uint64_t afterFirstFrame = Sum(drawn, parts.listing);
    const std::uint64_t beyondGone = afterFirstFrame > frames.shownBytes ? afterFirstFrame - frames.shownBytes : 0;
    return Sum(Sum(parts.arrays, kept), std::max(held, beyondGone));
  }
  return Sum(Sum(parts.arrays, parts.listing), std::max(held, drawn));
}

std::uint64_t ModelArrayBytes(const ModelStore& store) {
  // Capacity, not size, because a vector keeps its spare room allocated.
  return store.Points.capacity() * sizeof(ModelPoint) + store.DrawPoints.capacity() * sizeof(ModelPoint) +
         store.Triangles.capacity() * sizeof(ModelTriangle);
}

DrawingPlan PlanReplacing(const ModelStore& shown, std::int32_t displayType) {
  DrawingPlan plan;
  plan.displayType = displayType;
  plan.shownPoints = shown.PointCount();
  plan.shownTriangles = shown.TriangleCount();
  // Points mode's drawing copy of the points counts with the frames the new model takes over.
  plan.shownBytes = shown.Points.capacity() * sizeof(ModelPoint) + shown.Triangles.capacity() * sizeof(ModelTriangle) +
                    (shown.Listing ? shown.Listing->capacity() : 0);
  return plan;
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void GiveLargeBlocksBackAtOnce() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

CheckedNeeds NeedsChecked() {
  return {lastNeed.load(std::memory_order_relaxed), largestNeed.load(std::memory_order_relaxed)};
}

void ForgetNeedsChecked() {
  lastNeed.store(0, std::memory_order_relaxed);
  largestNeed.store(0, std::memory_order_relaxed);
}

std::optional<std::uint64_t> MemAvailableOf(std::string_view meminfo) {
  return KilobytesAfter(meminfo, "MemAvailable:");
}

std::optional<std::uint64_t> StatusBytesOf(std::string_view status, std::string_view key) {
  return KilobytesAfter(status, key);
}

std::uint64_t AvailableMemoryBytes() {
  std::uint64_t available = MemAvailableOf(ReadSmallFile("/proc/meminfo")).value_or(kUnlimited);
#ifdef __linux__
  const std::string status = ReadSmallFile("/proc/self/status");
  available = std::min(available, LeftUnderLimit(RLIMIT_AS, status, "VmSize:"));
  available = std::min(available, LeftUnderLimit(RLIMIT_DATA, status, "VmData:"));
  available = std::min(available, LeftInControlGroup());
#endif
  return available;
}

MemoryCheck CheckModelMemory(const ModelStore& current, std::int64_t points, std::int64_t triangles,
                             std::uint64_t alsoHeld, std::optional<std::uint64_t> available) {
  MemoryCheck check;
  check.needed = ModelMemoryBytes(points, triangles, alsoHeld, current.Frames, current.LeaveForLater.listing);
  NoteNeed(check.needed);
  const std::uint64_t left = available.value_or(AvailableMemoryBytes());
  const std::uint64_t returned = ModelArrayBytes(current);
  check.available = left > kUnlimited - returned ? kUnlimited : left + returned;
  check.fits = check.needed <= check.available;
  return check;
}

}  // namespace veltra
