#include "qt/state_report.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <cstdint>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/commands/command_table.h"
#include "model/view_state.h"
#include "qt/graphic_area.h"
#include "qt/main_window.h"

namespace veltra {
namespace {

constexpr int kReportMs = 200;

const char* KindName(CommandKind kind) {
  switch (kind) {
    case CommandKind::Check: return "check";
    case CommandKind::Group: return "group";
    case CommandKind::DropDown: return "dropdown";
    default: return "push";
  }
}

// The windows on top of the main one: the modal dialog or message box ("modal ID TITLE", its
// X window for the keys a script sends it), every other window shown beside the main one
// ("window ID TITLE": the boxes without an owner), and whether a popup menu is open.
void DescribeDialogs(const MainWindow& main, std::ostream& out) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal)
    out << "modal " << modal->winId() << ' ' << modal->windowTitle().toStdString() << '\n';
  else
    out << "modal - -\n";
  QWidget* popup = QApplication::activePopupWidget();
  out << "popup " << (popup ? 1 : 0) << '\n';
  for (QWidget* top : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = top->windowType();
    if (top == &main || top == modal || !top->isVisible() || type == Qt::Popup || type == Qt::ToolTip) continue;
    out << "window " << top->winId() << ' ' << top->windowTitle().toStdString() << '\n';
  }
}

void DescribeButtons(MainWindow& window, const ViewState& view, std::ostream& out) {
  for (const CommandRow& row : CommandTable()) {
    if (row.place != CommandPlace::MainToolbar && row.place != CommandPlace::OptionToolbar)
      continue;
    const QToolButton* button = window.CommandButton(Number(row.id));
    if (!button) continue;
    // A button the toolbar has no room for is in its extension menu: no place to click.
    const bool shown = button->isVisible();
    const QPoint centre = button->mapToGlobal(button->rect().center());
    const bool pressed = row.pressed && row.pressed(view);
    out << "button " << centre.x() << ' ' << centre.y() << ' ' << (shown ? 1 : 0) << ' '
        << KindName(row.kind) << ' ' << (pressed ? 1 : 0) << ' ' << row.label << '\n';
  }
}

// The bytes the program's allocations hold now (0 where the C library does not tell): beside
// the resident memory, which also keeps what the allocator holds for later, it tells memory
// lost from memory kept.
std::uint64_t HeapInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#else
  return 0;
#endif
}

std::string DescribeState(MainWindow& window, std::int64_t frames) {
  Application& app = window.App();
  const ViewState& view = app.View();
  std::ostringstream out;
  out << "heap " << HeapInUse() << '\n'
      << "frames " << frames << '\n'
      << "busy " << (app.Busy() ? 1 : 0) << '\n'
      << "complete " << (app.ModelComplete() ? 1 : 0) << '\n';
  DescribeDialogs(window, out);
  out << "model " << view.ModelType << ' ' << view.CurrentFileName << '\n'
      << "display " << view.DisplayType << '\n'
      << "pointsize " << view.PointSize << '\n'
      << "size " << window.width() << ' ' << window.height() << '\n';
  DescribeButtons(window, view, out);
  return out.str();
}

// Whole or not at all: the reader never sees half a report.
void WriteReport(const std::string& path, const std::string& text) {
  const std::string fresh = path + ".new";
  {
    std::ofstream file(fresh, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush()) return;
  }
  std::rename(fresh.c_str(), path.c_str());
}

}  // namespace

void StartStateReportIfAsked(MainWindow& window) {
  const QString path = qEnvironmentVariable("VELTRA_STATE_FILE");
  if (path.isEmpty()) return;
  // The frames painted so far: a script waits for one in each state it brings the window to.
  auto frames = std::make_shared<std::int64_t>(0);
  if (auto* graphic = window.findChild<GraphicArea*>())
    QObject::connect(graphic, &GraphicArea::framePainted, &window, [frames] { ++*frames; });
  auto* timer = new QTimer(&window);
  timer->setInterval(kReportMs);
  QObject::connect(timer, &QTimer::timeout, &window,
                   [&window, frames, file = path.toStdString(), last = std::string()]() mutable {
                     std::string now = DescribeState(window, *frames);
                     if (now == last) return;
                     WriteReport(file, now);
                     last = std::move(now);
                   });
  timer->start();
}

}  // namespace veltra
