#pragma once
// The pictures --render makes: one frame of the model as the window would show it at start, or
// with --frames the animation's frames one after the other, each turned by one step as the
// timer or "Step" turns it. --turn turns the fitted model first.
#include <array>
#include <iosfwd>
#include <string>

#include "app/application/command_line.h"
#include "app/core/program_state.h"

namespace veltra {

// The fitted model turned by degrees about x, then y, then z: the rotations a step makes, by
// these angles.
void TurnModel(ModelStore& store, const std::array<double, 3>& degrees);

// Fits the model to width x height and gives it the turn, when one is asked for.
void FitAndTurn(const CommandLine& line, ModelStore& store);

// Picture k (from 1) of count: OUT-001.png for OUT.png, the number with as many digits as
// count has (at least three); a name without an extension gets ".png".
std::string FramePictureName(const std::string& out, int k, int count);

// Draws and writes the pictures line asks for; 0 when all were written, else 1 after the reason
// on err.
int RenderPictures(const CommandLine& line, ProgramState& state, std::ostream& err);

}  // namespace veltra
