// "veltra.ini" through the window: read at start, written at the end.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/commands/settings_routine.h"
#include "app_fixture.h"
#include "settings/ini_file.h"

namespace veltra::testing {
namespace {

// Writes a settings file, runs the application or the settings routine on it, and checks both
// directions: what reaches the view state and the shell's logged calls, and what the file holds
// after Destroy. KeysIn asks through the INI rules which keys exist, while Written takes the raw
// text after "=", since the blank there tells a line the program wrote from one it left alone.
// Window places are set between start and Destroy, because the exit stores them. These 27 names
// and the 16 custom colours make the 43 keys counted below; switches such as Shading are not
// counted.
const char* const kAllKeys[] = {
    "Left",      "Top",        "Width",         "Height",     "RotateX",
    "RotateY",   "RotateZ",    "PowerOn",       "Angle",      "DisplayType",
    "ModelType", "DepthSort",  "BackFace",      "Speed",      "Gradient",
    "BackColor", "LineColor",  "PointColor",    "TriangleColor", "Markers",
    "PointSize", "Projection", "POV",           "CurrentFileName", "CurrentEquationIndex",
    "NoLine",    "DataDisplay",
};
// Tells an absent key from one that is present but empty, as CurrentFileName is after a first run.
constexpr const char* kMissing = "<missing>";

// The value as the file holds it, blanks included (reading through the INI rules trims it).
std::string Written(const std::string& path, const std::string& key) {
  const std::string text = ReadFile(path);
  // The line break in front ties the key to the start of a line, so the end of a longer key name
  // cannot match. A key on the file's very first line is not found, which does no harm below a
  // section header. Sections are not told apart: the first match counts.
  const std::string start = "\r\n" + key + "=";
  const std::size_t at = text.find(start);
  if (at == std::string::npos) return kMissing;
  const std::size_t from = at + start.size();
  // Without a closing line break, find gives npos and the huge count makes substr run to the end
  // of the text. "Left= 12" gives " 12", blank included.
  return text.substr(from, text.find("\r\n", from) - from);
}

// Which of the 43 keys the file holds.
std::vector<std::string> KeysIn(const std::string& path) {
  const IniFile ini = IniFile::Load(path);
  std::vector<std::string> present;
  for (const char* key : kAllKeys) {
    // Get returns the fallback only for an absent key, so a key with an empty value still counts
    // as present.
    if (ini.Get("All", key, kMissing) != kMissing) present.push_back(key);
  }
  for (int i = 0; i < 16; ++i) {
    const std::string key = "CustomColor" + std::to_string(i);
    if (ini.Get("Colors", key, kMissing) != kMissing) present.push_back(key);
  }
  return present;
}

TEST_F(AppTest, FirstRunWritesEveryKeyAtExit) {
  Start();
  // Set after the start, so the 12 and 650 in the file must come from the window as it stands at
  // exit.
  shell.place = {12, 34, 900, 650};
  app->Destroy();
  const std::vector<std::string> keys = KeysIn(folder.File("veltra.ini"));
  EXPECT_EQ(keys.size(), 43u);
  const std::string path = folder.File("veltra.ini");
  EXPECT_EQ(Written(path, "Left"), " 12");
  EXPECT_EQ(Written(path, "Height"), " 650");
  EXPECT_EQ(Written(path, "Speed"), " 40");
  // Fractions are written without the leading zero.
  EXPECT_EQ(Written(path, "Angle"), " .02");
  EXPECT_EQ(Written(path, "LineColor"), " 65535");
  EXPECT_EQ(Written(path, "CurrentFileName"), "");
}

TEST_F(AppTest, MaximisedOrMinimisedWindowKeepsTheFourWindowKeys) {
  struct Row {
    bool minimized, maximized;
    std::string before;   // the file's window keys before exit; empty: no file
    std::size_t keys;     // keys in the file after exit
    std::string left;     // "Left" after exit
  };
  // A maximised or minimised window's place is not stored: with no file before, 43 keys less the
  // four window keys leave 39. In the third row the old "5" keeps its form without a blank, which
  // shows the line was not rewritten; the normal window in the last row replaces it with " 100".
  const Row rows[] = {
      {false, true, "", 39, kMissing},
      {true, false, "", 39, kMissing},
      {false, true, "[All]\r\nLeft=5\r\nTop=6\r\nWidth=7\r\nHeight=8\r\n", 43, "5"},
      {false, false, "[All]\r\nLeft=5\r\n", 43, " 100"},
  };
  // Each row has its own folder, shell and application, so no file or logged state carries over to
  // the next.
  for (const Row& row : rows) {
    TempFolder files;
    FakeShell window;
    if (!row.before.empty()) files.Write("veltra.ini", row.before);
    Application program(window, {files.File("veltra.ini"), files.File("equations.txt")});
    program.StartUp();
    window.place = {100, 100, 850, 700};
    window.minimized = row.minimized;
    window.maximized = row.maximized;
    program.Destroy();
    EXPECT_EQ(KeysIn(files.File("veltra.ini")).size(), row.keys);
    EXPECT_EQ(Written(files.File("veltra.ini"), "Left"), row.left);
  }
}

TEST_F(AppTest, StoredPlaceAndOptionsAreApplied) {
  folder.Write("veltra.ini",
               "; hand-written\r\n[All]\r\nLeft=-3000\r\nTop=20\r\nWidth=640\r\nHeight=480\r\n"
               "Speed=2.5\r\nAngle=5E-2\r\nPointSize=\r\nMystery=1\r\n"
               "[Colors]\r\nCustomColor3=1193046\r\n");
  app->StartUp();
  const std::vector<std::string> log = TakeLog();
  // Off the left edge of the screen: moved onto it (window_fit_test.cpp has the rules).
  EXPECT_NE(std::find(log.begin(), log.end(), "MoveWindow 0 20"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "ResizeWindow 640 480"), log.end());
  // A fraction goes to the nearest whole number, a half to the even one: 2.5 gives 2. The toolbar
  // rows below agree, where NoLine=0.6 presses its button and 0.5 does not.
  EXPECT_EQ(View().Speed, 2);
  EXPECT_EQ(View().Angle, 0.05f);
  EXPECT_EQ(View().PointSize, 0);  // present but empty reads as 0, not the default
  EXPECT_EQ(View().CustomColors[3], 1193046);
  EXPECT_EQ(View().CurrentBackColor, 0);

  app->Destroy();
  const std::string saved = ReadFile(folder.File("veltra.ini"));
  EXPECT_EQ(saved.rfind("; hand-written\r\n", 0), 0u);
  EXPECT_NE(saved.find("Mystery=1"), std::string::npos);
  // Read as 5E-2 and written back in the program's own form, whereas the comment line and the
  // unknown key stay as they were.
  EXPECT_EQ(Written(folder.File("veltra.ini"), "Angle"), " .05");
}

TEST_F(AppTest, CustomColoursFromTheDialogPersist) {
  Start();
  // 0x123456 is 1193046 in decimal, the form the file holds. Index 15 is the last of the sixteen
  // colours.
  shell.editCustomColors = [](std::array<std::int32_t, 16>& custom) { custom[15] = 0x123456; };
  app->Command(462);  // cancelled, and still the custom colour stays
  app->Destroy();
  EXPECT_EQ(Written(folder.File("veltra.ini"), "CustomColor15"), " 1193046");
}

struct ToolbarCase {
  const char* name;
  std::string settings;
  std::vector<std::string> buttons;
};

void PrintTo(const ToolbarCase& c, std::ostream* os) { *os << c.name; }

// Builds the strings the fake shell logs, such as "Button 201 on". Their order matters, because
// the test compares whole lists.
std::vector<std::string> Buttons(std::initializer_list<std::pair<int, bool>> states) {
  std::vector<std::string> calls;
  for (const auto& [id, on] : states) {
    calls.push_back("Button " + std::to_string(id) + (on ? " on" : " off"));
  }
  return calls;
}

// DisplayType logs only the button it presses, one of 205 to 207, so a row has 19 calls, and 18
// when the value 5 presses none. Most switches go by odd or even: PowerOn=3 and Gradient=-1 press,
// RotateX=2 does not. Shading=2 presses all the same.
const ToolbarCase kToolbars[] = {
    {"Defaults", "",
     Buttons({{201, true}, {202, true}, {203, true}, {204, true}, {207, true}, {208, true},
              {209, true}, {222, false}, {230, true}, {215, false}, {216, false}, {227, false},
              {240, false}, {241, false}, {242, false}, {243, false}, {245, false}, {246, false}, {247, false}})},
    {"SwitchesOff",
     "PowerOn=0\r\nRotateX=0\r\nRotateY=0\r\nRotateZ=0\r\nDisplayType=1\r\nBackFace=0\r\n"
     "DepthSort=0\r\nProjection=1\r\nDataDisplay=0\r\nGradient=1\r\nMarkers=1\r\nNoLine=1\r\n"
     "DepthTest=1\r\nPainterErrors=1\r\nShading=1\r\nStageReadout=1\r\nOverdraw=1\r\n"
     "DepthImage=1\r\nShowCulled=1",
     Buttons({{201, false}, {202, false}, {203, false}, {204, false}, {205, true}, {208, false},
              {209, false}, {222, true}, {230, false}, {215, true}, {216, true}, {227, true},
              {240, true}, {241, true}, {242, true}, {243, true}, {245, true}, {246, true}, {247, true}})},
    {"OddValuesPressAndEvenOnesDoNot",
     "PowerOn=3\r\nRotateX=2\r\nDisplayType=2\r\nNoLine=0.6\r\nGradient=-1\r\nShading=2",
     Buttons({{201, true}, {202, false}, {203, true}, {204, true}, {206, true}, {208, true},
              {209, true}, {222, false}, {230, true}, {215, true}, {216, false}, {227, true},
              {240, false}, {241, false}, {242, true}, {243, false}, {245, false}, {246, false}, {247, false}})},
    {"DisplayTypeOutsideTheGroupPressesNone", "DisplayType=5\r\nNoLine=0.5",
     Buttons({{201, true}, {202, true}, {203, true}, {204, true}, {208, true}, {209, true},
              {222, false}, {230, true}, {215, false}, {216, false}, {227, false},
              {240, false}, {241, false}, {242, false}, {243, false}, {245, false}, {246, false}, {247, false}})},
};

// AppTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ToolbarStates : public AppTest, public ::testing::WithParamInterface<ToolbarCase> {};

TEST_P(ToolbarStates, FollowTheLoadedSwitches) {
  folder.Write("veltra.ini", "[All]\r\n" + GetParam().settings + "\r\n");
  // Loads without StartUp, so the button calls in the log come from the loading alone.
  LoadSettings(State(), shell, folder.File("veltra.ini"));
  std::vector<std::string> buttons;
  for (const std::string& call : TakeLog())
    if (call.rfind("Button ", 0) == 0) buttons.push_back(call);
  EXPECT_EQ(buttons, GetParam().buttons);
}
INSTANTIATE_TEST_SUITE_P(Settings, ToolbarStates, ::testing::ValuesIn(kToolbars),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AppTest, OnlyGetAndSaveAreActions) {
  folder.Write("veltra.ini", "[All]\r\nSpeed=7\r\n");
  const std::string before = ReadFile(folder.File("veltra.ini"));
  // The action must match exactly: capitals, a trailing blank or a line break make it no action,
  // and nothing is read, written or shown.
  for (const char* action : {"Get", "SAVE", "", "load", "get ", "save\n"}) {
    SettingsRoutine(action, State(), shell, folder.File("veltra.ini"));
  }
  EXPECT_TRUE(TakeLog().empty());
  // Neither the file's 7 nor the start value 40: without Start the view is untouched, so any load
  // would show.
  EXPECT_EQ(View().Speed, 0);
  EXPECT_EQ(ReadFile(folder.File("veltra.ini")), before);

  // The same call with the exact word does load, which proves the loop above failed on the words
  // and not on the file.
  SettingsRoutine("get", State(), shell, folder.File("veltra.ini"));
  EXPECT_EQ(View().Speed, 7);
}

// The folder is not made; the one message box at exit names the file and the reason.
TEST_F(AppTest, UnwritableSettingsAreNotWrittenAndSaySo) {
  const std::string path = folder.File("no-such-folder/veltra.ini");
  // A second application on the fixture's shell; the fixture's own is never started here, so the
  // one message counted below is this program's.
  Application program(shell, {path, folder.File("eq.txt")});
  program.StartUp();
  program.Resize();
  program.Destroy();
  EXPECT_FALSE(std::filesystem::exists(folder.File("no-such-folder")));
  EXPECT_EQ(program.State().View.Speed, 40);
  ASSERT_EQ(shell.messages.size(), 1u);
  EXPECT_EQ(shell.messages[0].title, "Save Settings");
  EXPECT_EQ(shell.messages[0].text,
            "Cannot save " + path + ": no such file or directory\r\nNo file was written.");
}

}  // namespace
}  // namespace veltra::testing
