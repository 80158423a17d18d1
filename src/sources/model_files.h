#pragma once
// The three model file readers and the choice among model sources. None of them scales or
// draws: the caller fits and redraws whatever the store then holds, and shows what the
// returned outcome says (DescribeLoadOutcome).
#include <string>

#include "equations/equation_list.h"
#include "equations/surface_outcome.h"
#include "model/build_progress.h"
#include "model/model_store.h"
#include "model/view_state.h"
#include "sources/load_outcome.h"

namespace veltra {

// Text STL. A file that cannot be opened (NotOpened) or whose first line does not start with
// "solid" (NotThisKind) leaves the store untouched.
LoadOutcome ReadStlTextFile(ModelStore& store, const std::string& path);
// Binary STL. Replaces the model even when the file cannot be opened (an empty one); missing
// bytes read as zero (ReadPartly).
LoadOutcome ReadStlBinaryFile(ModelStore& store, const std::string& path);
// ".stl": binary when the file's size is exactly 84 + 50 x the count at bytes 80..83, read as
// ReadStlBinaryFile reads it; otherwise text, read word by word (stl_words.h). A file that
// cannot be opened (NotOpened) or a text whose first word does not begin with "solid"
// (NotThisKind) leaves the store untouched.
LoadOutcome ReadStlFile(ModelStore& store, const std::string& path);
// TOV. A file that cannot be opened (NotOpened) or whose line 1 does not start with
// "zq3DModel" (NotThisKind) leaves the store untouched.
LoadOutcome ReadTovFile(ModelStore& store, const std::string& path);

// The extension of the path's file-name part, lower-cased ("" when it has none).
std::string ModelFileExtension(const std::string& path);
// Runs the reader for the extension ("tov", "stl", "stla", "stlb", and through the library
// "obj", "ply", "off", "3mf", "gltf", "glb", in any case); any other loads nothing (NoReader).
// Points with a coordinate that is no finite number, and the triangles that use them, are left
// out of the model built, and the outcome counts them (LoadOutcome::leftOut). When that leaves
// no point, or no triangle of a file that had some, the outcome is NoTriangles: the store is
// then emptied, its ListingVersion as before (callers build into a store of their own and keep
// the model they show).
LoadOutcome LoadModelFile(ModelStore& store, const std::string& path);
// The same, showing how far it has come and stopping when asked (Cancelled; see LoadResult).
LoadOutcome LoadModelFile(ModelStore& store, const std::string& path, BuildProgress* progress);
// Not empty, no "?" or "*", not ending in ":", and names an existing file that is no folder.
bool ModelFileExists(const std::string& path);
// Steps ModelType cube -> sphere -> equation surface -> model file -> cube and builds it; the
// outcome is the model file's when one was loaded, else ReadWhole.
LoadOutcome CycleModel(ModelStore& store, ViewState& view, const EquationList& equations);
// The same with a progress for the file or the surface; `surface`, if given, receives the
// equation surface's outcome when the cycle built one.
LoadOutcome CycleModel(ModelStore& store, ViewState& view, const EquationList& equations,
                       BuildProgress* progress, SurfaceOutcome* surface);

}  // namespace veltra
