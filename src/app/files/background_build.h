#pragma once
// Builds that replace the model shown. Each builds into a store of its own and puts it in place
// only when it is complete, so the model before stays whole until then: while a long build
// runs away from the window's thread (the window is then still drawn, laid out and asked to
// stop), and when a build is stopped or runs out of memory. The memory check of the readers and
// the generator sees the model before as still held, which it is.
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "app/core/program_state.h"
#include "app/core/shell.h"
#include "model/build_progress.h"

namespace veltra {

enum class BuildEnd {
  Finished,     // the builder returned; its model is shown if it made one
  Stopped,      // asked to stop (Escape, Cancel, closing the window): the model before stays
  OutOfMemory,  // an allocation failed inside the builder: the model before stays
};

using ModelBuilder = std::function<void(ModelStore& store, BuildProgress* progress)>;

// Runs the builder through Shell::RunInBackground, under the busy cursor, with `what` saying
// on the progress bar and in the panel what is being built. The status bar's first part,
// which told of the model before, is cleared as the build starts: every build ends with its
// own line there. A builder that leaves its store untouched (a file of another kind) changes
// nothing. Where the shell reports shown frames the build leaves the listing, and the colours
// while Gradient is off, for Application::FrameShown.
BuildEnd BuildInBackground(ProgramState& state, Shell& shell, const BuildTitle& what,
                           const ModelBuilder& build);
// The same on the window's thread, for the built-in models, which take no time.
BuildEnd BuildAtOnce(ProgramState& state, const ModelBuilder& build);

// Runs work; an allocation failure in it (std::bad_alloc, or std::length_error from a vector
// asked for more than it can hold) leaves the model as it is and puts a line into the status
// bar's first part, "The memory ran out <where>". False when that happened.
bool SurviveOutOfMemory(ProgramState& state, Shell& shell, const char* where,
                        const std::function<void()>& work);

}  // namespace veltra
