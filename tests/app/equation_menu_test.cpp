// The equation menu: an item for each entry that has a command (the first 101), then one greyed
// item counting the rest, rebuilt whenever an entry's text or the list's length changes.
#include <gtest/gtest.h>

#include "app/editor/equation_menu.h"
#include "app_fixture.h"
#include "expected_calls.h"

namespace veltra::testing {
namespace {

TEST(EquationMenuNote, CountsTheRestWithGroupedDigits) {
  const std::pair<std::size_t, const char*> rows[] = {
      {1, "\xE2\x80\xA6 1 more equation"},
      {2, "\xE2\x80\xA6 2 more equations"},
      {999, "\xE2\x80\xA6 999 more equations"},
      {1000, "\xE2\x80\xA6 1,000 more equations"},
      {12345, "\xE2\x80\xA6 12,345 more equations"},
      {1234567, "\xE2\x80\xA6 1,234,567 more equations"},
  };
  for (const auto& [more, text] : rows) EXPECT_EQ(MoreEquationsText(more), text) << more;
}

// A list of `size` entries whose expressions are their indices.
EquationList Numbered(std::size_t size) {
  EquationList list(size, DefaultEquation());
  for (std::size_t i = 0; i < size; ++i) list[i].Expression = PadEquationText(std::to_string(i));
  return list;
}

TEST(EquationMenu, ListsTheEntriesThatHaveACommandAndCountsTheRest) {
  struct Row {
    std::size_t entries;
    std::size_t items;
    std::string note;
  };
  const Row rows[] = {
      {1, 1, ""},
      {101, 101, ""},
      {102, 101, "\xE2\x80\xA6 1 more equation"},
      {20000, 101, "\xE2\x80\xA6 19,899 more equations"},
  };
  for (const Row& row : rows) {
    FakeShell shell;
    CreateDropdownMenu(Numbered(row.entries), shell);
    ASSERT_EQ(shell.equationMenu.size(), row.items) << row.entries;
    EXPECT_EQ(shell.equationMenu.back(),
              (std::pair<int, std::string>{600 + static_cast<int>(row.items) - 1,
                                           std::to_string(row.items - 1)}));
    EXPECT_EQ(shell.equationMenuNote, row.note) << row.entries;
    // One call per item shown, however long the list.
    EXPECT_EQ(shell.log.size(), 1 + row.items + (row.note.empty() ? 0 : 1)) << row.entries;
  }
}

class LongEquationList : public AppTest {
 public:
  void SetUp() override {
    Start();
    State().Equations = Numbered(101);
    CreateDropdownMenu(State().Equations, shell);
    app->Command(302);  // the equation surface, its editor shown
    TakeLog();
  }
  // What the user types into an editor box.
  void Type(int box, const std::string& text) { shell.editBoxes.insert_or_assign(box, text); }
};

TEST_F(LongEquationList, NewAndDeleteKeepTheCountOfTheRest) {
  app->Command(231);
  EXPECT_EQ(shell.equationMenu.size(), 101u);
  EXPECT_EQ(shell.equationMenuNote, "\xE2\x80\xA6 1 more equation");
  app->Command(231);
  EXPECT_EQ(shell.equationMenuNote, "\xE2\x80\xA6 2 more equations");
  EXPECT_EQ(View().CurrentEquationIndex, 102);
  app->Command(239);
  EXPECT_EQ(shell.equationMenu.size(), 101u);
  EXPECT_EQ(shell.equationMenuNote, "\xE2\x80\xA6 1 more equation");
  app->Command(239);
  EXPECT_EQ(shell.equationMenu.size(), 101u);
  EXPECT_EQ(shell.equationMenuNote, "");
}

TEST_F(LongEquationList, EquationStepsOnBeyondTheMenu) {
  View().CurrentEquationIndex = 100;
  app->Command(231);  // entry 101, reachable by no item
  app->Command(600);
  app->Command(221);
  EXPECT_EQ(View().CurrentEquationIndex, 1);
  View().CurrentEquationIndex = 100;
  app->Command(221);
  EXPECT_EQ(View().CurrentEquationIndex, 101);
  EXPECT_EQ(shell.editBoxes.at(527), "New Equation");
}

// "Update" rebuilds the menu when the expression changed, and only then.
TEST_F(LongEquationList, UpdateShowsANewExpressionInTheMenu) {
  View().CurrentEquationIndex = 7;
  app->Command(607);
  Type(526, "2");  // a new step, the same expression
  TakeLog();
  app->Command(232);
  EXPECT_EQ(TakeLog().front(), "SuspendRedraw");
  EXPECT_EQ(State().Equations[7].YStep, 2.0f);

  Type(520, "x*x");
  app->Command(232);
  const Calls calls = TakeLog();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "ClearEquationMenu");
  EXPECT_EQ(shell.equationMenu.at(7), (std::pair<int, std::string>{607, "x*x"}));
  EXPECT_EQ(shell.equationMenu.size(), 101u);
}

}  // namespace
}  // namespace veltra::testing
