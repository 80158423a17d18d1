// The rows of the command table against the window's toolbars and menus as the program shows
// them: every label with its identifier, kind, icon and separator, in order, so that a label
// that sends another command's identifier fails here.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/commands/command_table.h"
#include "app_fixture.h"
#include "model/model_store.h"
#include "support/window_table.h"
#include "text/number_value.h"

namespace veltra::testing {
namespace {

class CommandPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(CommandPlaces, ShowEachLabelWithItsIdentifierInOrder) {
  std::vector<Shown> shown;
  for (const CommandRow& row : CommandTable()) {
    // Rows without a label are passed over; the rest stay in table order, so the one comparison
    // below also catches a missing, extra or swapped entry. A null icon becomes "" to match an
    // expected entry that has none.
    if (row.place != GetParam().place || !row.label) continue;
    shown.push_back({Number(row.id), row.label, row.kind, row.icon ? row.icon : "", row.gapBefore});
  }
  EXPECT_EQ(shown, GetParam().shown);
}
INSTANTIATE_TEST_SUITE_P(Window, CommandPlaces, ::testing::ValuesIn(kPlaces),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CommandRows, DropDownsOpenTheirMenusAndSwitchesShowTheirState) {
  const std::pair<int, CommandPlace> menus[] = {
      {210, CommandPlace::ModelMenu},     {221, CommandPlace::EquationMenu},
      {211, CommandPlace::SpeedMenu},     {212, CommandPlace::AngleMenu},
      {213, CommandPlace::PointSizeMenu}, {214, CommandPlace::ColorMenu}};
  for (const auto& [id, menu] : menus) {
    const CommandRow* row = FindCommand(id);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_EQ(row->menu, menu) << id;
  }
  for (const CommandRow& row : CommandTable()) {
    // Compared both ways: a check or group row needs the function that tells its state, and a row
    // of another kind must not have one.
    const bool showsState = row.kind == Check || row.kind == Group;
    EXPECT_EQ(row.pressed != nullptr, showsState) << Number(row.id);
    EXPECT_NE(row.run, nullptr) << Number(row.id);
  }
}

TEST(CommandRows, EveryIdentifierHasOneRowAndTheEquationItemsShareOne) {
  std::set<int> seen;
  for (const CommandRow& row : CommandTable()) {
    // A row answers for the range from id to last, both included. FindCommand has to return the
    // very row in the table, hence the comparison of addresses.
    for (int id = Number(row.id); id <= Number(row.last); ++id) {
      EXPECT_TRUE(seen.insert(id).second) << id << " has two rows";
      EXPECT_EQ(FindCommand(id), &row) << id;
    }
  }
  // The sum is 188. Its 101 stands for the equation items 600 to 700, which share a single row;
  // adding or removing an identifier means changing this sum.
  EXPECT_EQ(seen.size(), 34u + 5 + 3 + 4 + 11 + 7 + 8 + 4 + 101 + 1 + 2 + 8);
  const CommandRow* equations = FindCommand(650);
  ASSERT_NE(equations, nullptr);
  EXPECT_EQ(equations->place, CommandPlace::EquationMenu);
  EXPECT_EQ(Number(equations->id), 600);
  EXPECT_EQ(Number(equations->last), 700);
  // 599 and 701 lie just outside the equation range and so test both of its ends.
  for (int unused : {200, 217, 248, 599, 701, 801, 805, 809, 818}) {
    EXPECT_EQ(FindCommand(unused), nullptr) << unused;
  }
}

// Each preset item sets the very value its label reads.
TEST_F(AppTest, PresetMenuItemsSetTheValueTheirLabelsRead) {
  Start();
  for (const CommandRow& row : CommandTable()) {
    const bool preset = row.place == CommandPlace::SpeedMenu ||
                        row.place == CommandPlace::AngleMenu ||
                        row.place == CommandPlace::PointSizeMenu;
    if (!preset) continue;
    const double labelled = NumberValue(row.label);
    // The items run one after another in the same program, so each has to replace the value its
    // predecessor left.
    app->Command(Number(row.id));
    const double set = row.place == CommandPlace::SpeedMenu   ? static_cast<double>(View().Speed)
                       : row.place == CommandPlace::AngleMenu ? static_cast<double>(View().Angle)
                                                              : static_cast<double>(View().PointSize);
    // The angle is set as a float, so the label's double is narrowed before the comparison: 0.03
    // as a double differs from 0.03f widened to one.
    EXPECT_EQ(set, row.place == CommandPlace::AngleMenu ? static_cast<float>(labelled) : labelled)
        << row.label;
  }
}

}  // namespace
}  // namespace veltra::testing
