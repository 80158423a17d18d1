#pragma once
// What a model costs in this program, and whether the machine can still give it. Every
// builder that sizes a model from a file asks before it takes the memory, so a model that
// does not fit is refused and the one before stays, instead of the program failing halfway.
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/model_store.h"

namespace veltra {

// What a model of `points` points and `triangles` triangles adds to the program's memory at
// its peak, built and drawn: its arrays (40 bytes a point, 28 a triangle), its listing (up to
// 16 bytes a point and 2 + 3 x (1 + digits of N) a triangle) and the buffers its frames keep,
// which depend on the display mode (DrawingPlan). `held` bytes that the builder holds beside the
// arrays while it builds (a text file's bytes) count where they are more than what comes after
// them: the frames, and the listing where the build leaves it for later (`listingLater`).
// Measured against the peak resident memory of the program for every model kind and display
// mode (scripts/memory_peaks.sh). The one place to change when the memory a model takes changes.
std::uint64_t ModelMemoryBytes(std::int64_t points, std::int64_t triangles, std::uint64_t held = 0,
                               const DrawingPlan& frames = DrawingPlan{}, bool listingLater = false);

// The bytes the store's arrays hold now; a build gives them back before it takes its own.
std::uint64_t ModelArrayBytes(const ModelStore& store);

// How a model built beside `shown` (a second store, while `shown` stays on the screen) will be
// drawn in `displayType`: in the buffers the shown model's frames have grown, and once it has
// taken the shown model's place, in the memory that model's arrays and listing gave back.
DrawingPlan PlanReplacing(const ModelStore& shown, std::int32_t displayType);

// What the process can still take: the least of the memory the system has available
// (MemAvailable), the address space left under the process's limit (RLIMIT_AS), the data
// space left under its limit (RLIMIT_DATA), and what its control group still allows.
std::uint64_t AvailableMemoryBytes();

struct MemoryCheck {
  bool fits = true;
  std::uint64_t needed = 0;     // the model, and what the reader holds besides while it builds
  std::uint64_t available = 0;  // what the process can take, with the arrays a build gives back
};

// Whether a model of these counts fits beside `alsoHeld` bytes (the file a reader holds, or
// an importer's own copy of the model), built into `current`: what the arrays `current` holds
// give back counts as available, and its DrawingPlan and LeaveForLater say how the model will be
// drawn and listed. `available` overrides what the system says. Every reader calls this (or
// RefuseTooLarge of sources/load_checks.h) with the counts before it takes their memory.
MemoryCheck CheckModelMemory(const ModelStore& current, std::int64_t points, std::int64_t triangles,
                             std::uint64_t alsoHeld = 0,
                             std::optional<std::uint64_t> available = std::nullopt);

// Gives the memory freed so far that the allocator keeps for later back to the system (where
// the C library offers it): after a model is replaced, so that the one before, freed in pieces
// of every size over the allocator's areas, leaves no resident memory behind.
void ReturnFreeMemory();

// Every block of a mebibyte or more gets a mapping of its own, given back to the system when it
// is freed. Without this the C library raises its threshold for that to the largest block freed
// so far (up to 32 MiB), and later blocks below it (a model's triangles, a frame's buffers, the
// window's pictures) come from its heaps, where those freed between two ReturnFreeMemory calls
// stay resident: in a long run of the window its resident memory crept up by some 70 MB in
// 15 minutes while what it held grew by 12 MB. The window calls this before anything else.
void GiveLargeBlocksBackAtOnce();

// What CheckModelMemory weighed in this process: the need of its last call and the largest
// need of any call (0 before the first), for bench/model_estimate to set what a reader counted
// beside what its model then takes.
struct CheckedNeeds {
  std::uint64_t last = 0;
  std::uint64_t largest = 0;
};
CheckedNeeds NeedsChecked();
void ForgetNeedsChecked();

// The value of the "MemAvailable:" line of /proc/meminfo in bytes, if it has one.
std::optional<std::uint64_t> MemAvailableOf(std::string_view meminfo);
// The value after `key` (e.g. "VmSize:") in /proc/self/status, in bytes, if there is one.
std::optional<std::uint64_t> StatusBytesOf(std::string_view status, std::string_view key);

}  // namespace veltra
