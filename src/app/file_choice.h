#pragma once
// The window half of choosing and loading a model file.
#include <string>

#include "app/program_state.h"
#include "app/shell.h"

namespace veltra {

// The open-file dialog, starting from CurrentFileName (its first 259 characters): the chosen
// path when it names an existing file, else empty. Changes nothing else.
std::string SelectFile(const ViewState& view, Shell& shell);
// LoadModelFile on CurrentFileName under the busy cursor.
void LoadCurrentModelFile(ProgramState& state, Shell& shell);

}  // namespace veltra
