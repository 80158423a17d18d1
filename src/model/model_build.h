#pragma once
// The build protocol every model builder follows:
//   BeginModel(store, N, M);           // fresh arrays 0..N and 0..M, every field zero
//   ... fill x, y, z of points 1..N and the vertices of triangles 1..M ...
//   FinishModel(store);                // sources, drawing copies, end markers, colours, listing
#include <cstdint>

#include "model/build_progress.h"
#include "model/model_store.h"

namespace veltra {

// Discards the three arrays and creates Points 0..pointCount and Triangles 0..triangleCount
// anew with every field zero. A negative count, or one beyond what a 32-bit index can name,
// creates no array (the store then reads that count as -1, a list without items); callers
// check counts from files against their own limits first. DrawPoints is left empty: only
// points mode draws from it, and its first frame there makes it (PrepareDrawPoints) and copies
// every record whole into it, which is all a drawing of it ever shows.
void BeginModel(ModelStore& store, std::int64_t pointCount, std::int64_t triangleCount);
// The same for a build someone watches: making a large model's arrays ready takes long where
// fresh memory is slow to come by, so it stops when asked, leaving the arrays empty. The
// builder looks at StopAsked afterwards.
void BeginModel(ModelStore& store, std::int64_t pointCount, std::int64_t triangleCount,
                const BuildProgress* progress);
// The same, the making ready counting `units` of the progress's work in step with the bytes
// it maps, all of them once the arrays are there (the reader put them ahead).
void BeginModel(ModelStore& store, std::int64_t pointCount, std::int64_t triangleCount, BuildProgress* progress,
                std::uint64_t units);
// Steps 3 to 5 of the protocol: srcX..srcZ := x..z (and DrawPoints' x..z := the same while
// DrawPoints exists); end marker -1 on point 1, then +1 on point N; SetPointColors,
// SetTriangleColors, BuildModelListing.
void FinishModel(ModelStore& store);
// DrawPoints the size of Points, for a frame in points mode: left as it is when it has that
// size, else made anew with every field zero (a build leaves it empty). DrawPoints is always
// either empty or the size of Points.
void PrepareDrawPoints(ModelStore& store);

}  // namespace veltra
