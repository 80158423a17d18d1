/*
 * Checks what reading gives for settings text as people write it by hand: quoted, padded,
 * repeated, commented out or misplaced. The text is parsed from memory with FromText or from a
 * file with Load, and then queried through Get, which falls back to a default, and Find, which
 * reports absence instead. One shared list of lines feeds the big table of lookups, so a change to
 * a line there can alter several expected results.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/ini_file.h"
#include "settings_test_support.h"

namespace veltra {
namespace {

using testing::JoinLines;

// Longer than the 259 characters Get returns, so the cut shows both for a stored value and for a
// default.
const std::string kLong300(300, 'x');

// Speed stands in two sections and Twice stands twice in one, so the table can show that the
// section decides and that the first of two lines wins. Orphan comes before any header and must
// not be found under [All].
const std::vector<std::string> kHandFile = {
    "Orphan=before any section",
    "[All]",
    "Speed= 40",
    "  Spaced   =   inner  blanks kept   ",
    "Tabbed=\t7\t",
    "Empty=",
    "Blank=    ",
    "Quoted=\"  quoted value  \"",
    "Single='single'",
    "HalfQuote=\"abc",
    "LoneQuote=\"",
    "Mixed=\"abc'",
    "Equation=z=x*y",
    ";Commented=1",
    "  # Hashed=1",
    "JustText",
    "Twice=first",
    "Twice=second",
    "Long=" + kLong300,
    "[colors]",
    "CustomColor0= 255",
    "[Other]",
    "Speed=99",
};

struct GetCase {
  std::string section, key, defaultValue, expected;
};

TEST(IniFileGet, ReadsValuesTheWayTheProfileCallsReturnThem) {
  const IniFile ini = IniFile::FromText(JoinLines(kHandFile, "\r\n"));
  // No line of the file has the value "d", so a result of "d" means that the default was used.
  const GetCase cases[] = {
      {"All", "Speed", "d", "40"},
      {"all", "SPEED", "d", "40"},
      {"All", "spaced", "d", "inner  blanks kept"},
      {"All", "Tabbed", "d", "7"},
      // Present but empty is empty, not the default.
      {"All", "Empty", "d", ""},
      {"All", "Blank", "d", ""},
      // One pair of matching quotes goes, the blanks inside them stay.
      {"All", "Quoted", "d", "  quoted value  "},
      {"All", "Single", "d", "single"},
      {"All", "HalfQuote", "d", "\"abc"},
      {"All", "LoneQuote", "d", "\""},
      {"All", "Mixed", "d", "\"abc'"},
      {"All", "Equation", "d", "z=x*y"},
      // Comments and lines without '=' are no keys.
      {"All", "Commented", "d", "d"},
      {"All", ";Commented", "d", "d"},
      {"All", "# Hashed", "d", "d"},
      {"All", "JustText", "d", "d"},
      {"All", "Twice", "d", "first"},
      {"All", "Long", "d", kLong300.substr(0, 259)},
      {"All", "Missing", "d", "d"},
      {"All", "Missing", kLong300, kLong300.substr(0, 259)},
      {"All", "Orphan", "d", "d"},
      {"COLORS", "customcolor0", "d", "255"},
      // A key belongs to its own section only.
      {"Other", "Speed", "d", "99"},
      {"Colors", "Speed", "d", "d"},
      {"Nowhere", "Speed", "d", "d"},
  };
  for (const GetCase& c : cases) {
    EXPECT_EQ(ini.Get(c.section, c.key, c.defaultValue), c.expected)
        << "[" << c.section << "] " << c.key;
  }
}

// Get with an empty default would return the same text for both cases; the optional keeps them
// apart.
TEST(IniFileGet, FindTellsAnEmptyValueFromAMissingKey) {
  const IniFile ini = IniFile::FromText("[All]\r\nEmpty=\r\n");
  EXPECT_EQ(ini.Find("All", "Empty"), std::optional<std::string>(""));
  EXPECT_EQ(ini.Find("All", "Absent"), std::nullopt);
  EXPECT_EQ(ini.Find("Absent", "Empty"), std::nullopt);
}

TEST(IniFileGet, AFileThatCannotBeReadGivesTheDefaults) {
  testing::TempFolder folder;
  // The second path is the folder itself: it exists, but cannot be read as a file, and must end
  // the same way as an absent one.
  for (const std::string& path : {folder.File("absent.ini"), folder.Path().string()}) {
    const IniFile ini = IniFile::Load(path);
    EXPECT_TRUE(ini.Lines().empty()) << path;
    EXPECT_EQ(ini.Get("All", "Speed", "40"), "40") << path;
  }
}

TEST(IniFileGet, EveryLineEndReadsAlike) {
  testing::TempFolder folder;
  const std::vector<std::string> lines = {"[All]", "Speed=7", "", "[Colors]", "CustomColor1=9"};
  for (const char* end : {"\r\n", "\n", "\r"}) {
    std::string text = JoinLines(lines, end);
    // Each text is read with and without its last line end. strlen gives the length to drop, two
    // for CR LF and one for the others; both forms must give the same five lines, the blank one
    // kept and no empty one added at the end.
    for (const std::string& bytes : {text, text.substr(0, text.size() - std::strlen(end))}) {
      const IniFile ini = IniFile::Load(folder.Write("ends.ini", bytes));
      EXPECT_EQ(ini.Lines(), lines);
      EXPECT_EQ(ini.Get("All", "Speed", "d"), "7");
      EXPECT_EQ(ini.Get("Colors", "CustomColor1", "d"), "9");
    }
  }
}

}  // namespace
}  // namespace veltra
