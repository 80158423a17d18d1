#pragma once
// What a model costs in this program, and whether the machine can still give it. Every
// builder that sizes a model from a file asks before it takes the memory, so a model that
// does not fit is refused and the one before stays, instead of the program failing halfway.
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/model_store.h"

namespace veltra {

// The bytes a model of `points` points and `triangles` triangles holds once built and drawn:
// the three arrays, the listing, and the buffers a frame keeps per point and per triangle.
// Measured on models of 10 to 3,000,000 points and 10 to 2,000,000 triangles, drawn in every
// display mode with sorting and culling: the arrays take 80 bytes a point and 28 a triangle,
// the listing about 20 a point and 2 + 3 x (1 + digits of N) a triangle, the frame's memory
// (FrameMemory) up to 62 a point and 101 a triangle, counted as 72 and 112. The one place to
// change when the memory a model takes changes.
std::uint64_t ModelMemoryBytes(std::int64_t points, std::int64_t triangles);

// The bytes the store's arrays hold now; a build gives them back before it takes its own.
std::uint64_t ModelArrayBytes(const ModelStore& store);

// What the process can still take: the least of the memory the system has available
// (MemAvailable), the address space left under the process's limit (RLIMIT_AS), the data
// space left under its limit (RLIMIT_DATA), and what its control group still allows.
std::uint64_t AvailableMemoryBytes();

struct MemoryCheck {
  bool fits = true;
  std::uint64_t needed = 0;     // the model, and what the reader holds besides while it builds
  std::uint64_t available = 0;  // what the process can take, with the arrays a build gives back
};

// Whether a model of these counts fits beside `alsoHeld` bytes (the file a reader holds),
// replacing the model `current` holds. `available` overrides what the system says.
MemoryCheck CheckModelMemory(const ModelStore& current, std::int64_t points, std::int64_t triangles,
                             std::uint64_t alsoHeld = 0,
                             std::optional<std::uint64_t> available = std::nullopt);

// The value of the "MemAvailable:" line of /proc/meminfo in bytes, if it has one.
std::optional<std::uint64_t> MemAvailableOf(std::string_view meminfo);
// The value after `key` (e.g. "VmSize:") in /proc/self/status, in bytes, if there is one.
std::optional<std::uint64_t> StatusBytesOf(std::string_view status, std::string_view key);

}  // namespace veltra
