#pragma once
// A few threads kept waiting for the parts of a frame that split well: the geometry passes over
// chunks of points or triangles, the independent ranges of the depth sort, and the horizontal
// bands of the picture. Every task writes only its own items or rows, so the result is the
// same as doing the tasks one after another; only the time changes.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "model/check.h"

namespace veltra {

// Threads the frame may use: the process's CPU affinity, at least 1, or the count forced
// (ForceWorkerCount).
std::size_t FrameWorkers();

// Calls task(k) for k in 0..count-1, spread over the waiting threads and the caller, and
// returns when all have returned. The first exception a task throws (an allocation that fails)
// is thrown again here once every task has ended.
void RunTasks(std::size_t count, const std::function<void(std::size_t)>& task);

// The most pieces a pass is cut into: a few per worker, taken as they come, so a worker whose
// pieces cost less (culled triangles, say, which gather at one end of a sorted frame) takes
// more of them instead of waiting for the other; one without helpers.
inline std::size_t FramePieces() {
  const std::size_t workers = FrameWorkers();
  return workers < 2 ? 1 : 4 * workers;
}

// task(begin, end) over consecutive pieces of [first, last) of at least grain items each.
template <class Task>
void ForEachPiece(std::size_t first, std::size_t last, std::size_t grain, Task&& task) {
  if (last <= first) return;
  const std::size_t count = last - first;
  std::size_t pieces = count / (grain ? grain : 1);
  if (pieces > FramePieces()) pieces = FramePieces();
  if (pieces < 2) {
    task(first, last);
    return;
  }
  RunTasks(pieces, [&](std::size_t k) {
    VELTRA_ASSERT(k < pieces);
    task(first + count * k / pieces, first + count * (k + 1) / pieces);
  });
}

// How many pieces of at least grain items a numbered pass cuts count items into (see
// ForEachOfPieces): at least one, at most FramePieces().
inline std::size_t NumberedPieces(std::size_t count, std::size_t grain) {
  return std::max<std::size_t>(1, std::min(FramePieces(), count / (grain ? grain : 1)));
}

// task(begin, end, k) over the k-th of `pieces` consecutive pieces of [first, last).
template <class Task>
void ForEachOfPieces(std::size_t first, std::size_t last, std::size_t pieces, Task&& task) {
  const std::size_t count = last > first ? last - first : 0;
  RunTasks(pieces, [&](std::size_t k) {
    VELTRA_ASSERT(k < pieces);
    task(first + count * k / pieces, first + count * (k + 1) / pieces, k);
  });
}

}  // namespace veltra
