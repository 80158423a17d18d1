#pragma once
// The build protocol every model builder follows:
//   BeginModel(store, N, M);           // fresh arrays 0..N and 0..M, every field zero
//   ... fill x, y, z of points 1..N and the vertices of triangles 1..M ...
//   FinishModel(store);                // sources, drawing copies, end markers, colours, listing
#include <cstdint>

#include "model/model_store.h"

namespace veltra {

// Discards the three arrays and creates them anew with every field zero: Points and
// DrawPoints 0..pointCount, Triangles 0..triangleCount. A negative count, or one beyond what
// a 32-bit index can name, creates no array (the store then reads that count as -1, a list
// without items); callers check counts from files against their own limits first.
void BeginModel(ModelStore& store, std::int64_t pointCount, std::int64_t triangleCount);
// Steps 3 to 5 of the protocol: srcX..srcZ := x..z and DrawPoints' x..z := the same; end
// marker -1 on point 1, then +1 on point N; SetPointColors, SetTriangleColors,
// BuildModelListing.
void FinishModel(ModelStore& store);

}  // namespace veltra
