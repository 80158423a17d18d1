/*
 * Checks the text panel in two layers: the line index that splits fixed lines and a shared listing
 * into one text, then the widget that scrolls, selects and copies those lines. Index tests give
 * both parts to Set and compare what Line and LongestLine return with a hand-written list or a
 * plain splitter. Widget tests build a panel with a listing of 200,000 rows, turn line numbers
 * into mouse points through the scroll bar's value, and read the selection back. The fixture makes
 * a new panel before each test, so no selection or scroll position carries over.
 */
#include "qt/info_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "qt/info_lines.h"
#include "qt_test_application.h"

namespace veltra {
namespace {

// Copies each line into its own string, so a whole text can be compared with a list in one
// EXPECT_EQ.
std::vector<std::string> AllLines(const InfoLines& lines) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.LineCount(); ++i) out.emplace_back(lines.Line(i));
  return out;
}

// An absent listing reaches Set as a null pointer, while an empty string reaches it as a real but
// empty listing; the cases cover both.
struct LinesCase {
  const char* name;
  std::string fixed;
  std::optional<std::string> listing;
  std::vector<std::string> expected;
};

// A text that ends in a line end has one more, empty line after it: "a\r\n" with an empty listing
// gives "a" and "". Even a text with nothing in it counts as one empty line.
TEST(InfoLinesTest, SplitsTheFixedLinesAndTheListingAsOneText) {
  const std::vector<LinesCase> cases = {
      {"nothing", "", std::nullopt, {""}},
      {"fixed lines only", "Model: Cube\r\n\r\nPoints:  8\r\n", std::nullopt,
       {"Model: Cube", "", "Points:  8", ""}},
      {"listing after closed fixed lines", "Speed:  40\r\n\r\n", "Points:\r\n-50 -50 -50",
       {"Speed:  40", "", "Points:", "-50 -50 -50"}},
      {"open fixed line runs into the listing", "a\r\nb", "c\r\nd", {"a", "bc", "d"}},
      {"listing alone", "", "x\r\ny", {"x", "y"}},
      {"empty listing", "a\r\n", "", {"a", ""}},
      {"listing ending in a line end", "a\r\n", "b\r\n", {"a", "b", ""}},
      {"lone CR and lone LF end lines too", "a\rb\nc", std::nullopt, {"a", "b", "c"}},
      {"empty lines between line ends", "\r\n\r\n", "\n\r", {"", "", "", "", ""}},
  };
  for (const LinesCase& c : cases) {
    InfoLines lines;
    lines.Set(c.fixed, c.listing ? std::make_shared<const std::string>(*c.listing) : nullptr);
    EXPECT_EQ(AllLines(lines), c.expected) << c.name;
    // An index past the last line reads as empty text, so a caller may ask for a line beyond the
    // end.
    EXPECT_EQ(lines.Line(lines.LineCount() + 5), "") << c.name;
  }
}

// The same shared listing is passed twice while the fixed part grows from one line to two, so the
// listing's first line moves from index 1 to index 2 with its text unchanged.
TEST(InfoLinesTest, NewFixedLinesWithTheSameListingKeepItsLines) {
  auto listing = std::make_shared<const std::string>("Points:\r\n1 2 3\r\nTriangles:");
  InfoLines lines;
  lines.Set("Display Mode: Point\r\n", listing);
  ASSERT_EQ(lines.LineCount(), 4u);
  lines.Set("Display Mode: Surfaces\r\n\r\n", listing);
  EXPECT_EQ(AllLines(lines), (std::vector<std::string>{"Display Mode: Surfaces", "", "Points:",
                                                       "1 2 3", "Triangles:"}));
  // A different listing object must replace the lines of the one before, even after two calls that
  // shared a listing.
  lines.Set("x\r\n", std::make_shared<const std::string>("other"));
  EXPECT_EQ(AllLines(lines), (std::vector<std::string>{"x", "other"}));
}

TEST(InfoLinesTest, LongestLineIsFoundInEitherPart) {
  InfoLines lines;
  lines.Set("short\r\na much longer fixed line\r\n",
            std::make_shared<const std::string>("1\r\n22\r\n333"));
  EXPECT_EQ(lines.LongestLine(), 1u);
  lines.Set("short\r\n", std::make_shared<const std::string>("1\r\n22\r\nthe longest of all\r\n4"));
  EXPECT_EQ(lines.LongestLine(), 3u);
  // The fixed part has no line end, so its "ab" joins "cdefg" into one line of 7 characters. The
  // length has to be measured on the joined line, not on either piece.
  lines.Set("ab", std::make_shared<const std::string>("cdefg\r\nxyz"));
  EXPECT_EQ(lines.Line(lines.LongestLine()), "abcdefg");
}

// The lines of a text split the plain way, byte by byte: the reference for the index.
std::vector<std::string> PlainLines(const std::string& text) {
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      out.back() += text[i];
      continue;
    }
    // Skips the LF of a CR LF pair so the two count as one line end; LF followed by CR stays two
    // ends with an empty line between them.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out.emplace_back();
  }
  return out;
}

