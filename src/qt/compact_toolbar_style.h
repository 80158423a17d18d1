#pragma once
// The toolbar buttons a little tighter than the desktop style draws them: Qt pads every label
// with two blanks, which at the window's start-up width of 850 pixels would push the last
// buttons of the main toolbar into its overflow menu.
#include <QProxyStyle>

namespace veltra {

class CompactToolbarStyle : public QProxyStyle {
 public:
  CompactToolbarStyle();
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override;
};

}  // namespace veltra
