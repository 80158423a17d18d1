/*
 * Draws the panel's text and turns mouse, key and menu events into scrolling and a selection of
 * whole lines. The vertical scroll bar's value is a pixel offset into the text: line n has its top
 * at n * LineHeight() + kMargin - value, and painting and hit testing both rest on that. The
 * selection is the pair anchor_ and cursor_, which mean something only while hasSelection_ is set.
 * The scroll ranges derive from the text, the font and the viewport size, so a change to one of
 * these has to end in UpdateScrollBars().
 */
#include "qt/info_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <limits>
#include <utility>

#include "qt/text_bytes.h"

namespace veltra {

namespace {
// Pixels around the text. UpdateScrollBars(), LineAt() and paintEvent() must use the same margin,
// or clicks miss the drawn lines.
constexpr int kMargin = 3;
}

InfoPanel::InfoPanel(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("infoPanel"));
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The viewport is filled with the base colour before paintEvent() runs, which therefore paints
  // only text, selected rows and the focus frame.
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  UpdateScrollBars();
}

void InfoPanel::SetText(std::string fixed, std::shared_ptr<const std::string> listing) {
  lines_.Set(std::move(fixed), std::move(listing));
  // The old line numbers may lie beyond the end of the new text.
  hasSelection_ = false;
  anchor_ = cursor_ = 0;
  // Only one line is measured, however long the listing. This comes before UpdateScrollBars(),
  // which takes the horizontal range from textWidth_.
  const std::string_view longest = lines_.Line(lines_.LongestLine());
  textWidth_ = fontMetrics().horizontalAdvance(ToQString(longest));
  UpdateScrollBars();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
}

int InfoPanel::LineHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

// For example, 100 lines of 15 pixels make 1506 pixels with both margins; a viewport 400 high then
// scrolls from 0 to 1106.
void InfoPanel::UpdateScrollBars() {
  const int lineHeight = LineHeight();
  // Pixel offsets keep scrolling smooth; a listing too tall for them scrolls less far.
  const auto total = static_cast<long long>(lines_.LineCount()) * lineHeight + 2 * kMargin;
  const long long room = std::numeric_limits<int>::max() / 2;
  // The smaller value is picked in long long, so the cast to int cannot overflow.
  const int height = static_cast<int>(std::min(total, room));
  QScrollBar* v = verticalScrollBar();
  v->setRange(0, std::max(0, height - viewport()->height()));
  v->setPageStep(std::max(1, viewport()->height()));
  v->setSingleStep(lineHeight);
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, std::max(0, textWidth_ + 2 * kMargin - viewport()->width()));
  h->setPageStep(std::max(1, viewport()->width()));
  h->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
}

std::size_t InfoPanel::LineAt(int y) const {
  const long long offset = static_cast<long long>(verticalScrollBar()->value()) + y - kMargin;
  // A negative offset would turn into a huge unsigned line number below.
  if (offset <= 0) return 0;
  const auto line = static_cast<std::size_t>(offset / LineHeight());
  return std::min(line, lines_.LineCount() - 1);
}

// A drag upwards puts cursor_ before anchor_, so the ends are sorted here; both belong to the
// selection.
std::size_t InfoPanel::SelectionFirst() const { return std::min(anchor_, cursor_); }
std::size_t InfoPanel::SelectionLast() const { return std::max(anchor_, cursor_); }

void InfoPanel::SelectAll() {
  hasSelection_ = true;
  anchor_ = 0;
  cursor_ = lines_.LineCount() - 1;
  viewport()->update();
}

QString InfoPanel::SelectedText() const {
  if (!hasSelection_) return {};
  std::string text;
  for (std::size_t line = SelectionFirst(); line <= SelectionLast(); ++line) {
    // The separator goes before each line but the first, so the text has no line feed after its
    // last line.
    if (line != SelectionFirst()) text += '\n';
    text += lines_.Line(line);
  }
  return ToQString(text);
}

void InfoPanel::Copy() const {
  // Without a selection the clipboard keeps what it holds.
  if (hasSelection_) QApplication::clipboard()->setText(SelectedText());
}

