/*
 * Turns the program's arguments into a CommandLine that says which mode to run and with what.
 * ParseCommandLine walks them once from left to right and hands options with a value to
 * ReadOption, whose readers accept a text only if all of it fits. The first error ends the walk
 * with a line in mode Error. What passes goes through Checked, which tests whether the options
 * suit the mode, since that mode may come after them.
 */
#include "app/application/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "pipeline/raster/raster_surface.h"
#include "veltra_version.h"

namespace veltra {
namespace {

CommandLine Refused(std::string why) {
  // Starts from a fresh line, so nothing read before the error reaches the caller.
  CommandLine line;
  line.mode = RunMode::Error;
  line.error = std::move(why);
  return line;
}

// "WxH" with both sides whole numbers from 1 to the surface's largest side.
bool ReadSize(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  auto side = [](std::string_view digits, int& out) {
    const char* end = digits.data() + digits.size();
    const auto [stop, ec] = std::from_chars(digits.data(), end, out);
    // The number must use up its whole text: "800x600x2" splits at the first x, and "600x2" then
    // stops too early. A side too large for an int is reported through ec, and a negative one
    // fails the range.
    return ec == std::errc() && stop == end && out >= 1 && out <= RasterSurface::kMaxSide;
  };
  return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

// "X,Y,Z": three finite numbers of degrees.
bool ReadTurn(std::string_view text, std::array<double, 3>& turn) {
  for (std::size_t k = 0; k < 3; ++k) {
    // The third number takes all that is left, so a fourth one is refused: in "1,2,3,4" the last
    // piece is "3,4", and reading stops at its comma.
    const std::size_t comma = k < 2 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return false;
    std::string_view number = text.substr(0, comma);
    // std::from_chars does not accept a leading plus, so "+90" is read as "90".
    if (!number.empty() && number[0] == '+') number.remove_prefix(1);
    const char* end = number.data() + number.size();
    const auto [stop, ec] = std::from_chars(number.data(), end, turn[k]);
    // std::from_chars also reads "inf" and "nan", hence the test for finite values.
    if (ec != std::errc() || stop != end || !std::isfinite(turn[k])) return false;
    // After the last number there is no comma to skip, and comma + 1 would be one more than the
    // text holds, which remove_prefix does not allow. For a final "0" the minimum is 1, not 2.
    text.remove_prefix(std::min(text.size(), comma + 1));
  }
  return true;
}

bool ReadFrames(std::string_view text, int& frames) {
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, frames);
  // Zero is refused, which leaves it free to mean "not given" in Checked.
  return ec == std::errc() && stop == end && frames >= 1 && frames <= kMaxFrames;
}

constexpr const char* kModesExclude = "--render, --info and --stages exclude each other";

bool SetsMode(CommandLine& line, RunMode mode) {
  // Window stands for no mode chosen yet. Giving the same mode twice is accepted, but "--info
  // --stages" is not.
  if (line.mode != RunMode::Window && line.mode != mode) return false;
  line.mode = mode;
  return true;
}

// One option with its value; false with line.error set when it is refused.
bool ReadOption(CommandLine& line, const std::string& option, const std::string* value) {
  // Null means that the option was the last argument.
  if (value == nullptr) {
    line.error = option + " needs a value";
    return false;
  }
  if (option == "--render") {
    line.outputFile = *value;
    if (!SetsMode(line, RunMode::Render)) line.error = kModesExclude;
  } else if (option == "--size") {
    if (!ReadSize(*value, line.width, line.height))
      line.error = "--size wants WxH, each side from 1 to " +
                   std::to_string(RasterSurface::kMaxSide) + ", not " + *value;
  } else if (option == "--turn") {
    std::array<double, 3> turn{};
    if (ReadTurn(*value, turn))
      line.turn = turn;
    else
      line.error = "--turn wants X,Y,Z in degrees, not " + *value;
  } else if (option == "--frames") {
    if (!ReadFrames(*value, line.frames))
      line.error = "--frames wants a number from 1 to " + std::to_string(kMaxFrames) + ", not " +
                   *value;
  } else {
    // Reached by --set, the only option of TakesValue without a branch above. An option added
    // there needs its own branch here, or it is read as Key=Value.
    const std::size_t equals = value->find('=');
    if (equals == std::string::npos || equals == 0)
      line.error = "--set wants Key=Value, not " + *value;
    else
      line.overrides.emplace_back(value->substr(0, equals), value->substr(equals + 1));
  }
  return line.error.empty();
}

bool TakesValue(const std::string& arg) {
  return arg == "--render" || arg == "--size" || arg == "--set" || arg == "--turn" ||
         arg == "--frames";
}

bool Headless(RunMode mode) {
  return mode == RunMode::Render || mode == RunMode::Info || mode == RunMode::Stages;
}

// After the options have been read: what they ask for must make sense together.
CommandLine Checked(CommandLine line, bool sizeGiven) {
  // Info runs without a window but makes no picture, so it takes --set and --turn but neither
  // --size nor --frames.
  const bool pictures = line.mode == RunMode::Render || line.mode == RunMode::Stages;
  // The caller passes whether --size appeared, because width and height alone do not tell a given
  // size from a default one.
  if (sizeGiven && !pictures) return Refused("--size needs --render or --stages");
  if (line.frames != 0 && !pictures) return Refused("--frames needs --render or --stages");
  if (!line.overrides.empty() && !Headless(line.mode))
    return Refused("--set needs --render, --info or --stages");
  if (line.turn && !Headless(line.mode))
    return Refused("--turn needs --render, --info or --stages");
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool sizeGiven = false;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnd && arg == "--") {
      // From here on even a name that begins with a dash is taken as the model file, as in "veltra
      // -- -part.stl".
      optionsEnd = true;
    } else if (!optionsEnd && (arg == "--help" || arg == "-h")) {
      line.mode = RunMode::Help;
      // Leaves at once: later arguments are not read and Checked is skipped, though an error
      // further left has already been returned.
      return line;
    } else if (!optionsEnd && arg == "--version") {
      line.mode = RunMode::Version;
      return line;
    } else if (!optionsEnd && (arg == "--info" || arg == "--stages")) {
      if (!SetsMode(line, arg == "--info" ? RunMode::Info : RunMode::Stages))
        return Refused(kModesExclude);
    } else if (!optionsEnd && TakesValue(arg)) {
      // The next argument is used up as the value whatever it looks like: "--render --info" writes
      // to a file named "--info". The raised index keeps the loop from reading it again.
      const std::string* value = i + 1 < args.size() ? &args[++i] : nullptr;
      if (!ReadOption(line, arg, value)) return Refused(line.error);
      sizeGiven = sizeGiven || arg == "--size";
    } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
      return Refused("unknown option " + arg);
    } else if (line.modelFile.empty()) {
      line.modelFile = arg;
    } else {
      return Refused("more than one model file: " + line.modelFile + " and " + arg);
    }
  }
  return Checked(std::move(line), sizeGiven);
}

