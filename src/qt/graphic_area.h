#pragma once
// The graphic area: shows the raster surface the pipeline draws on and reports the mouse.
#include <QWidget>

#include "pipeline/raster/raster_surface.h"

namespace veltra {

class GraphicArea;

// The raster surface of the graphic area: Show repaints the area from the buffer.
class ShownSurface : public RasterSurface {
 public:
  explicit ShownSurface(GraphicArea& area) : area_(area) {}
  void Show() override;

 private:
  GraphicArea& area_;
};

class GraphicArea : public QWidget {
  Q_OBJECT

 public:
  explicit GraphicArea(QWidget* parent);

  // Places the area and gives it a fresh picture of its new size, as a new control would
  // have: black, with the background colour not yet set.
  void Replace(const QRect& geometry);
  ShownSurface& Surface() { return surface_; }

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
  ShownSurface surface_;
};

}  // namespace veltra