void InfoPanel::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const int lineHeight = LineHeight();
  const int top = verticalScrollBar()->value();
  const int left = kMargin - horizontalScrollBar()->value();
  const int ascent = fontMetrics().ascent();
  const std::size_t count = lines_.LineCount();
  const QPalette& colours = palette();
  const int viewHeight = viewport()->height();
  for (std::size_t line = LineAt(0); line < count; ++line) {
    const long long y = static_cast<long long>(line) * lineHeight + kMargin - top;
    if (y >= viewHeight) break;
    const int row = static_cast<int>(y);
    const bool selected =
        hasSelection_ && line >= SelectionFirst() && line <= SelectionLast();
    if (selected) {
      painter.fillRect(0, row, viewport()->width(), lineHeight, colours.highlight());
      painter.setPen(colours.color(QPalette::HighlightedText));
    } else {
      painter.setPen(colours.color(QPalette::Text));
    }
    const std::string_view text = lines_.Line(line);
    // drawText() takes the baseline, not the top of the row.
    if (!text.empty()) painter.drawText(left, row + ascent, ToQString(text));
  }
  // The style draws no focus for a scroll area: a frame in the highlight colour shows that
  // the keys now scroll the panel (Tab from the equation boxes comes here).
  if (hasFocus()) {
    painter.setPen(QPen(colours.color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 pixels wide and centred on the rectangle, so the inset keeps the frame inside
    // the viewport.
    painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
  }
}

void InfoPanel::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void InfoPanel::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

// With the focus here the arrows and page keys scroll the panel instead of panning the model
// (their meaning elsewhere in the window).
bool InfoPanel::event(QEvent* event) {
  // Qt asks with this event before it matches shortcuts; accepting it makes the key arrive in
  // keyPressEvent() instead.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Home:
      case Qt::Key_End:
        if (key->modifiers() == Qt::NoModifier) {
          event->accept();
          return true;
        }
        break;
      default:
        break;
    }
  }
  return QAbstractScrollArea::event(event);
}

void InfoPanel::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void InfoPanel::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // A new font changes both the text width and the line height, and with them both scroll ranges.
  if (event->type() == QEvent::FontChange) {
    textWidth_ = fontMetrics().horizontalAdvance(ToQString(lines_.Line(lines_.LongestLine())));
    UpdateScrollBars();
  }
}

void InfoPanel::mousePressEvent(QMouseEvent* event) {
  // Other buttons leave the selection alone, so a right click keeps it for the menu's Copy.
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  const std::size_t line = LineAt(event->position().toPoint().y());
  if (!(event->modifiers() & Qt::ShiftModifier) || !hasSelection_) anchor_ = line;
  cursor_ = line;
  hasSelection_ = true;
  viewport()->update();
}

void InfoPanel::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const int y = event->position().toPoint().y();
  // Dragging past an edge scrolls the text along.
  QScrollBar* v = verticalScrollBar();
  if (y < 0) v->setValue(v->value() + y);
  if (y > viewport()->height()) v->setValue(v->value() + y - viewport()->height());
  // Read after the scrolling, so the line is the one now at the edge. The inner max keeps the
  // clamp's bounds in order when the viewport has no height.
  cursor_ = LineAt(std::clamp(y, 0, std::max(0, viewport()->height() - 1)));
  viewport()->update();
}

void InfoPanel::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::SelectAll) {
    SelectAll();
  } else if (event == QKeySequence::Copy) {
    Copy();
  } else if (event->key() == Qt::Key_Home) {
    verticalScrollBar()->setValue(0);
  } else if (event->key() == Qt::Key_End) {
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  } else {
    QAbstractScrollArea::keyPressEvent(event);
    // Returns before accept(), so a key the base class ignores can still travel on to the parent
    // widget.
    return;
  }
  event->accept();
}

void InfoPanel::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copy = menu.addAction(tr("&Copy"), this, &InfoPanel::Copy);
  copy->setEnabled(hasSelection_);
  menu.addAction(tr("Select &All"), this, &InfoPanel::SelectAll);
  menu.exec(event->globalPos());
}

}  // namespace veltra