// The defaults and file endings are written out as plain text here, so they have to be kept in
// step with the code by hand.
std::string UsageText() {
  return "Usage: veltra [FILE]\n"
         "       veltra --render OUT.png [--size WxH] [--set Key=Value]... [--turn X,Y,Z] [--frames N] [FILE]\n"
         "       veltra --info [--set Key=Value]... [--turn X,Y,Z] [FILE]\n"
         "       veltra --stages [--frames N] [--size WxH] [--set Key=Value]... [--turn X,Y,Z] [FILE]\n"
         "       veltra --help\n"
         "       veltra --version\n"
         "\n"
         "Veltra turns, culls, sorts, projects and draws a 3D model with its own software\n"
         "pipeline. FILE is a model file (.tov, .stl, .stla, .stlb, .obj, .ply, .off, .3mf,\n"
         ".gltf, .glb); without it the model stored in veltra.ini is shown.\n"
         "\n"
         "  FILE               open this model file instead of the stored model\n"
         "  --render OUT.png   draw one frame without a window and write it as a PNG file\n"
         "  --size WxH         the picture's size for --render (default 800x600)\n"
         "  --set Key=Value    use this value for one key of veltra.ini, for this run only\n"
         "                     (repeatable; e.g. --set DisplayType=2 --set Gradient=1)\n"
         "  --turn X,Y,Z       turn the fitted model by these degrees about x, then y, then z\n"
         "  --frames N         --render: N pictures of the animation, OUT-001.png to OUT-N.png;\n"
         "                     into OUT.apng: one animated PNG; --stages: the frames to time\n"
         "                     (default 50)\n"
         "  --info             print the information panel's text, then where veltra.ini\n"
         "                     and equations.txt are kept\n"
         "  --stages           draw the frames without a window and print the time of every\n"
         "                     stage, the counts, the overdraw and the painter's errors\n"
         "  --help             print this text\n"
         "  --version          print the program's name and version\n"
         "\n"
         "--render, --info and --stages write no file but OUT.png: veltra.ini and\n"
         "equations.txt stay as they are.\n";
}

// Beginning with a std::string makes each + join text, even if the version is a plain character
// constant.
std::string VersionText() { return std::string("veltra ") + kVeltraVersion + "\n"; }

}  // namespace veltra
