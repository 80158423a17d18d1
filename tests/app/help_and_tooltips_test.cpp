// The help box and the toolbar tooltips.
#include <gtest/gtest.h>

#include <cstring>

#include "app/commands/command_table.h"
#include "app/window/help_text.h"
#include "fake_shell.h"

namespace veltra::testing {
namespace {

// The box is never drawn: DisplayHelp gets the fake shell, and the test reads back what was
// recorded in its messages.
TEST(Help, ShowsTheInstructionsInABoxWithoutOwner) {
  FakeShell shell;
  DisplayHelp(shell, StartViewState());
  // An ASSERT, because the next line takes element 0, which an empty list does not have.
  ASSERT_EQ(shell.messages.size(), 1u);
  const ShownMessage& box = shell.messages[0];
  EXPECT_EQ(box.title, "Veltra - 3D Graphics Laboratory");
  EXPECT_TRUE(box.ownerless);
  EXPECT_EQ(box.text, HelpText());
}

TEST(Help, TextIsTwentySixLinesEndingInTwoBlankLines) {
  const std::string text = HelpText();
  // With fewer than 4 characters, size() - 4 would wrap round to a huge unsigned position and
  // substr would throw.
  ASSERT_GE(text.size(), 4u);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
  for (std::size_t i = 0; i < text.size(); ++i) {  // every line ends in CR LF
    if (text[i] == '\n') {
      // Testing i > 0 first keeps text[i - 1] from reaching before the start when the text opens
      // with LF.
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << i;
    }
    // The reverse check. A lone CR or LF would go unseen by the split below, which looks for the
    // pair only and would leave it inside a line.
    if (text[i] == '\r') {
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << i;
    }
  }
  std::vector<std::string> lines;
  std::size_t from = 0;
  // Each pass stores what lies before the next CR LF and steps over the pair. "a\r\n\r\n" gives
  // "a" and then an empty line, with from at 5, the end. Text after the last pair would be
  // dropped, but the check above has shown that the text ends with one.
  for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
    lines.push_back(text.substr(from, end - from));
  }
  // Must hold before the fixed indices below, the highest being 26, are used.
  ASSERT_EQ(lines.size(), 27u);  // 26 lines, then the empty one the last two CR LF make
  EXPECT_EQ(lines[0], "Graphic Laboratory");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[7], "     3D Pipeline: rotation, backface culling, depth sorting, and projection");
  EXPECT_EQ(lines[22], "     Dropdown equation list is read from 'equations.txt'");
  EXPECT_EQ(lines[25], "     Plot paramenters are: XMax, XMin, XStep and then YMax, YMin, YStep");
  EXPECT_EQ(lines[26], "");
  // Headings start in the first column and are skipped; an indented line must have exactly five
  // spaces. One made of spaces alone fails too, as find_first_not_of then returns npos.
  for (const std::string& line : lines) {
    if (line.empty() || line[0] != ' ') continue;
    EXPECT_EQ(line.find_first_not_of(' '), 5u) << line;
  }
}

// While a switch of the laboratory is on, a block on them follows the "Display:" block; the
// other lines stay as they are.
TEST(Help, TellsOfTheLaboratoryWhileOneOfItsSwitchesIsOn) {
  ViewState view = StartViewState();
  EXPECT_EQ(HelpText(view), HelpText());
  // Pointers to members let one body try each switch by itself.
  for (std::int32_t ViewState::*field : {&ViewState::DepthTest, &ViewState::PainterErrors,
                                         &ViewState::Shading, &ViewState::StageReadout,
                                         &ViewState::Overdraw, &ViewState::DepthImage,
                                         &ViewState::ShowCulled}) {
    // A fresh copy each time, so the switch of the previous pass is off again.
    ViewState on = view;
    on.*field = 1;
    const std::string text = HelpText(on);
    const std::string plain = HelpText();
    const std::size_t at = plain.find("Built-In Models:");
    ASSERT_EQ(text.substr(0, at), plain.substr(0, at));
    // 13 is the length of "Laboratory:" (11) plus CR LF.
    EXPECT_EQ(text.substr(at, 13), "Laboratory:\r\n");
    EXPECT_NE(text.find("     Replay: "), std::string::npos);
    const std::size_t rest = text.find("\r\n\r\nBuilt-In Models:");
    ASSERT_NE(rest, std::string::npos);
    // Skipping the 4 characters of the two CR LF lands on "Built-In Models:", from where both
    // texts must agree to the end.
    EXPECT_EQ(text.substr(rest + 4), plain.substr(at));
    FakeShell shell;
    DisplayHelp(shell, on);
    EXPECT_EQ(shell.messages.at(0).text, text);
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
      {240, "Draw With a Depth Buffer Instead of Painter's Order"},
      {241, "Show Where Painter's Order Goes Wrong, in Magenta"},
      {242, "Shade Surfaces by Their Angle to the Viewer"},
      {243, "Show Frames per Second and the Time of Every Stage"},
      {244, "Draw the Frame Again One Primitive at a Time"},
      {245, "Show How Many Times Each Pixel Is Painted"},
      {246, "Show the Depth Buffer in Grey (with Depth Test)"},
      {247, "Show the Faces Culling Removed, in Dark Grey"},
  };
  // Rows are looked up one by one, so their order does not matter.
  for (const auto& [id, text] : rows) {
    const char* tip = CommandTooltip(id);
    // Stops at the first command without a text, leaving the later rows unchecked.
    ASSERT_NE(tip, nullptr) << id;
    EXPECT_STREQ(tip, text) << id;
  }
}

// The list takes in the neighbours of the toolbar's range, 200 and 248, and the gaps 217 and 223
// inside it. Giving one of these numbers a tooltip means taking it out here.
TEST(Tooltips, MenuItemsAndOtherIdentifiersHaveNone) {
  for (int id : {0, 200, 217, 223, 248, 300, 303, 400, 426, 460, 500, 600, 700, 802}) {
    EXPECT_EQ(CommandTooltip(id), nullptr) << id;
  }
}

}  // namespace
}  // namespace veltra::testing
