// The list halves of the equation commands: new, delete, next, and the current index.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "equation_fixtures.h"
#include "equations/equation_commands.h"

namespace veltra {
namespace {

using testing::Entry;
using testing::SameEntry;

// Entries told apart by their expression "0", "1", ...
EquationList Numbered(int count) {
  EquationList list;
  for (int i = 0; i < count; ++i) {
    const auto f = static_cast<float>(i);
    // The ranges change with the number as well, so SameEntry notices an entry put together from
    // two others.
    list.push_back(Entry(std::to_string(i), -f, f, 1, 0, 1, 0.5f, "entry"));
  }
  return list;
}

ViewState ViewAt(std::int32_t index) {
  ViewState view = StartViewState();
  view.CurrentEquationIndex = index;
  // Starts at 1 so that the 3 set by NewEquation shows as a change.
  view.DisplayType = 1;
  return view;
}

std::string ExpressionOf(const EquationList& list, std::int32_t index) {
  // One character is enough for lists of up to ten entries. The index is not checked here; callers
  // must pass one inside the list.
  return list[static_cast<std::size_t>(index)].Expression.Padded().substr(0, 1);
}

struct IndexCase {
  int size;
  std::int32_t stored;
  std::int32_t current;  // what CurrentEquation reads
  std::int32_t next;     // CurrentEquationIndex after StepEquation
};

void PrintTo(const IndexCase& c, std::ostream* os) {
  *os << c.size << " entries, stored " << c.stored << ": current " << c.current << ", next " << c.next;
}

class EquationIndexes : public ::testing::TestWithParam<IndexCase> {};

TEST_P(EquationIndexes, ReadWithinTheListAndStepRound) {
  const IndexCase& c = GetParam();
  const EquationList list = Numbered(c.size);
  ViewState view = ViewAt(c.stored);
  // Read before the step, because StepEquation changes the index in the same view.
  EXPECT_EQ(CurrentEquation(list, view), c.current);
  StepEquation(list, view);
  EXPECT_EQ(view.CurrentEquationIndex, c.next);
}

// An index outside the list counts as 0 before the step is taken, so -1 and 3 both lead to 1.
// INT_MAX shows why that order matters: adding 1 to it first would overflow.
INSTANTIATE_TEST_SUITE_P(Indexes, EquationIndexes,
                         ::testing::Values(IndexCase{3, 0, 0, 1}, IndexCase{3, 1, 1, 2},
                                           IndexCase{3, 2, 2, 0},  // from the last to the first
                                           IndexCase{1, 0, 0, 0}, IndexCase{3, -1, 0, 1},
                                           IndexCase{3, 3, 0, 1}, IndexCase{3, INT_MAX, 0, 1},
                                           IndexCase{3, INT_MIN, 0, 1}));

TEST(NewEquation, AppendsADuplicateOfTheCurrentEntry) {
  EquationList list = Numbered(3);
  ViewState view = ViewAt(2);
  // The result is the new entry's index, which equals the old size because the entry goes at the
  // end.
  EXPECT_EQ(NewEquation(list, view), 3);
  ASSERT_EQ(list.size(), 4u);
  // A copy of the source entry with only the description replaced: expression and ranges must come
  // over unchanged.
  EquationEntry expected = list[2];
  expected.Description = PadEquationText("New Equation");
  EXPECT_TRUE(SameEntry(list[3], expected));
  EXPECT_EQ(list[3].Description.Trimmed(), "New Equation");
  EXPECT_EQ(view.CurrentEquationIndex, 3);
  EXPECT_EQ(view.DisplayType, 3);
  // Compared with a freshly built list, to show that appending left the older entries as they
  // were.
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_TRUE(SameEntry(list[static_cast<std::size_t>(i)], Numbered(3)[static_cast<std::size_t>(i)]));

  ViewState lost = ViewAt(-7);  // an index outside the list reads as 0
  NewEquation(list, lost);
  // The list already held four entries, so this copy of entry 0 is at index 4.
  EXPECT_EQ(ExpressionOf(list, 4), "0");
}

struct DeleteCase {
  int size;
  std::int32_t stored;
  bool deleted;
  std::int32_t index;       // afterwards
  const char* nowCurrent;   // expression of the entry the index names afterwards
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
  *os << c.size << " entries, delete " << c.stored << (c.deleted ? ": deleted" : ": kept") << ", index " << c.index
      << ", now " << ::testing::PrintToString(std::string(c.nowCurrent));
}

class DeleteEquations : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteEquations, RemoveTheCurrentEntryAndKeepAnIndexInside) {
  const DeleteCase& c = GetParam();
  EquationList list = Numbered(c.size);
  ViewState view = ViewAt(c.stored);
  EXPECT_EQ(DeleteEquation(list, view), c.deleted);
  EXPECT_EQ(list.size(), static_cast<std::size_t>(c.deleted ? c.size - 1 : c.size));
  EXPECT_EQ(view.CurrentEquationIndex, c.index);
  // EXPECT_EQ above does not end the test on a failure, so the index is checked again before
  // ExpressionOf uses it to reach into the list.
  if (c.index >= 0 && static_cast<std::size_t>(c.index) < list.size()) {
    EXPECT_EQ(ExpressionOf(list, c.index), c.nowCurrent);
  }
}

// Removing "2" from 0, 1, 2 leaves no entry at index 2, so the index drops to 1; removing "1"
// keeps index 1, which now names "2". With 9 stored, entry 0 is the one deleted and the index
// becomes 0. A list of one is left whole, so it does not become empty.
INSTANTIATE_TEST_SUITE_P(Deletes, DeleteEquations,
                         ::testing::Values(DeleteCase{3, 2, true, 1, "1"},   // the last: the new last
                                           DeleteCase{3, 0, true, 0, "1"},   // the next one moves up
                                           DeleteCase{3, 1, true, 1, "2"},
                                           DeleteCase{1, 0, false, 0, "0"},  // the only one stays
                                           DeleteCase{3, 9, true, 0, "1"},   // outside: entry 0
                                           DeleteCase{2, -1, true, 0, "1"}));

}  // namespace
}  // namespace veltra
