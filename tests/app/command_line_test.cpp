/*
 * Checks how an argument list is read into a CommandLine, and what the usage and version texts
 * hold. A table of LineCase rows goes through ParseCommandLine in one parameterised test, which
 * compares the mode first and then, depending on it, nothing more, a part of the error text, or
 * the parsed fields. The size limits in the rows come from RasterSurface, so parser and raster
 * have to agree on the largest side. Two plain tests at the end read UsageText and VersionText.
 */
#include "app/application/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pipeline/raster/raster_surface.h"

namespace veltra {
namespace {

// Rows are filled by position, so a field added anywhere but at the end shifts the values of
// existing rows. The defaults are what a line without the matching option has to give, which lets
// a row stop at its last interesting value.
struct LineCase {
  const char* name;
  std::vector<std::string> args;
  RunMode mode;
  std::string modelFile;
  std::string outputFile;
  int width = 800, height = 600;
  std::size_t overrides = 0;
  const char* errorPart = "";  // a part of the reason, for refused lines
  // Empty for a line without --turn, which has to stay different from a turn of 0,0,0.
  std::optional<std::array<double, 3>> turn = {};
  int frames = 0;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class CommandLineTable : public ::testing::TestWithParam<LineCase> {};

// The largest accepted side and the first refused one, as text to join into arguments such as
// kAbove + "x1".
const std::string kLargest = std::to_string(RasterSurface::kMaxSide);
const std::string kAbove = std::to_string(RasterSurface::kMaxSide + 1);

TEST_P(CommandLineTable, ReadsAsExpected) {
  const LineCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.args);
  EXPECT_EQ(line.mode, c.mode);
  // For these modes the other fields are not compared: the help row leaves modelFile empty
  // although part.stl was typed.
  if (c.mode == RunMode::Help || c.mode == RunMode::Version) return;
  // A refused line is judged by its reason. A part of the text is enough, so the wording round it
  // may change, but an empty errorPart would match whatever the parser says.
  if (c.mode == RunMode::Error) {
    EXPECT_NE(line.error.find(c.errorPart), std::string::npos) << line.error;
    return;
  }
  EXPECT_EQ(line.modelFile, c.modelFile);
  EXPECT_EQ(line.outputFile, c.outputFile);
  EXPECT_EQ(line.width, c.width);
  EXPECT_EQ(line.height, c.height);
  EXPECT_EQ(line.overrides.size(), c.overrides);
  EXPECT_EQ(line.turn, c.turn);
  EXPECT_EQ(line.frames, c.frames);
}

// The name of a row becomes the suffix of its test, so it has to be unique here and made of
// letters, digits and underscores. Several rows pin down order: --help wins over a later --version
// or unknown option, and after -- even --version is a file name. Values are read to their end, so
// 8x8px and 90deg are refused, while 64X48 passes as 64 by 48.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTable,
    ::testing::Values(
        LineCase{"nothing", {}, RunMode::Window, "", ""},
        LineCase{"file", {"part.stl"}, RunMode::Window, "part.stl", ""},
        LineCase{"help", {"part.stl", "--help", "--bogus"}, RunMode::Help, "", ""},
        LineCase{"short_help", {"-h"}, RunMode::Help, "", ""},
        LineCase{"version", {"--version"}, RunMode::Version, "", ""},
        LineCase{"version_ends_the_line", {"a.stl", "--version", "--bogus"}, RunMode::Version, "", ""},
        LineCase{"help_before_version", {"--help", "--version"}, RunMode::Help, "", ""},
        LineCase{"version_as_file", {"--", "--version"}, RunMode::Window, "--version", ""},
        LineCase{"render", {"--render", "o.png", "part.stl"}, RunMode::Render, "part.stl", "o.png"},
        LineCase{"render_sized", {"--size", "64x48", "--render", "o.png"}, RunMode::Render, "",
                 "o.png", 64, 48},
        LineCase{"render_set", {"--render", "o.png", "--set", "DisplayType=2", "--set", "Gradient=1"},
                 RunMode::Render, "", "o.png", 800, 600, 2},
        LineCase{"set_empty_value", {"--info", "--set", "CurrentFileName="}, RunMode::Info, "", "",
                 800, 600, 1},
        LineCase{"info", {"--info", "a.tov"}, RunMode::Info, "a.tov", ""},
        LineCase{"dash_file", {"--info", "--", "-odd.tov"}, RunMode::Info, "-odd.tov", ""},
        LineCase{"unknown", {"--bogus"}, RunMode::Error, "", "", 800, 600, 0, "unknown option --bogus"},
        LineCase{"missing_value", {"--render"}, RunMode::Error, "", "", 800, 600, 0, "needs a value"},
        LineCase{"bad_size", {"--render", "o.png", "--size", "0x10"}, RunMode::Error, "", "", 800, 600,
                 0, "--size"},
        LineCase{"size_text", {"--render", "o.png", "--size", "8x8px"}, RunMode::Error, "", "", 800,
                 600, 0, "--size"},
        LineCase{"huge_size", {"--render", "o.png", "--size", "99999x10"}, RunMode::Error, "", "",
                 800, 600, 0, "--size"},
        LineCase{"size_upper_case_x", {"--render", "o.png", "--size", "64X48"}, RunMode::Render, "",
                 "o.png", 64, 48},
        LineCase{"size_largest_sides", {"--render", "o.png", "--size", kLargest + "x" + kLargest},
                 RunMode::Render, "", "o.png", RasterSurface::kMaxSide, RasterSurface::kMaxSide},
        LineCase{"size_one_above_largest_width", {"--render", "o.png", "--size", kAbove + "x1"},
                 RunMode::Error, "", "", 800, 600, 0, "--size"},
        LineCase{"size_one_above_largest_height", {"--render", "o.png", "--size", "1x" + kAbove},
                 RunMode::Error, "", "", 800, 600, 0, "--size"},
        LineCase{"size_alone", {"--size", "8x8"}, RunMode::Error, "", "", 800, 600, 0,
                 "--size needs --render"},
        LineCase{"set_alone", {"--set", "Speed=5"}, RunMode::Error, "", "", 800, 600, 0,
                 "--set needs"},
        LineCase{"set_no_equals", {"--info", "--set", "Speed"}, RunMode::Error, "", "", 800, 600, 0,
                 "Key=Value"},
        LineCase{"both_modes", {"--info", "--render", "o.png"}, RunMode::Error, "", "", 800, 600, 0,
                 "exclude"},
        LineCase{"two_files", {"a.stl", "b.stl"}, RunMode::Error, "", "", 800, 600, 0,
                 "more than one"},
        LineCase{"turn", {"--render", "o.png", "--turn", "-60,0,+30.5"}, RunMode::Render, "",
                 "o.png", 800, 600, 0, "", std::array<double, 3>{-60, 0, 30.5}},
        LineCase{"info_turn", {"--turn", "1e1,2,3", "--info"}, RunMode::Info, "", "", 800, 600, 0,
                 "", std::array<double, 3>{10, 2, 3}},
        LineCase{"frames", {"--render", "o.png", "--frames", "12"}, RunMode::Render, "", "o.png",
                 800, 600, 0, "", std::nullopt, 12},
        LineCase{"turn_two_angles", {"--render", "o.png", "--turn", "1,2"}, RunMode::Error, "", "",
                 800, 600, 0, "--turn wants X,Y,Z"},
        LineCase{"turn_four_angles", {"--render", "o.png", "--turn", "1,2,3,4"}, RunMode::Error, "",
                 "", 800, 600, 0, "--turn wants X,Y,Z"},
        LineCase{"turn_empty_angle", {"--render", "o.png", "--turn", "1,,3"}, RunMode::Error, "", "",
                 800, 600, 0, "--turn wants X,Y,Z"},
        LineCase{"turn_not_finite", {"--render", "o.png", "--turn", "inf,0,0"}, RunMode::Error, "",
                 "", 800, 600, 0, "--turn wants X,Y,Z"},
        LineCase{"turn_with_unit", {"--render", "o.png", "--turn", "90deg,0,0"}, RunMode::Error, "",
                 "", 800, 600, 0, "--turn wants X,Y,Z"},
        LineCase{"turn_alone", {"--turn", "1,2,3"}, RunMode::Error, "", "", 800, 600, 0,
                 "--turn needs"},
        LineCase{"frames_zero", {"--render", "o.png", "--frames", "0"}, RunMode::Error, "", "", 800,
                 600, 0, "--frames wants"},
        LineCase{"frames_too_many", {"--render", "o.png", "--frames", "100001"}, RunMode::Error, "",
                 "", 800, 600, 0, "--frames wants"},
        LineCase{"frames_negative", {"--render", "o.png", "--frames", "-3"}, RunMode::Error, "", "",
                 800, 600, 0, "--frames wants"},
        LineCase{"stages", {"--stages", "--frames", "7", "--size", "64x48", "--turn", "0,0,1"},
                 RunMode::Stages, "", "", 64, 48, 0, "", std::array<double, 3>{0, 0, 1}, 7},
        LineCase{"stages_of_a_file", {"part.stl", "--stages", "--set", "Shading=1"}, RunMode::Stages,
                 "part.stl", "", 800, 600, 1},
        LineCase{"stages_and_render", {"--stages", "--render", "o.png"}, RunMode::Error, "", "", 800,
                 600, 0, "exclude"},
        LineCase{"frames_for_info", {"--info", "--frames", "3"}, RunMode::Error, "", "", 800, 600, 0,
                 "--frames needs"}),
    [](const ::testing::TestParamInfo<LineCase>& row) { return std::string(row.param.name); });

// A substring search shows that an option is named, not that its description fits. A new option
// has to be added to this list by hand.
TEST(CommandLine, UsageNamesEveryOption) {
  const std::string usage = UsageText();
  for (const char* option : {"--render", "--size", "--set", "--turn", "--frames", "--info",
                             "--stages", "--help", "--version", "FILE"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// "veltra X.Y.Z": three whole numbers, the name in lower case as the command is typed.
TEST(CommandLine, VersionIsTheNameAndThreeNumbers) {
  const std::string text = VersionText();
  // These two checks end the test on failure, because the cut below needs the 7 leading characters
  // and the newline to be there.
  ASSERT_EQ(text.rfind("veltra ", 0), 0u) << text;
  ASSERT_EQ(text.back(), '\n');
  // From the 13 characters of "veltra 1.2.3" and its newline this takes the 5 of "1.2.3".
  const std::string version = text.substr(7, text.size() - 8);
  int parts = 0;
  std::size_t start = 0;
  // The end is included so that a trailing dot shows up: in "1.2." the last round starts at 4, the
  // size, and finds an empty part.
  while (start <= version.size()) {
    // After the last dot find gives npos. Limiting it to the size lets start pass the end and stop
    // the loop; npos + 1 would wrap to 0 and begin again.
    const std::size_t dot = std::min(version.find('.', start), version.size());
    const std::string part = version.substr(start, dot - start);
    EXPECT_FALSE(part.empty()) << version;
    EXPECT_EQ(part.find_first_not_of("0123456789"), std::string::npos) << version;
    ++parts;
    start = dot + 1;
  }
  EXPECT_EQ(parts, 3) << version;
}

}  // namespace
}  // namespace veltra
