#pragma once
// What the command line asks for. The window opens a model file given as an argument; the
// headless uses (--render, --info, --stages, --help, --version) run without any window
// system.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace veltra {

enum class RunMode { Window, Render, Info, Stages, Help, Version, Error };

struct CommandLine {
  RunMode mode = RunMode::Window;
  std::string modelFile;   // FILE, or empty for the stored model
  std::string outputFile;  // --render OUT.png
  int width = 800;         // --size WxH
  int height = 600;
  // --set Key=Value, in the order given; each overrides one key of the settings file.
  std::vector<std::pair<std::string, std::string>> overrides;
  // --turn X,Y,Z: degrees about x, then y, then z, given to the fitted model before the first
  // frame (--render, --info, --stages).
  std::optional<std::array<double, 3>> turn;
  // --frames N: the pictures of the animation (--render) or the frames timed (--stages); 0
  // when not given.
  int frames = 0;
  std::string error;  // why the command line was refused (RunMode::Error)
};

// The most pictures --frames may ask for.
inline constexpr int kMaxFrames = 100000;

// The arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
// The usage text, lines ended by LF.
std::string UsageText();
// "veltra X.Y.Z" and a line end.
std::string VersionText();

}  // namespace veltra
