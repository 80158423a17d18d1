#pragma once
// The graphic area: shows the picture the program draws (the Shell's surface) and reports
// the mouse.
#include <QWidget>

#include "app/core/shell_surface.h"

namespace veltra {

class GraphicArea : public QWidget {
  Q_OBJECT

 public:
  explicit GraphicArea(QWidget* parent);

  // Places the area and gives it a fresh picture of its new size, as a new control would
  // have: black, with the background colour not yet set.
  void Replace(const QRect& geometry);
  ShellSurface& Surface() { return surface_; }

 signals:
  void pressed(int x, int y);
  void moved(int x, int y);
  void released();
  void doubleClicked();
  void wheeled(int delta);
  // A frame has been painted onto the screen.
  void framePainted();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void QuitAfterFirstFrameIfAsked();
  ShellSurface surface_;
};

}  // namespace veltra
