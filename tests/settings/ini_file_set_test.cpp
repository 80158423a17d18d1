/*
 * Checks how setting and removing keys edits an IniFile held as a list of lines. The table tests
 * parse the lines of a row, make one edit and compare the whole list, so a change to a
 * neighbouring comment, blank line or section fails as surely as a wrong value. The last test
 * builds its settings from nothing and reads them back through Get. No file on disk is involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/ini_file.h"
#include "settings_test_support.h"

namespace veltra {
namespace {

using Lines = std::vector<std::string>;

// One edit and the lines around it, given without line ends. The removal table shares the type and
// leaves value empty, since Remove takes none.
struct SetCase {
  const char* what;
  Lines before;
  std::string section, key, value;
  Lines after;
};

// A key that exists keeps its text up to the equals sign and gets the new value after it: "  speed
// = 40" set to " 2" becomes "  speed = 2". A new key goes after the last key of its section, or
// right after the header if there is none, so blank lines and comments before the next header stay
// below it. A value stops at a line break or Ctrl-Z, so "x\r\nB=injected" stores only x and B=2
// stays.
TEST(IniFileSet, ChangesOnlyTheLineOfItsKey) {
  const SetCase cases[] = {
      {"replaced in place",
       {"[All]", "; note", "A=1", "B=2"}, "All", "A", "9",
       {"[All]", "; note", "A=9", "B=2"}},
      {"the key keeps its spelling and spacing",
       {"[ALL]", "  speed = 40"}, "All", "Speed", " 2",
       {"[ALL]", "  speed = 2"}},
      {"an empty value",
       {"[All]", "A=1"}, "All", "A", "",
       {"[All]", "A="}},
      {"appended after the last key, before blank lines and the next section",
       {"[All]", "A=1", "", "[Colors]", "C=1"}, "All", "B", "2",
       {"[All]", "A=1", "B=2", "", "[Colors]", "C=1"}},
      {"appended ahead of a comment leading into the next section",
       {"[All]", "A=1", "; colours follow", "[Colors]"}, "All", "B", "2",
       {"[All]", "A=1", "B=2", "; colours follow", "[Colors]"}},
      {"the first key of a section goes right after its header",
       {"[All]", "[Colors]", "C=1"}, "All", "A", "1",
       {"[All]", "A=1", "[Colors]", "C=1"}},
      {"a commented-out key is not the key",
       {"[All]", ";A=1"}, "All", "A", "2",
       {"[All]", "A=2", ";A=1"}},
      {"the same key in another section is left alone",
       {"[Other]", "A=1", "[All]", "B=1"}, "All", "A", "2",
       {"[Other]", "A=1", "[All]", "B=1", "A=2"}},
      {"a missing section is added at the end",
       {"; top", "[All]", "A=1"}, "Colors", "C", "0",
       {"; top", "[All]", "A=1", "", "[Colors]", "C=0"}},
      {"an empty file gets the section first",
       {}, "All", "A", "1",
       {"[All]", "A=1"}},
      {"a line break ends the value",
       {"[All]", "A=1", "B=2"}, "All", "A", "x\r\nB=injected",
       {"[All]", "A=x", "B=2"}},
      {"Ctrl-Z ends the value",
       {"[All]"}, "All", "A", "x\x1ay",
       {"[All]", "A=x"}},
  };
  for (const SetCase& c : cases) {
    IniFile ini = IniFile::FromText(testing::JoinLines(c.before, "\r\n"));
    ini.Set(c.section, c.key, c.value);
    EXPECT_EQ(ini.Lines(), c.after) << c.what;
  }
}

// Removal ignores case in section and key and takes out duplicates: File2=a and file2 = b both go,
// while File2=c under [Other] stays. A section left without keys keeps its header.
TEST(IniFileRemove, TakesOutTheKeyInItsSectionAlone) {
  const SetCase cases[] = {
      {"every line of the key, in any case, comments and other keys kept",
       {"[Recent]", "; mine", "File2=a", "B=1", "file2 = b", "[Other]", "File2=c"}, "recent",
       "File2", "",
       {"[Recent]", "; mine", "B=1", "[Other]", "File2=c"}},
      {"a commented-out key stays",
       {"[Recent]", ";File1=a"}, "Recent", "File1", "",
       {"[Recent]", ";File1=a"}},
      {"no such section: nothing changes",
       {"[All]", "File1=a"}, "Recent", "File1", "",
       {"[All]", "File1=a"}},
      {"the first key right after its header",
       {"[Recent]", "File1=a", "File2=b"}, "Recent", "File1", "",
       {"[Recent]", "File2=b"}},
      {"the last line of the file",
       {"[All]", "A=1", "[Recent]", "File2=b", "File1=a"}, "Recent", "File1", "",
       {"[All]", "A=1", "[Recent]", "File2=b"}},
      {"a section of that key alone",
       {"[Recent]", "File1=a", "[All]", "A=1"}, "Recent", "File1", "",
       {"[Recent]", "[All]", "A=1"}},
  };
  for (const SetCase& c : cases) {
    IniFile ini = IniFile::FromText(testing::JoinLines(c.before, "\r\n"));
    ini.Remove(c.section, c.key);
    EXPECT_EQ(ini.Lines(), c.after) << c.what;
  }
}

// The third Set differs from the first only in case and value, so it must find the same line and
// leave the spelling of [All] and Speed alone.
TEST(IniFileSet, AWrittenValueReadsBack) {
  IniFile ini;
  ini.Set("All", "Speed", " 40");
  ini.Set("Colors", "CustomColor0", "");
  ini.Set("all", "SPEED", " 2");
  // Get drops the space that the line keeps after the equals sign.
  EXPECT_EQ(ini.Get("All", "Speed", "d"), "2");
  // A key stored with an empty value counts as present, so the default "d" is not returned.
  EXPECT_EQ(ini.Get("Colors", "CustomColor0", "d"), "");
  // A blank line separates the added section from the one before it, but none precedes the first.
  EXPECT_EQ(ini.Lines(), (Lines{"[All]", "Speed= 2", "", "[Colors]", "CustomColor0="}));
}

}  // namespace
}  // namespace veltra
