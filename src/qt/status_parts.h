#pragma once
// The status bar's three parts laid out by one rule, at every width: the first says what became
// of the model file last asked for, the second holds the laboratory's read-out, the third the
// timing read-out. While a build runs, its bar and Cancel button take the second part's place.
// A text that does not fit its place loses its middle and is whole in its tooltip, so no two
// parts are ever drawn over each other.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

class QLabel;

namespace veltra {

// Where each part goes along the bar, in pixels from its left edge.
struct StatusSpan {
  int left = 0;
  int width = 0;
};
struct StatusPlaces {
  StatusSpan parts[3];
  StatusSpan bar, cancel;  // only while a build runs
};
// What each part would like: its text's width (an empty part its resting width), and while a
// build runs the bar's and the button's. Every width comes out between 0 and what was wanted,
// the third part taking what is left; the spans follow each other without overlap.
struct StatusWants {
  int parts[3] = {0, 0, 0};
  bool building = false;
  int bar = 0, cancel = 0;
};
StatusPlaces PlaceStatusParts(int width, const StatusWants& wants);

class StatusParts : public QWidget {
  Q_OBJECT

 public:
  explicit StatusParts(QWidget* parent = nullptr);

  void SetText(int part, const QString& text);  // parts 0, 1, 2
  // The bar and the button of a build, children of this widget, placed while shown.
  void SetBuildControls(QWidget* bar, QWidget* cancel);
  void ShowBuild(bool shown);
  QLabel* Part(int part) const { return labels_[static_cast<std::size_t>(part)]; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Relayout();
  int TextWidth(const QString& text) const;

  std::array<QLabel*, 3> labels_{};
  std::array<QString, 3> texts_;
  QPointer<QWidget> bar_, cancel_;
  bool building_ = false;
};

}  // namespace veltra
