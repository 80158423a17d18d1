#pragma once
// What became of an equation surface, and the one line the window shows for it.
#include <cstdint>
#include <string>

namespace veltra {

enum class SurfaceResult {
  Built,        // the surface of the entry's grid
  NoEntry,      // the list holds no entry: an empty model
  GridRefused,  // the entry's grid cannot be built (`reason`): an empty model
  TooLarge,     // the surface would not fit in the memory the program can have; the store stays
  Cancelled,    // asked to stop (BuildProgress) between columns: the store holds an empty model
  // The memory ran out while it was built (an allocation failed in spite of the check); the
  // caller, which built into a store of its own, keeps the model before.
  OutOfMemory,
};

struct SurfaceOutcome {
  SurfaceResult result = SurfaceResult::Built;
  // GridRefused: why, e.g. "XStep is 0", "2,001 x 2,000 points are more than 4,000,000".
  std::string reason;
  // TooLarge: the points of the grid, the bytes its surface would need and those left.
  std::int64_t points = 0;
  std::uint64_t bytesNeeded = 0;
  std::uint64_t bytesAvailable = 0;
};

// Empty for Built, else e.g.
//   No surface: XStep is 0
//   The surface of 4,000,000 points needs 2,011 MiB of memory, 1,024 MiB are available
std::string DescribeSurfaceOutcome(const SurfaceOutcome& outcome);

}  // namespace veltra
