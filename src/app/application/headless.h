#pragma once
// The uses of the program without a window: pictures of a model (--render), the information
// panel's text (--info) and the time of the frame's stages (--stages). They read the settings
// and equation files and write nothing but the pictures.
#include <iosfwd>

#include "app/application/command_line.h"
#include "app/core/program_paths.h"

namespace veltra {

// Runs line (RunMode::Render, RunMode::Info or RunMode::Stages); returns the program's exit status, 0 when it
// succeeded, 1 after writing the reason to err.
int RunHeadless(const CommandLine& line, const ProgramPaths& paths, std::ostream& out,
                std::ostream& err);

}  // namespace veltra
