/*
 * Checks how window placement and view settings travel between an IniFile and the WindowPlacement
 * and ViewState structs. A test fills an IniFile from text, from Set or from a file on disk, reads
 * the structs out of it and compares fields, or writes structs into it and compares lines or saved
 * bytes. Scrambled supplies values away from the defaults, while Persisted and RunOnly split a
 * ViewState into what the file holds and what a read has to leave alone. The write functions work
 * on the IniFile in memory, so Save has to follow before the settings can be read back from disk.
 */
#include "settings/settings_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "settings_test_support.h"
#include "support/utf16_bytes.h"

namespace veltra {
namespace {

using testing::JoinLines;
using testing::ReadBytes;
using testing::TempFolder;

// Collects fields that have keys in the file, in the order the keys are written, so one EXPECT_EQ
// covers them together. make_tuple copies the values, so the result does not depend on the state
// it came from. A setting added to the file needs its field here too, or the round trip passes
// without looking at it. The laboratory's switches are left to SettingsLabSwitches.
auto Persisted(const ViewState& v) {
  return std::make_tuple(v.RotateX, v.RotateY, v.RotateZ, v.PowerOn, v.Angle, v.DisplayType,
                         v.ModelType, v.DepthSort, v.BackFace, v.Speed, v.Gradient, v.BackColor,
                         v.LineColor, v.PointColor, v.TriangleColor, v.Markers, v.PointSize,
                         v.Projection, v.POV, v.CurrentFileName, v.CurrentEquationIndex,
                         v.NoLine, v.DataDisplay, v.CustomColors);
}

// Fields without a key in the file. A read must leave them as they were, so the tests give them
// known values first and compare them afterwards.
auto RunOnly(const ViewState& v) {
  return std::make_tuple(v.CurrentBackColor, v.ColorCycleIndex, v.GraphicCentreX,
                         v.GraphicCentreY);
}

// Every field set to something other than its start value.
ViewState Scrambled() {
  ViewState v;
  v.PowerOn = 0; v.RotateX = 0; v.RotateY = 1; v.RotateZ = 0;
  v.Angle = 0.05f; v.Speed = 250;
  v.DisplayType = 1; v.PointSize = 25; v.BackFace = 0; v.DepthSort = 0; v.Projection = 1;
  v.POV = 1500.5f; v.Gradient = 1; v.Markers = 1; v.NoLine = 1.0f; v.DataDisplay = 0;
  // The negative colour makes sure the sign of a 32-bit value survives writing and reading.
  v.LineColor = 16777215; v.PointColor = 65280; v.TriangleColor = -7; v.BackColor = 8421504;
  v.CurrentBackColor = 77; v.ColorCycleIndex = 5;
  for (std::size_t i = 0; i < v.CustomColors.size(); ++i) {
    // A different value for each index, so two colours swapped on the way would show. The largest,
    // 15 * 1000003 = 15000045, still fits in 32 bits.
    v.CustomColors[i] = static_cast<std::int32_t>(i * 1000003);
  }
  v.ModelType = 4;
  // The blank, "=" and ";" inside the name must stay part of the value: the line is split at its
  // first "=" and a later ";" starts no comment.
  v.CurrentFileName = "/home/me/models/a b=c;d.stla";
  v.CurrentEquationIndex = 12;
  v.GraphicCentreX = 320; v.GraphicCentreY = 240;
  return v;
}

// 43 keys: 4 for the window, 23 for the view and 16 custom colours.
TEST(SettingsFirstSave, WritesBothSectionsAndAll43KeysInOrder) {
  TempFolder folder;
  const std::string path = folder.File("veltra.ini");
  // Nothing has been saved at this path yet, so the reads below find no keys and supply the
  // defaults that are then written out.
  IniFile ini = IniFile::Load(path);
  WriteWindowPlacement(ini, ReadWindowPlacement(ini));
  ViewState view;
  ReadViewSettings(ini, view);
  WriteViewSettings(ini, view);
  ASSERT_TRUE(ini.Save(path));

  // Numbers that are not negative have a blank where a minus sign would stand, and a fraction has
  // no zero before its point (" .02"). Text gets no such blank, hence "CurrentFileName=" with
  // nothing behind it.
  std::vector<std::string> expected = {
      "[All]", "Left= 100", "Top= 100", "Width= 850", "Height= 700",
      "RotateX= 1", "RotateY= 1", "RotateZ= 1", "PowerOn= 1", "Angle= .02",
      "DisplayType= 3", "ModelType= 1", "DepthSort= 1", "BackFace= 1", "Speed= 40",
      "Gradient= 0", "BackColor= 0", "LineColor= 65535", "PointColor= 255",
      "TriangleColor= 128", "Markers= 0", "PointSize= 2", "Projection= 0", "POV= 1000",
      "CurrentFileName=", "CurrentEquationIndex= 0", "NoLine= 0", "DataDisplay= 1",
      "", "[Colors]"};
  for (int i = 0; i < 16; ++i) expected.push_back("CustomColor" + std::to_string(i) + "= 0");
  // Comparing raw bytes also checks the line ends: JoinLines puts CR LF after the last line too.
  EXPECT_EQ(ReadBytes(path), JoinLines(expected, "\r\n"));
}

TEST(SettingsRoundTrip, GivesBackTheSameViewState) {
  TempFolder folder;
  const std::string path = folder.File("veltra.ini");
  const ViewState saved = Scrambled();
  // Left may be negative, and has to come back with its sign.
  const WindowPlacement place{-1920, 30, 1024, 768};
  IniFile out;
  WriteWindowPlacement(out, place);
  WriteViewSettings(out, saved);
  ASSERT_TRUE(out.Save(path));

  // The run-only fields get values other than those in Scrambled (3 against 77, 2 against 5, 11
  // against 320), so a read that touched them, or a write that stored them, would fail the RunOnly
  // check.
  ViewState loaded = StartViewState();
  loaded.CurrentBackColor = 3;
  loaded.ColorCycleIndex = 2;
  loaded.GraphicCentreX = 11;
  const IniFile in = IniFile::Load(path);
  ReadViewSettings(in, loaded);
  EXPECT_EQ(Persisted(loaded), Persisted(saved));
  EXPECT_EQ(RunOnly(loaded), std::make_tuple(3, 2, 11.0f, 0.0f));
  const WindowPlacement read = ReadWindowPlacement(in);
  EXPECT_EQ(std::tie(read.Left, read.Top, read.Width, read.Height),
            std::tie(place.Left, place.Top, place.Width, place.Height));
}

TEST(SettingsRead, MissingKeysGiveTheStartValues) {
  // A file of someone else's keys only: every field of ours falls back.
  const IniFile ini = IniFile::FromText("[All]\r\nTheme=dark\r\n[Colors]\r\nFavourite=1\r\n");
  // Starting from scrambled values proves that the read assigns the default for a missing key; one
  // that merely skipped missing keys would leave the scrambled value standing.
  ViewState view = Scrambled();
  ReadViewSettings(ini, view);
  EXPECT_EQ(Persisted(view), Persisted(StartViewState()));
  EXPECT_EQ(RunOnly(view), RunOnly(Scrambled()));
  const WindowPlacement place = ReadWindowPlacement(ini);
  EXPECT_EQ(std::tie(place.Left, place.Top, place.Width, place.Height),
            std::make_tuple(100, 100, 850, 700));
}

TEST(SettingsRead, AnEmptyValueIsZeroOrEmptyNotTheDefault) {
  // A key that is present with nothing after "=" counts as given: Width becomes 0 and not 850,
  // Speed 0 and not 40. Only a key that is absent falls back to its default.
  const IniFile ini = IniFile::FromText(
      "[All]\r\nWidth=\r\nSpeed=\r\nPOV=\r\nCurrentFileName=\r\n[Colors]\r\nCustomColor2=\r\n");
  ViewState view = Scrambled();
  ReadViewSettings(ini, view);
  EXPECT_EQ(ReadWindowPlacement(ini).Width, 0);
  EXPECT_EQ(view.Speed, 0);
  EXPECT_EQ(view.POV, 0.0f);
  EXPECT_EQ(view.CurrentFileName, "");
  EXPECT_EQ(view.CustomColors[2], 0);
  EXPECT_EQ(view.Angle, 0.02f);  // missing, unlike the others
}

TEST(SettingsRead, NamesMatchWhateverTheirCase) {
  // Case is ignored for section and key names only; the value keeps its own, as "/m/Cube.TOV"
  // shows.
  const IniFile ini = IniFile::FromText(
      "[all]\r\nspeed=7\r\nLEFT=-5\r\ncurrentfilename=/m/Cube.TOV\r\n[COLORS]\r\n"
      "customcolor13=42\r\n");
  ViewState view;
  ReadViewSettings(ini, view);
  EXPECT_EQ(view.Speed, 7);
  EXPECT_EQ(view.CurrentFileName, "/m/Cube.TOV");
  EXPECT_EQ(view.CustomColors[13], 42);
  EXPECT_EQ(ReadWindowPlacement(ini).Left, -5);
}

struct IntegerCase {
  const char* section;
  const char* key;
  const char* text;
  std::int32_t expected;
};

// Reads both structs and picks the field that belongs to the key. Keys without a branch here end
// up at CurrentEquationIndex, so a table row with a new key needs a branch of its own, spelled
// exactly as in the row.
std::int32_t IntegerField(const IniFile& ini, std::string_view key) {
  ViewState view;
  ReadViewSettings(ini, view);
  const WindowPlacement place = ReadWindowPlacement(ini);
  if (key == "Speed") return view.Speed;
  if (key == "Left") return place.Left;
  if (key == "CustomColor15") return view.CustomColors[15];
  return view.CurrentEquationIndex;
}

TEST(SettingsRead, WholeNumbersRoundHalvesToEven) {
  // Only an exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, but 39.5001 lies
  // above the half and gives 40. Text after a number is dropped ("12abc" is 12), text without one
  // is 0, and "&H" starts a hexadecimal number. Values beyond 32 bits stop at the nearest limit
  // instead of wrapping round.
  const IntegerCase cases[] = {
      {"All", "Speed", "2.5", 2},
      {"All", "Speed", "3.5", 4},
      {"All", "Speed", " 40", 40},
      {"All", "Speed", "39.5001", 40},
      {"All", "Left", "-2.5", -2},
      {"All", "Left", "-3.5", -4},
      {"All", "Speed", "12abc", 12},
      {"All", "Speed", "abc", 0},
      {"All", "Speed", "1E3", 1000},
      {"All", "Speed", "\"7\"", 7},
      {"Colors", "CustomColor15", "&HFFFFFF", 16777215},
      {"All", "CurrentEquationIndex", "1E20", std::numeric_limits<std::int32_t>::max()},
      {"All", "Left", "-1E20", std::numeric_limits<std::int32_t>::min()},
  };
  for (const IntegerCase& c : cases) {
    IniFile ini;
    ini.Set(c.section, c.key, c.text);
    EXPECT_EQ(IntegerField(ini, c.key), c.expected) << c.key << "=" << c.text;
  }
}

// The pointer to member lets one loop check Angle, POV and NoLine. The last field is the whole
// line expected in the file, key included.
struct RealCase {
  const char* key;
  float ViewState::*field;
  const char* text;
  float expected;
  const char* written;
};

TEST(SettingsRead, RealsReadAsFourByteRealsAndWriteBackWithSevenDigits) {
  // POV shows the limit of seven digits: 12345678 fits a float exactly, yet is written as
  // 1.234568E+7, which the next read takes as 12345680. A negative number has its minus sign in
  // place of the blank.
  const RealCase cases[] = {
      {"Angle", &ViewState::Angle, ".05", 0.05f, "Angle= .05"},
      {"Angle", &ViewState::Angle, "5E-2", 0.05f, "Angle= .05"},
      {"Angle", &ViewState::Angle, "-.05", -0.05f, "Angle=-.05"},
      {"Angle", &ViewState::Angle, "0.1", 0.1f, "Angle= .1"},
      {"POV", &ViewState::POV, "1e3", 1000.0f, "POV= 1000"},
      {"POV", &ViewState::POV, "12345678", 12345678.0f, "POV= 1.234568E+7"},
      {"NoLine", &ViewState::NoLine, "0.4", 0.4f, "NoLine= .4"},
      {"NoLine", &ViewState::NoLine, "x", 0.0f, "NoLine= 0"},
      // seven digits written as read: the first save of a value is final
      {"Angle", &ViewState::Angle, ".0096163816", 0.0096163816f, "Angle= 9.616381E-3"},
      {"Angle", &ViewState::Angle, "9.616381E-3", 0.009616381f, "Angle= 9.616381E-3"},
      {"POV", &ViewState::POV, "-86286350000000", -8.628635e13f, "POV=-8.628635E+13"},
  };
  for (const RealCase& c : cases) {
    IniFile in;
    in.Set("All", c.key, c.text);
    ViewState view = StartViewState();
    ReadViewSettings(in, view);
    // Exact equality is meant: the text must give the same float as the literal in the table, with
    // no tolerance.
    EXPECT_EQ(view.*c.field, c.expected) << c.key << "=" << c.text;
    IniFile out;
    WriteViewSettings(out, view);
    EXPECT_NE(std::find(out.Lines().begin(), out.Lines().end(), c.written), out.Lines().end())
        << c.key << "=" << c.text << " should be written as " << c.written;
  }
}

TEST(SettingsFileName, ALongNameIsCutTo259Characters) {
  // One "/" and 43 times "folder/" make 302 characters, the first length to reach 300; the resize
  // then cuts it to exactly 300.
  std::string name = "/";
  while (name.size() < 300) name += "folder/";
  name.resize(300);
  ViewState view = StartViewState();
  view.CurrentFileName = name;
  IniFile written;
  WriteViewSettings(written, view);
  EXPECT_EQ(written.Get("All", "CurrentFileName", ""), name.substr(0, 259));

  // Set puts the full 300 characters in place without passing through WriteViewSettings, so this
  // half shows that reading makes the cut by itself.
  IniFile handMade;
  handMade.Set("All", "CurrentFileName", name);
  ViewState read = StartViewState();
  ReadViewSettings(handMade, read);
  EXPECT_EQ(read.CurrentFileName, name.substr(0, 259));
}

// Reading takes the blanks and tabs around a value and one pair of quotes off it: a name that
// has them comes back whole all the same, at the next start and every one after.
TEST(SettingsFileName, ComesBackAsItWasWhateverItHoldsAtItsEnds) {
  for (const std::string name : {"\"x\"", "'q'", "\"\"two\"\"", " leading.stla", "trailing.stla ",
                                 "\ttab.stla", "a\"b.stla", "\"", "plain name.stla", ""}) {
    ViewState view = StartViewState();
    view.CurrentFileName = name;
    IniFile ini;
    WriteViewSettings(ini, view);
    // The second run reads what was written from the first run's result. Protection that added
    // another pair of quotes at each save, or lost one, would pass the first run and fail here.
    for (int run = 0; run < 2; ++run) {
      ViewState read = StartViewState();
      // Going through text makes the parser strip blanks and quotes just as it does for a file;
      // handing over the IniFile itself would skip that step.
      ReadViewSettings(IniFile::FromText(JoinLines(ini.Lines(), "\r\n")), read);
      EXPECT_EQ(read.CurrentFileName, name) << "run " << run;
      WriteViewSettings(ini, read);
    }
  }
}

// A file an editor saved with a byte-order mark, or as UTF-16, holds the same settings; the
// save writes them back as UTF-8 in one [All] section, the user's other lines kept.
TEST(SettingsFile, MarkedFilesReadTheirSettingsAndSaveOneSection) {
  const std::u16string text = u"[All]\r\nSpeed=7\r\nCurrentFileName=/m/\u00e9t\u00e9.stla\r\nTheme=dark\r\n";
  const std::string marked[] = {"\xEF\xBB\xBF[All]\r\nSpeed=7\r\nCurrentFileName=/m/\xC3\xA9t\xC3\xA9.stla\r\nTheme=dark\r\n",
                                testing::Utf16Bytes(text, false), testing::Utf16Bytes(text, true)};
  for (const std::string& bytes : marked) {
    TempFolder folder;
    const std::string path = folder.Write("veltra.ini", bytes);
    IniFile ini = IniFile::Load(path);
    ViewState view = StartViewState();
    ReadViewSettings(ini, view);
    EXPECT_EQ(view.Speed, 7);
    EXPECT_EQ(view.CurrentFileName, "/m/\xC3\xA9t\xC3\xA9.stla");
    WriteViewSettings(ini, view);
    ASSERT_TRUE(ini.Save(path));
    const std::string saved = ReadBytes(path);
    // The saved file begins directly with the section, without a mark, and Speed was replaced on
    // its old line.
    EXPECT_TRUE(saved.starts_with("[All]\r\nSpeed= 7\r\n")) << saved.substr(0, 20);
    // Searching from position 1 passes over the section at the start. A mark left on the first
    // line would hide "[All]" from the writer, which would then add a section of its own.
    EXPECT_EQ(saved.find("[All]", 1), std::string::npos) << "a second [All] section";
    EXPECT_NE(saved.find("\r\nTheme=dark\r\n"), std::string::npos);
  }
}

TEST(SettingsSave, KeepsHandEditsAndWritesEachKeyOnce) {
  TempFolder folder;
  const std::string path = folder.Write("veltra.ini",
                                        "; my settings\n"
                                        "[all]\n"
                                        "speed=10\n"
                                        "Theme=dark\n"
                                        "[Colors]\n"
                                        "customcolor0=5\n");
  IniFile ini = IniFile::Load(path);
  WriteWindowPlacement(ini, WindowPlacement{});
  WriteViewSettings(ini, Scrambled());
  ASSERT_TRUE(ini.Save(path));

  const std::vector<std::string> lines = IniFile::Load(path).Lines();
  // 6 + 43 - 2 = 47. The two keys already there, speed and customcolor0, are replaced on their
  // lines, and since both sections exist, no heading or blank line is added.
  EXPECT_EQ(lines.size(), 6u + 43u - 2u);  // two of the keys were already there
  // Section and key keep the spelling of the file; only the value of "speed" changes, from 10 to
  // 250. New keys come after the section's existing lines.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"; my settings", "[all]", "speed= 250", "Theme=dark"}));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "customcolor0= 0"), lines.end());
}

// The laboratory's switches come after "DataDisplay" once one has been on, and stay in the
// file from then on; a file that never had them gets none (the first save above).
TEST(SettingsLabSwitches, AreWrittenOnceOnAndThenKept) {
  IniFile ini;
  ViewState view = StartViewState();
  view.Shading = 1;
  WriteViewSettings(ini, view);
  std::vector<std::string> lines = ini.Lines();
  const auto shading = std::find(lines.begin(), lines.end(), "Shading= 1");
  ASSERT_NE(shading, lines.end());
  EXPECT_EQ(*(shading - 1), "DataDisplay= 1");
  for (const char* key : {"DepthTest", "PainterErrors", "StageReadout"})
    EXPECT_FALSE(ini.Find("All", key).has_value()) << key;

  // Shading goes back to 0 but its key is already in the file, so it must be written as 0; leaving
  // the line alone would switch it on again at the next start.
  view.Shading = 0;
  view.DepthTest = 1;
  WriteViewSettings(ini, view);
  EXPECT_EQ(ini.Find("All", "Shading"), "0");  // read back without the blank written before it
  EXPECT_EQ(ini.Find("All", "DepthTest"), "1");

  ViewState read = Scrambled();
  // The two missing switches read as 0, and 2.5 rounds to the even 2 like the other whole numbers.
  ReadViewSettings(IniFile::FromText("[All]\r\ndepthtest=1\r\nPainterErrors=2.5\r\n"), read);
  EXPECT_EQ(std::make_tuple(read.DepthTest, read.PainterErrors, read.Shading, read.StageReadout),
            std::make_tuple(1, 2, 0, 0));
  for (const char* key : {"DepthTest", "painterERRORS", "Shading", "StageReadout"})
    EXPECT_EQ(SettingsSectionOf(key), "All") << key;
}

// The first and last key of every group, in any case, have their section; names that are
// almost theirs have none.
TEST(SettingsSectionOf, NamesTheSectionOfEveryKeyAndOfNoOther) {
  // The whole name has to match: 16 is one past the last colour, "015" has a leading zero, and
  // "Heights" is one letter longer than a real key.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"Left", "All"},
      {"Height", "All"},
      {"RotateX", "All"},
      {"DataDisplay", "All"},
      {"DepthTest", "All"},
      {"StageReadout", "All"},
      {"CustomColor0", "Colors"},
      {"CustomColor9", "Colors"},
      {"CustomColor10", "Colors"},
      {"CustomColor15", "Colors"},
      {"customcolor15", "Colors"},
      {"CustomColor16", std::nullopt},
      {"CustomColor", std::nullopt},
      {"CustomColor015", std::nullopt},
      {"Colour", std::nullopt},
      {"Heights", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [key, section] : cases) EXPECT_EQ(SettingsSectionOf(key), section) << key;
}

}  // namespace
}  // namespace veltra
