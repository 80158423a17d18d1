/*
 * Overrides two size queries of the style and passes the rest to the wrapped base style, so
 * drawing and other metrics stay as they were. Item spacing and separators get fixed values
 * instead of the base style's.
 */
#include "qt/compact_toolbar_style.h"

#include <QApplication>
#include <QStyleFactory>
#include <algorithm>

namespace veltra {

namespace {
constexpr int kTrim = 4;
}

// A proxy owns its base style, so it gets a fresh copy of the application's style.
CompactToolbarStyle::CompactToolbarStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

QSize CompactToolbarStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                            const QSize& size, const QWidget* widget) const {
  QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
  // The floor stops narrow buttons from shrinking further: 60 becomes 56, but 22 becomes 20, not
  // 18.
  if (type == CT_ToolButton) result.setWidth(std::max(result.width() - kTrim, 20));
  return result;
}

int CompactToolbarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                     const QWidget* widget) const {
  if (metric == PM_ToolBarItemSpacing) return 0;
  if (metric == PM_ToolBarSeparatorExtent) return 5;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace veltra
