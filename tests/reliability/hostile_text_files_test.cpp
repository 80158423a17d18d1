// The equation file and the settings file as one endless line, or without a line end: each
// reads to a defined list or view state, holding a small multiple of the file.
#include <gtest/gtest.h>

#include <string>

#include "allocation_meter.h"
#include "equations/equation_file.h"
#include "equations/equation_list.h"
#include "hostile_files.h"
#include "model/view_state.h"
#include "settings/ini_file.h"
#include "settings/settings_map.h"

namespace veltra {
namespace {

using test::HostileFiles;
using test::kFixedAllowance;
using test::kHundredMegabytes;

TEST(HostileEquationFile, HundredMegabyteLineGivesOneEntryCutTo200) {
  const std::string path = HostileFiles::Get().WriteHundredMegabytes("long-line.stla", "solid ", '7');
  EquationList list;
  const std::size_t peak = test::PeakDuring([&] { LoadEquations(list, path); });
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Expression, PadEquationText("solid " + std::string(194, '7')));
  EXPECT_EQ(list[0].Description, PadEquationText(""));
  EXPECT_EQ(list[0].XMax, 0.0f);
  EXPECT_LE(peak, 3 * kHundredMegabytes + kFixedAllowance);
}

TEST(HostileEquationFile, FileWithoutLineEndGivesItsExpression) {
  const std::string path = HostileFiles::Get().Write("open.txt", "x*y");
  EquationList list;
  LoadEquations(list, path);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Expression, PadEquationText("x*y"));
  EXPECT_EQ(list[0].YStep, 0.0f);
}

// A settings file as one 100 MB line, or with one key whose value is 100 MB long.
struct LongSettingsCase {
  const char* file;
  const char* head;
  std::string fileName;  // CurrentFileName as read
};

TEST(HostileSettingsFile, HundredMegabyteLineReadsWithinBoundedMemory) {
  const LongSettingsCase cases[] = {
      {"long-line.ini", "[All]", ""},  // a section line running on for 100 MB, and no key
      {"long-value.ini", "[All]\r\nCurrentFileName=", std::string(259, 'a')},
  };
  for (const LongSettingsCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = HostileFiles::Get().WriteHundredMegabytes(c.file, c.head, 'a');
    ViewState view = StartViewState();
    const std::size_t peak = test::PeakDuring([&] {
      const IniFile ini = IniFile::Load(path);
      ReadViewSettings(ini, view);
    });
    EXPECT_EQ(view.CurrentFileName, c.fileName);
    EXPECT_EQ(view.Speed, StartViewState().Speed);
    EXPECT_LE(peak, 3 * kHundredMegabytes + kFixedAllowance);
  }
}

TEST(HostileSettingsFile, LastKeyWithoutLineEndIsRead) {
  const std::string path = HostileFiles::Get().Write("open.ini", "[All]\r\nSpeed=7");
  ViewState view = StartViewState();
  ReadViewSettings(IniFile::Load(path), view);
  EXPECT_EQ(view.Speed, 7);
}

}  // namespace
}  // namespace veltra
