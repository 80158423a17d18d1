#pragma once
// The information panel: a read-only view of the panel's lines that formats only the lines in
// view, so a listing of millions of lines scrolls as smoothly as a short one. Whole lines are
// selected with the mouse (Shift extends), Ctrl+A selects everything and Ctrl+C copies.
#include <QAbstractScrollArea>
#include <cstddef>
#include <memory>
#include <string>

#include "qt/info_lines.h"

namespace veltra {

class InfoPanel : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit InfoPanel(QWidget* parent);

  // Replaces the whole text; the panel scrolls back to its top and drops its selection.
  void SetText(std::string fixed, std::shared_ptr<const std::string> listing);
  const InfoLines& Lines() const { return lines_; }

  bool HasSelection() const { return hasSelection_; }
  std::size_t SelectionFirst() const;
  std::size_t SelectionLast() const;
  void SelectAll();
  // The selected lines, joined by line feeds.
  QString SelectedText() const;
  void Copy() const;

  // The line under a point of the viewport (the last line below the text).
  std::size_t LineAt(int y) const;
  int LineHeight() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void UpdateScrollBars();

  InfoLines lines_;
  bool hasSelection_ = false;
  std::size_t anchor_ = 0;
  std::size_t cursor_ = 0;
  int textWidth_ = 0;
};

}  // namespace veltra
