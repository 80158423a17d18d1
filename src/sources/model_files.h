#pragma once
// The three model file readers and the choice among model sources. None of them scales,
// draws or reports: the caller fits and redraws whatever the store then holds.
#include <string>

#include "equations/equation_list.h"
#include "model/model_store.h"
#include "model/view_state.h"

namespace veltra {

// Text STL. A file that cannot be opened or whose first line does not start with "solid"
// leaves the store untouched.
void ReadStlTextFile(ModelStore& store, const std::string& path);
// Binary STL. Always replaces the model; missing bytes read as zero.
void ReadStlBinaryFile(ModelStore& store, const std::string& path);
// TOV. A file that cannot be opened or whose line 1 does not start with "zq3DModel" leaves
// the store untouched.
void ReadTovFile(ModelStore& store, const std::string& path);

// The extension of the path's file-name part, lower-cased ("" when it has none).
std::string ModelFileExtension(const std::string& path);
// Runs the reader for the extension ("tov", "stla", "stlb"); any other loads nothing.
void LoadModelFile(ModelStore& store, const std::string& path);
// Not empty, no "?" or "*", not ending in ":", and names an existing file that is no folder.
bool ModelFileExists(const std::string& path);
// Steps ModelType cube -> sphere -> equation surface -> model file -> cube and builds it.
void CycleModel(ModelStore& store, ViewState& view, const EquationList& equations);

}  // namespace veltra
