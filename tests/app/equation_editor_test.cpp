// The window halves of the equation commands: the left panel, the editor boxes, the menu.
#include <gtest/gtest.h>

#include "app/editor/equation_editor.h"
#include "app/editor/equation_menu.h"
#include "app_fixture.h"
#include "expected_calls.h"
#include "text/number_value.h"

namespace veltra::testing {
namespace {

// Both axes run from -xMax to xMax in steps of 1, so xMax also fixes the surface's size: 2 gives
// five values per axis, 3 gives seven.
EquationEntry Entry(const char* expression, const char* description, float xMax) {
  EquationEntry e;
  e.Expression = PadEquationText(expression);
  e.Description = PadEquationText(description);
  e.XMax = xMax;
  e.XMin = -xMax;
  e.XStep = 1;
  e.YMax = xMax;
  e.YMin = -xMax;
  e.YStep = 1;
  return e;
}

class EquationEditor : public AppTest {
 public:
  void SetUp() override {
    Start();
    // The blanks sit on different sides of the texts so that trimming shows, and the three ranges
    // differ so that a result can be traced to its entry.
    State().Equations = {Entry("  x*y", "saddle", 2), Entry("x+y  ", "plane", 3),
                         Entry("x-y", "  tilt  ", 4)};
  }
};

TEST_F(EquationEditor, LeftPanelFollowsTheModelAndTheDataSwitch) {
  struct Row {
    std::int32_t dataDisplay, modelType;
    Calls calls;
  };
  // Only DataDisplay 1 gets a panel here. With 0 or 2 the old one is still destroyed, but nothing
  // is created, even for ModelType 3.
  const Row rows[] = {
      {1, 1, kPanel},
      {1, 4, kPanel},
      {0, 3, {"SuspendRedraw", "DestroyLeftPanel", "ResumeRedraw"}},
      {2, 3, {"SuspendRedraw", "DestroyLeftPanel", "ResumeRedraw"}},
  };
  for (const Row& row : rows) {
    View().DataDisplay = row.dataDisplay;
    View().ModelType = row.modelType;
    BuildLeftPanel(State(), shell);
    EXPECT_EQ(TakeLog(), row.calls) << row.dataDisplay << " " << row.modelType;
    EXPECT_TRUE(shell.editBoxes.empty());
  }
}

TEST_F(EquationEditor, EditorShowsTheCurrentEntryInTabOrder) {
  struct Row {
    EquationEntry entry;
    std::vector<std::string> texts;  // boxes 520, 527, 521 .. 526
  };
  // These values pin the number format: a blank stands in for the plus sign, no zero precedes the
  // point, and 12345678 is rounded to seven digits with an exponent.
  EquationEntry fractions = Entry("sin(x)", "waves", 2.5f);
  fractions.XStep = 0.1f;
  fractions.YMin = -0.05f;
  fractions.YStep = 12345678;
  const Row rows[] = {
      {Entry("  x*y ", "  saddle ", 2), {"x*y", "saddle", " 2", "-2", " 1", " 2", "-2", " 1"}},
      {fractions, {"sin(x)", "waves", " 2.5", "-2.5", " .1", " 2.5", "-.05", " 1.234568E+7"}},
  };
  View().ModelType = 3;
  for (const Row& row : rows) {
    State().Equations = {row.entry};
    BuildLeftPanel(State(), shell);
    TakeLog();
    // Creation order is the tab order, so both text boxes, 520 and 527, must come before the
    // numbers although 527 is the highest id.
    EXPECT_EQ(shell.editBoxOrder, (std::vector<int>{520, 527, 521, 522, 523, 524, 525, 526}));
    std::vector<std::string> shown;
    for (int id : shell.editBoxOrder) shown.push_back(shell.editBoxes[id]);
    EXPECT_EQ(shown, row.texts);
    ASSERT_TRUE(shell.infoPanel.has_value());
    // The last row of boxes starts at 95 and is 20 high, so the info panel begins below it at 120
    // instead of 20.
    EXPECT_EQ(shell.infoPanel->y, 120);
  }
}

TEST_F(EquationEditor, UpdateCopiesTheBoxesIntoTheCurrentEntry) {
  // The model type must be set before the panel is built, since the boxes are created only for an
  // equation surface.
  View().ModelType = 3;
  View().CurrentEquationIndex = 1;
  BuildLeftPanel(State(), shell);
  shell.editBoxes[520] = " x*x ";
  shell.editBoxes[527] = std::string(300, 'd');
  // The number boxes cover the reading rules: an exponent is accepted, leading blanks and trailing
  // letters are skipped, &H10 is hexadecimal 16, and text without a number or an empty box gives
  // 0.
  shell.editBoxes[521] = "1.5e1";
  shell.editBoxes[522] = "abc";
  shell.editBoxes[523] = "  .25xyz";
  shell.editBoxes[524] = "&H10";
  shell.editBoxes[525] = "";
  shell.editBoxes[526] = "-0.5";
  ModifyCurrentEquation(State(), shell);
  const EquationEntry& e = State().Equations[1];
  // The leading blank survives: the typed expression is padded but not trimmed. The description is
  // cut from 300 characters to 200.
  EXPECT_EQ(e.Expression, PadEquationText(" x*x "));
  EXPECT_EQ(e.Description, std::string(200, 'd'));
  EXPECT_EQ(e.XMax, 15.0f);
  EXPECT_EQ(e.XMin, 0.0f);
  EXPECT_EQ(e.XStep, 0.25f);
  EXPECT_EQ(e.YMax, 16.0f);
  EXPECT_EQ(e.YMin, 0.0f);
  EXPECT_EQ(e.YStep, -0.5f);
  EXPECT_EQ(State().Equations[0].Expression, PadEquationText("  x*y"));
}

// Some seven-digit values show as a text that reads back as the neighbouring real: "Update"
// must not move a value whose box was left as shown, while an edited box is read.
TEST_F(EquationEditor, UpdateKeepsTheValuesOfBoxesLeftAsShown) {
  EquationEntry entry = Entry("x", "drift", 2);
  entry.XMax = 9.234305E-3f;
  entry.YStep = -9.234305E-3f;
  State().Equations = {entry};
  View().ModelType = 3;
  BuildLeftPanel(State(), shell);
  // Guards the premise of the test. If the shown text read back as the exact value, the checks
  // below would pass even for an update that read every box again.
  for (int id : {521, 526})
    ASSERT_NE(static_cast<float>(NumberValue(shell.editBoxes[id])),
              id == 521 ? entry.XMax : entry.YStep)
        << "the shown text " << shell.editBoxes[id] << " reads back as the value itself";
  ModifyCurrentEquation(State(), shell);
  EXPECT_EQ(State().Equations[0].XMax, entry.XMax);
  EXPECT_EQ(State().Equations[0].YStep, entry.YStep);
  const std::string shown = shell.editBoxes[521];
  shell.editBoxes[521] = shown.substr(1);  // the same digits typed without the sign's blank
  ModifyCurrentEquation(State(), shell);
  // Dropping the blank makes the text differ from what was shown, so box 521 is now read and XMax
  // moves to the neighbouring value. Box 526 is untouched and YStep stays exact.
  EXPECT_EQ(State().Equations[0].XMax, static_cast<float>(NumberValue(shown)));
  EXPECT_EQ(State().Equations[0].YStep, entry.YStep);
}

TEST_F(EquationEditor, UpdateWithoutTheEditorChangesNothing) {
  // The first pair builds a panel without edit boxes, the second builds no panel at all.
  const std::pair<std::int32_t, std::int32_t> rows[] = {{1, 1}, {0, 3}};
  for (const auto& [dataDisplay, modelType] : rows) {
    View().DataDisplay = dataDisplay;
    View().ModelType = modelType;
    BuildLeftPanel(State(), shell);
    View().ModelType = 3;  // even when ModelType changed since the panel was built
    // The fake shell answers an absent box with an empty text, so an update that went by ModelType
    // alone would blank the expression and set XMax to 0.
    ModifyCurrentEquation(State(), shell);
    EXPECT_EQ(State().Equations[0].Expression, PadEquationText("  x*y"));
    EXPECT_EQ(State().Equations[0].XMax, 2.0f);
  }
}

TEST_F(EquationEditor, NewDuplicatesTheCurrentEntryAndAddsAMenuItem) {
  View().CurrentEquationIndex = 2;
  View().DisplayType = 1;
  CreateDropdownMenu(State().Equations, shell);
  NewEquation(State(), shell);
  ASSERT_EQ(State().Equations.size(), 4u);
  // The copy comes from entry 2, which was current, and not from the default equation. Only the
  // description is replaced; the new entry becomes current and DisplayType changes from 1 to 3.
  const EquationEntry& added = State().Equations[3];
  EXPECT_EQ(added.Expression, State().Equations[2].Expression);
  EXPECT_EQ(added.XMax, 4.0f);
  EXPECT_EQ(added.Description, PadEquationText("New Equation"));
  EXPECT_EQ(View().CurrentEquationIndex, 3);
  EXPECT_EQ(View().DisplayType, 3);
  EXPECT_EQ(shell.equationMenu.back(), (std::pair<int, std::string>{603, "x-y"}));
  EXPECT_EQ(shell.equationMenu.size(), 4u);
}

TEST_F(EquationEditor, DeleteRebuildsTheMenuAndKeepsTheIndexInRange) {
  struct Row {
    std::int32_t current;
    std::int32_t after;
    std::vector<std::pair<int, std::string>> menu;
  };
  // Command ids are dealt out again from 600 after a deletion, so item and index keep matching.
  // Removing index 2 of three leaves 0 and 1, hence the step back to 1.
  const Row rows[] = {
      {2, 1, {{600, "x*y"}, {601, "x+y"}}},  // the last entry: the new last is current
      {0, 0, {{600, "x+y"}, {601, "x-y"}}},  // another: the index names the one that followed
  };
  for (const Row& row : rows) {
    // Each pass deletes an entry, so the list is filled afresh for every row.
    State().Equations = {Entry("  x*y", "saddle", 2), Entry("x+y  ", "plane", 3),
                         Entry("x-y", "  tilt  ", 4)};
    View().CurrentEquationIndex = row.current;
    DeleteEquation(State(), shell);
    EXPECT_EQ(View().CurrentEquationIndex, row.after);
    EXPECT_EQ(shell.equationMenu, row.menu);
    EXPECT_TRUE(shell.messages.empty());
  }
}

TEST_F(EquationEditor, DeletingTheLastEquationIsRefused) {
  State().Equations = {Entry("x", "only", 1)};
  CreateDropdownMenu(State().Equations, shell);
  // Drops the calls made while building the menu. The comparison below then proves that a refusal
  // shows its message and leaves the menu alone.
  TakeLog();
  DeleteEquation(State(), shell);
  EXPECT_EQ(TakeLog(), Calls{"Message Delete Equation"});
  ASSERT_EQ(shell.messages.size(), 1u);
  EXPECT_EQ(shell.messages[0].text, "Cannot delete last equation!");
  EXPECT_EQ(State().Equations.size(), 1u);
  EXPECT_EQ(shell.equationMenu.size(), 1u);
}

TEST_F(EquationEditor, CycleStepsToTheNextEntryAndShowsItsSurface) {
  View().ModelType = 3;
  // The step is taken modulo the three entries: 2 + 1 wraps to 0, and the out-of-range 9 gives 10
  // mod 3 = 1. Clamping 9 to the last entry first would give 0 instead.
  const std::pair<std::int32_t, std::int32_t> steps[] = {{0, 1}, {2, 0}, {9, 1}};
  for (const auto& [from, to] : steps) {
    View().CurrentEquationIndex = from;
    TakeLog();
    CycleEquation(State(), shell);
    EXPECT_EQ(View().CurrentEquationIndex, to) << from;
    const float half = static_cast<float>(to + 2);  // entries span -2..2, -3..3, -4..4
    // One point per whole number, both ends included: entry 1 spans -3..3, so a side has 7 points
    // and the surface 49.
    const auto side = static_cast<std::int32_t>(2 * half + 1);
    EXPECT_EQ(State().Model.PointCount(), side * side) << from;
    EXPECT_EQ(TakeLog(), Join({kBusy, kDrawInfo}));
  }
}

// If cycling left the old texts in the boxes, the next update would write entry 0's expression and
// description over entry 1.
TEST_F(EquationEditor, CycleShowsTheNewEntrySoUpdateKeepsIt) {
  View().ModelType = 3;
  BuildLeftPanel(State(), shell);
  CycleEquation(State(), shell);
  ASSERT_EQ(View().CurrentEquationIndex, 1);
  EXPECT_EQ(shell.editBoxes[520], "x+y");
  EXPECT_EQ(shell.editBoxes[527], "plane");
  EXPECT_EQ(shell.editBoxes[521], " 3");
  ModifyCurrentEquation(State(), shell);
  EXPECT_EQ(State().Equations[1].Expression, PadEquationText("x+y"));
  EXPECT_EQ(State().Equations[1].Description, PadEquationText("plane"));
  EXPECT_EQ(State().Equations[1].XMax, 3.0f);
  EXPECT_EQ(State().Equations[0].Description, PadEquationText("saddle"));
}

TEST_F(EquationEditor, MenuTextsAreTheTrimmedExpressions) {
  CreateDropdownMenu(State().Equations, shell);
  EXPECT_EQ(shell.equationMenu, (std::vector<std::pair<int, std::string>>{
                                    {600, "x*y"}, {601, "x+y"}, {602, "x-y"}}));
  // Clearing has to come before the first item, or a rebuilt menu would list its entries twice.
  EXPECT_EQ(shell.log.front(), "ClearEquationMenu");
}

}  // namespace
}  // namespace veltra::testing
