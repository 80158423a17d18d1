#pragma once
// Checks of the status bar's layout shared by the tests that fill it: every combination of its
// parts' texts at a table of window widths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QRect>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace veltra::test {

inline const int kStatusWidths[] = {300, 480, 850, 1600};

// Texts each part may hold: none, a short one, and one longer than the widest window.
inline QStringList FirstPartTexts() {
  return {QString(), QStringLiteral("part.stl: not a model file"),
          QString(233, QLatin1Char('b')) + QStringLiteral(".stl: loading cancelled")};
}
inline QStringList SecondPartTexts() {
  return {QString(), QStringLiteral("Painter's errors: 251 px (0.13 %)"),
          QString::fromUtf8("4.8 fps \u00b7 rotate+project 32.0 \u00b7 depth+cull 21.3 (500,533) \u00b7 sort 67.1 "
                            "\u00b7 draw 85.4 ms (499,467) \u00b7 rotate+project 32.0 \u00b7 depth+cull 21.3 "
                            "(500,533) \u00b7 sort 67.1 \u00b7 draw 85.4 ms (499,467) \u00b7 sort 67.1 \u00b7 draw")};
}
inline QStringList ThirdPartTexts() { return {QStringLiteral("0.00%"), QStringLiteral("12345.67%")}; }

// No two visible parts (labels, the build's bar and button) overlap, each lies inside the bar,
// and each label shows its text whole (no tooltip) or with its middle gone (whole in the
// tooltip) and fitting its place.
inline void ExpectTidyStatusBar(QMainWindow& window, const QStringList& texts, const std::string& what) {
  QWidget* parts = window.statusBar()->findChild<QWidget*>(QStringLiteral("statusParts"));
  ASSERT_NE(parts, nullptr);
  std::vector<std::pair<QString, QRect>> shown;
  for (QWidget* child : parts->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->isVisible() && child->width() > 0) shown.emplace_back(child->objectName(), child->geometry());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_TRUE(parts->rect().contains(shown[i].second)) << what << ": " << shown[i].first.toStdString();
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
          << what << ": " << shown[i].first.toStdString() << " over " << shown[j].first.toStdString();
  }
  for (int part = 0; part < 3; ++part) {
    const auto* label = parts->findChild<QLabel*>(QStringLiteral("statusPart%1").arg(part + 1));
    ASSERT_NE(label, nullptr);
    if (!label->isVisible()) continue;
    const QString& whole = texts[part];
    const QString text = label->text();
    const std::string where = what + ", part " + std::to_string(part + 1);
    if (text == whole) {
      EXPECT_TRUE(label->toolTip().isEmpty()) << where;
    } else {
      EXPECT_EQ(label->toolTip(), whole) << where;
      EXPECT_TRUE(text.isEmpty() || text.contains(QChar(0x2026))) << where << ": " << text.toStdString();
    }
    EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->width()) << where;
  }
}

// Runs `check` for every combination of texts at every width, the texts set through `set`.
inline void ForEveryStatusBarFill(QMainWindow& window, const std::function<void(int, const QString&)>& set,
                                  const std::function<void(const QStringList&, const std::string&)>& check) {
  for (const int width : kStatusWidths) {
    window.resize(width, 500);
    QApplication::processEvents();
    EXPECT_EQ(window.width(), width) << "the window does not take this width";
    for (const QString& first : FirstPartTexts())
      for (const QString& second : SecondPartTexts())
        for (const QString& third : ThirdPartTexts()) {
          set(0, first);
          set(1, second);
          set(2, third);
          QApplication::processEvents();
          const std::string what = std::to_string(window.width()) + " px, texts of " +
                                   std::to_string(first.size()) + ", " + std::to_string(second.size()) + ", " +
                                   std::to_string(third.size()) + " characters";
          check({first, second, third}, what);
        }
  }
}

}  // namespace veltra::test