// Thousands of lines of every length (empty ones, ones longer than the vector steps), every
// kind of line end, and line ends at the edges of the index's blocks: each line read in order,
// backwards and by leaps reads as the plain split gives it.
TEST(InfoLinesTest, EveryLineOfALongTextReadsTheSameInAnyOrder) {
  const char* const ends[] = {"\r\n", "\r", "\n", "\n\r"};
  std::string listing;
  std::uint32_t seed = 12345;
  // The arithmetic wraps at 32 bits and the upper 16 bits are returned. With a fixed seed, each
  // run builds the same text.
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (int i = 0; i < 5000; ++i) {
    listing += std::string(next() % 3 == 0 ? 0 : next() % 40, static_cast<char>('a' + i % 26));
    if (i == 4000) listing += std::string(300, 'L');  // the longest line
    // An empty line between a lone CR and a lone LF makes the two read as one CR LF, so the number
    // of lines isn't simply 5001. The expected lines therefore come from splitting the finished
    // text.
    listing += ends[next() % 4];
  }
  listing += "tail";
  InfoLines lines;
  lines.Set("head\r\n", std::make_shared<const std::string>(listing));
  std::vector<std::string> expected = PlainLines(listing);
  expected.insert(expected.begin(), "head");
  ASSERT_EQ(lines.LineCount(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(lines.Line(i), expected[i]) << i;
  for (std::size_t i = expected.size(); i-- > 0;) ASSERT_EQ(lines.Line(i), expected[i]) << i;
  // Leaps 977 lines at a time and wraps round at the end; k only counts the reads, as many as
  // there are lines.
  for (std::size_t i = 0, k = 0; k < expected.size(); ++k, i = (i + 977) % expected.size())
    ASSERT_EQ(lines.Line(i), expected[i]) << i;
  std::size_t longest = 0;
  // The strict comparison keeps the first of equally long lines.
  for (std::size_t i = 1; i < expected.size(); ++i)
    if (expected[i].size() > expected[longest].size()) longest = i;
  EXPECT_EQ(lines.LongestLine(), longest);
}

class InfoPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    panel_ = std::make_unique<InfoPanel>(nullptr);
    panel_->resize(175, 300);
    panel_->show();
    std::string listing;
    for (int i = 0; i < kListingLines; ++i) {
      if (i) listing += "\r\n";
      listing += "row " + std::to_string(i);
    }
    panel_->SetText("Model: Cube\r\n\r\n", std::make_shared<const std::string>(listing));
  }

  // A point inside the given line of the text as the panel shows it now.
  QPoint PointOfLine(std::size_t line) const {
    // The scroll bar counts pixels, not lines, so its value is taken straight off the line's pixel
    // position.
    const int top = static_cast<int>(line) * panel_->LineHeight() -
                    panel_->verticalScrollBar()->value();
    return QPoint(20, top + 3 + panel_->LineHeight() / 2);
  }

  static constexpr int kListingLines = 200000;
  std::unique_ptr<InfoPanel> panel_;
};

TEST_F(InfoPanelTest, MouseSelectsWholeLinesAndCtrlCCopiesThem) {
  QWidget* view = panel_->viewport();
  QTest::mousePress(view, Qt::LeftButton, {}, PointOfLine(2));
  QTest::mouseMove(view, PointOfLine(4));
  QTest::mouseRelease(view, Qt::LeftButton, {}, PointOfLine(4));
  ASSERT_TRUE(panel_->HasSelection());
  EXPECT_EQ(panel_->SelectionFirst(), 2u);
  EXPECT_EQ(panel_->SelectionLast(), 4u);
  QTest::keyClick(panel_.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("row 0\nrow 1\nrow 2"));

  // Shift extends from the same anchor, upwards as well.
  QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, PointOfLine(0));
  EXPECT_EQ(panel_->SelectedText(), QStringLiteral("Model: Cube\n\nrow 0"));
}

TEST_F(InfoPanelTest, CtrlASelectsEverythingAndNewTextDropsSelectionAndScroll) {
  QTest::keyClick(panel_.get(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(panel_->SelectionFirst(), 0u);
  EXPECT_EQ(panel_->SelectionLast(), panel_->Lines().LineCount() - 1);
  EXPECT_TRUE(panel_->SelectedText().endsWith(QStringLiteral("\nrow 199999")));

  panel_->verticalScrollBar()->setValue(5000);
  panel_->SetText("Model: Sphere\r\n", nullptr);
  EXPECT_FALSE(panel_->HasSelection());
  EXPECT_EQ(panel_->verticalScrollBar()->value(), 0);
  EXPECT_EQ(panel_->Lines().Line(0), "Model: Sphere");
}

TEST_F(InfoPanelTest, ScrollingReachesEveryLine) {
  QScrollBar* bar = panel_->verticalScrollBar();
  const std::size_t last = panel_->Lines().LineCount() - 1;
  // Two fixed lines and 200,000 rows give 200,002 lines, so the last index is 200,001.
  ASSERT_EQ(last, 2u + kListingLines - 1);
  bar->setValue(bar->maximum());
  EXPECT_EQ(panel_->LineAt(panel_->viewport()->height() - 4), last);

  // A click after scrolling selects the line under the mouse, not one of the first page.
  bar->setValue(100000 * panel_->LineHeight());
  QTest::mouseClick(panel_->viewport(), Qt::LeftButton, {}, PointOfLine(100005));
  EXPECT_EQ(panel_->SelectedText(), QStringLiteral("row 100003"));
}

}  // namespace
}  // namespace veltra
