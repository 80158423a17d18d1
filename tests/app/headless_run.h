#pragma once
// The program run without a window on a command line, its settings and equation files in a
// temporary folder, what it printed kept.
#include <sstream>
#include <string>
#include <vector>

#include "app/application/headless.h"
#include "support/temp_folder.h"

namespace veltra::testing {

struct RunResult {
  int status = -1;
  std::string out, err;
};

inline RunResult RunLine(const TempFolder& folder, const std::vector<std::string>& args) {
  const ProgramPaths paths{folder.File("veltra.ini"), folder.File("equations.txt")};
  std::ostringstream out, err;
  RunResult run;
  run.status = RunHeadless(ParseCommandLine(args), paths, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// "--render <out> --size 160x120" and a "--set" for each of `settings` (Key=Value): the small
// picture whose pixels the tests count.
inline std::vector<std::string> RenderArgs(const std::string& out, const std::vector<std::string>& settings) {
  std::vector<std::string> args = {"--render", out, "--size", "160x120"};
  for (const std::string& s : settings) args.insert(args.end(), {"--set", s});
  return args;
}

}  // namespace veltra::testing
