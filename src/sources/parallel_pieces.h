#pragma once
// Independent pieces of one large file read on several threads. The work of every piece
// writes only its own part of the result, so nothing is shared or locked; the call returns
// when every piece is done.
#include <cstddef>
#include <functional>

#include "model/build_progress.h"

namespace veltra {

// What a piece done counts on the progress: one unit, or what the work itself counts (the
// bytes of the piece, say, when the pieces differ in length).
enum class PieceUnits { One, CountedByTheWork };

// Runs work(i) for i = 0 .. count-1 on up to `threads` threads (0: one per processor the
// program may use). An exception thrown by a piece is passed on to the caller after every
// thread has stopped. With a progress, every piece done counts as `units` says, and once a
// stop is asked the pieces not yet begun are left out (the caller looks at StopAsked
// afterwards).
void RunPieces(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work,
               BuildProgress* progress = nullptr, PieceUnits units = PieceUnits::One);

}  // namespace veltra
