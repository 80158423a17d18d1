#include "qt/graphic_area.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cstdlib>

namespace veltra {

GraphicArea::GraphicArea(QWidget* parent) : QWidget(parent), surface_([this] { update(); }) {
  setObjectName(QStringLiteral("graphicArea"));
  // Every pixel comes from the surface, so Qt need not clear the area first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GraphicArea::Replace(const QRect& geometry) {
  setGeometry(geometry);
  surface_.Replace(geometry.width(), geometry.height());
  update();
}

void GraphicArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = surface_.Width();
  const int h = surface_.Height();
  if (w > 0 && h > 0) {
    // A view of the surface's own buffer: a frame reaches the screen without a copy.
    const QImage picture(reinterpret_cast<const uchar*>(surface_.Pixels()), w, h,
                         static_cast<qsizetype>(w) * 4, QImage::Format_RGB32);
    painter.drawImage(0, 0, picture);
  }
  // Beyond the picture (only while a resize is on its way) the area stays black.
  if (width() > w) painter.fillRect(w, 0, width() - w, height(), Qt::black);
  if (height() > h) painter.fillRect(0, h, w, height() - h, Qt::black);
  QuitAfterFirstFrameIfAsked();
  if (surface_.ShowCount() > 0) emit framePainted();
}

// For measuring start-up (bench/startup.sh): with VELTRA_QUIT_AFTER_FIRST_FRAME set, the
// program ends as soon as the first frame is on the screen, without saving its settings.
void GraphicArea::QuitAfterFirstFrameIfAsked() {
  static const bool asked = qEnvironmentVariableIsSet("VELTRA_QUIT_AFTER_FIRST_FRAME");
  if (asked && surface_.ShowCount() > 0) std::_Exit(0);
}

void GraphicArea::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  emit pressed(at.x(), at.y());
}

void GraphicArea::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit moved(at.x(), at.y());
}

void GraphicArea::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit released();
}

void GraphicArea::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double-click is no drag start.
  if (event->button() == Qt::LeftButton) emit doubleClicked();
}

void GraphicArea::wheelEvent(QWheelEvent* event) {
  emit wheeled(event->angleDelta().y());
  event->accept();
}

}  // namespace veltra
