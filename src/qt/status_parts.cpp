#include "qt/status_parts.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace veltra {
namespace {

// Between two parts.
constexpr int kGap = 6;
// What an empty first or second part keeps, and the least a part with text asks for.
constexpr int kRestingWidth = 150;
// Around a label's text: its margins and the frame the style draws.
constexpr int kTextPadding = 8;

// x and y as wanted when both fit in `room`; otherwise the smaller keeps what it wants up to
// half the room and the other takes the rest.
std::pair<int, int> Share(int room, int x, int y) {
  if (x + y <= room) return {x, y};
  const int half = room / 2;
  if (x <= half) return {x, room - x};
  if (y <= half) return {room - y, y};
  return {half, room - half};
}

}  // namespace

StatusPlaces PlaceStatusParts(int width, const StatusWants& wants) {
  width = std::max(0, width);
  StatusPlaces places;
  // The timing read-out is short and says the most per pixel: it keeps its room first.
  const int readOut = std::clamp(wants.parts[2], 0, width);
  const int gaps = std::min(width - readOut, 2 * kGap);
  const int room = width - readOut - gaps;
  const int middleWant = wants.building ? wants.bar + kGap + wants.cancel : wants.parts[1];
  const auto [first, middle] = Share(room, std::max(0, wants.parts[0]), std::max(0, middleWant));
  places.parts[0] = {0, first};
  const int middleLeft = first + gaps / 2;
  places.parts[1] = {middleLeft, middle};
  const int thirdLeft = middleLeft + middle + (gaps - gaps / 2);
  places.parts[2] = {thirdLeft, width - thirdLeft};
  if (wants.building) {
    const int cancel = std::min(wants.cancel, middle);
    const int gap = std::min(kGap, middle - cancel);
    places.bar = {middleLeft, middle - cancel - gap};
    places.cancel = {middleLeft + middle - cancel, cancel};
  }
  return places;
}

StatusParts::StatusParts(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("statusParts"));
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("statusPart%1").arg(i + 1));
    labels_[i] = label;
  }
}

int StatusParts::TextWidth(const QString& text) const {
  return text.isEmpty() ? 0 : fontMetrics().horizontalAdvance(text) + kTextPadding;
}

void StatusParts::SetText(int part, const QString& text) {
  if (part < 0 || part >= 3 || texts_[static_cast<std::size_t>(part)] == text) return;
  texts_[static_cast<std::size_t>(part)] = text;
  Relayout();
}

void StatusParts::SetBuildControls(QWidget* bar, QWidget* cancel) {
  bar_ = bar;
  cancel_ = cancel;
}

void StatusParts::ShowBuild(bool shown) {
  building_ = shown && bar_ && cancel_;
  if (bar_) bar_->setVisible(building_);
  if (cancel_) cancel_->setVisible(building_);
  Relayout();
}

QSize StatusParts::sizeHint() const {
  int height = labels_[0]->sizeHint().height();
  if (bar_) height = std::max(height, bar_->sizeHint().height());
  return {3 * kRestingWidth, height};
}

QSize StatusParts::minimumSizeHint() const { return {0, sizeHint().height()}; }

void StatusParts::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Relayout();
}

void StatusParts::Relayout() {
  StatusWants wants;
  for (std::size_t i = 0; i < 3; ++i) {
    const int text = TextWidth(texts_[i]);
    // The timing read-out keeps the room of a long one, so that it does not move the others
    // as it changes.
    wants.parts[i] = std::max(i < 2 ? kRestingWidth : TextWidth(QStringLiteral("100.00%")), text);
  }
  // An empty first part gives its resting room to a build's bar.
  if (building_ && texts_[0].isEmpty()) wants.parts[0] = 0;
  wants.building = building_;
  if (building_) {
    wants.bar = std::max(220, bar_->sizeHint().width());
    wants.cancel = cancel_->sizeHint().width();
  }
  const StatusPlaces places = PlaceStatusParts(width(), wants);
  const int h = height();
  for (std::size_t i = 0; i < 3; ++i) {
    QLabel* label = labels_[i];
    const StatusSpan span = places.parts[i];
    label->setGeometry(span.left, 0, span.width, h);
    const QString& whole = texts_[i];
    const bool fits = TextWidth(whole) <= span.width;
    label->setText(fits ? whole
                        : fontMetrics().elidedText(whole, Qt::ElideMiddle,
                                                   std::max(0, span.width - kTextPadding)));
    label->setToolTip(fits ? QString() : whole);
    // The second part's place is the build's while one runs.
    label->setVisible(!(building_ && i == 1));
  }
  if (building_) {
    bar_->setGeometry(places.bar.left, 0, places.bar.width, h);
    cancel_->setGeometry(places.cancel.left, 0, places.cancel.width, h);
  }
}

}  // namespace veltra
