// The help box and the toolbar tooltips.
#include <gtest/gtest.h>

#include <cstring>

#include "app/command_table.h"
#include "app/help_text.h"
#include "fake_shell.h"

namespace veltra::testing {
namespace {

TEST(Help, ShowsTheInstructionsInABoxWithoutOwner) {
  FakeShell shell;
  DisplayHelp(shell);
  ASSERT_EQ(shell.messages.size(), 1u);
  const ShownMessage& box = shell.messages[0];
  EXPECT_EQ(box.title, "Veltra - 3D Graphics Laboratory");
  EXPECT_TRUE(box.ownerless);
  EXPECT_EQ(box.text, HelpText());
}

TEST(Help, TextIsTwentySixLinesEndingInTwoBlankLines) {
  const std::string text = HelpText();
  ASSERT_GE(text.size(), 4u);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
  for (std::size_t i = 0; i < text.size(); ++i) {  // every line ends in CR LF
    if (text[i] == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << i;
    }
    if (text[i] == '\r') {
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << i;
    }
  }
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
    lines.push_back(text.substr(from, end - from));
  }
  ASSERT_EQ(lines.size(), 27u);  // 26 lines, then the empty one the last two CR LF make
  EXPECT_EQ(lines[0], "Graphic Laboratory");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[7], "     3D Pipeline: rotation, backface culling, depth sorting, and projection");
  EXPECT_EQ(lines[22], "     Dropdown equation list is read from 'equations.txt'");
  EXPECT_EQ(lines[25], "     Plot paramenters are: XMax, XMin, XStep and then YMax, YMin, YStep");
  EXPECT_EQ(lines[26], "");
  for (const std::string& line : lines) {
    if (line.empty() || line[0] != ' ') continue;
    EXPECT_EQ(line.find_first_not_of(' '), 5u) << line;
  }
}

TEST(Tooltips, EveryToolbarCommandHasItsText) {
  const std::pair<int, const char*> rows[] = {
      {201, "Automatic Rotation"},
      {202, "Spin Around X Axis"},
      {203, "Spin Around Y Axis"},
      {204, "Spin Around Z Axis"},
      {218, "Reset Model to Initial Position"},
      {219, "Step Through a Single Rotation Cycle"},
      {205, "Display Points Only"},
      {206, "Display Lines Only"},
      {207, "Display Surfaces Only"},
      {210, "Select Model To Display"},
      {220, "Select File To Display"},
      {221, "Select Equation To Display"},
      {231, "New Equation"},
      {239, "Delete Current Equation"},
      {232, "Update Equation With Edits"},
      {233, "Save All Equation Changes"},
      {230, "Display Model Data"},
      {234, "Display Operating Instructions"},
      {208, "Implement Backface Culling"},
      {209, "Implement Depth Sorting"},
      {222, "Implement POV Projection"},
      {215, "Use Gradient Colors"},
      {216, "Display Markers (Point Mode Only)"},
      {227, "Hide Lines When Dislaying Surfaces"},
      {211, "Cycle Through/Select Timer Period"},
      {212, "Cycle Through/Select Rotation Angle"},
      {213, "Cycle Through/Select Point Size"},
      {214, "Cycle Through/Select Colors"},
      {225, "Zoom In (temporary)"},
      {226, "Zoom Out (temporary)"},
      {235, "Move the Model Left (temporary)"},
      {236, "Move the Model Right (temporary)"},
      {237, "Move the Model Up (temporary)"},
      {238, "Move the Model Down (temporary)"},
  };
  for (const auto& [id, text] : rows) {
    const char* tip = CommandTooltip(id);
    ASSERT_NE(tip, nullptr) << id;
    EXPECT_STREQ(tip, text) << id;
  }
}

TEST(Tooltips, MenuItemsAndOtherIdentifiersHaveNone) {
  for (int id : {0, 200, 217, 223, 240, 300, 303, 400, 426, 460, 500, 600, 700, 802}) {
    EXPECT_EQ(CommandTooltip(id), nullptr) << id;
  }
}

}  // namespace
}  // namespace veltra::testing
