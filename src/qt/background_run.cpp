// QtShell's background work: a build runs on a thread of its own while the window's event
// loop goes on; after half a second the status bar shows a bar and a Cancel button.
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "qt/info_panel.h"
#include "qt/qt_shell.h"
#include "qt/status_parts.h"
#include "qt/text_bytes.h"

namespace veltra {
namespace {

// A build that ends within this time shows nothing at all.
constexpr std::chrono::milliseconds kQuietTime{500};
// How often the bar follows the build, and the loop looks whether it has ended.
constexpr int kPollMs = 40;
constexpr int kBarSteps = 1000;

// Whether the work has ended, told across threads.
class Finish {
 public:
  void Tell() {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      done_ = true;
    }
    ended_.notify_all();
  }
  bool WaitFor(std::chrono::milliseconds time) {
    std::unique_lock<std::mutex> hold(lock_);
    return ended_.wait_for(hold, time, [this] { return done_; });
  }
  bool Done() {
    const std::lock_guard<std::mutex> hold(lock_);
    return done_;
  }

 private:
  std::mutex lock_;
  std::condition_variable ended_;
  bool done_ = false;
};

// The bar at the share done; once every counted piece is done and the builder still works on
// (colours and listing of a large model), a moving bar without a figure instead of 100%.
void FollowProgress(QProgressBar& bar, const BuildProgress& progress) {
  const double share = ShareDone(progress);
  if (share < 1.0) {
    bar.setValue(static_cast<int>(share * kBarSteps));
  } else if (bar.maximum() != 0) {
    bar.setRange(0, 0);
  }
}

// The toolbars and the menu bar, which send commands the program refuses meanwhile.
void EnableCommands(QMainWindow& window, bool enabled) {
  window.menuBar()->setEnabled(enabled);
  for (QToolBar* bar : window.findChildren<QToolBar*>()) bar->setEnabled(enabled);
}

}  // namespace

void QtShell::RunInBackground(const std::function<void()>& work, BuildProgress& progress,
                              const BuildTitle& what) {
  Finish finish;
  std::thread worker;
  try {
    worker = std::thread([&] {
      work();
      finish.Tell();
    });
  } catch (const std::system_error&) {
    work();  // no thread to be had: the build runs here, the window waits for it
    return;
  }
  if (!finish.WaitFor(kQuietTime)) {
    // A long build at start-up shows the window with its bar instead of no window at all.
    if (!parts_.window->isVisible()) parts_.window->show();
    WaitInEventLoop([&] { return finish.Done(); }, progress, what);
  }
  // The loop also ends when the application quits: the build is then asked to stop.
  if (!finish.Done()) progress.stop = true;
  worker.join();
}

void QtShell::WaitInEventLoop(const std::function<bool()>& done, BuildProgress& progress,
                              const BuildTitle& what) {
  ShowBuildProgress(what, progress);
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(kPollMs);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (buildBar_) FollowProgress(*buildBar_, progress);
    if (done()) loop.quit();
  });
  poll.start();
  loop.exec();
  HideBuildProgress();
}

void QtShell::ShowBuildProgress(const BuildTitle& what, BuildProgress& progress) {
  StatusParts* parts = parts_.status;
  if (!buildBar_) {
    // As tall as the status bar's parts, so that showing them does not change the window's
    // layout (which would lay the window out again).
    const int height = std::max(parts->Part(2)->height(), parts->fontMetrics().height());
    buildBar_ = new QProgressBar(parts);
    buildBar_->setObjectName(QStringLiteral("buildProgress"));
    buildBar_->setFixedHeight(height);
    buildCancel_ = new QPushButton(QStringLiteral("Cancel"), parts);
    buildCancel_->setObjectName(QStringLiteral("buildCancel"));
    buildCancel_->setToolTip(QStringLiteral("Stop the build (Escape); the model before stays"));
    buildCancel_->setFixedHeight(height);
    parts->SetBuildControls(buildBar_, buildCancel_);
  }
  buildBar_->setRange(0, kBarSteps);
  // What is being built and how far it is: "Loading part.stl 42 %".
  buildBar_->setFormat(ToQString(what.bar) + QStringLiteral(" %p %"));
  buildBar_->setTextVisible(true);
  FollowProgress(*buildBar_, progress);
  parts->ShowBuild(true);
  // The panel says what is being built, with its size, instead of staying blank (a new panel
  // is empty until the model it describes exists); the model's own text replaces it when the
  // build ends, the old one comes back after Cancel.
  if (infoPanel_) infoPanel_->SetText(what.panel + "\r\n", std::make_shared<const std::string>());
  QObject::connect(buildCancel_, &QPushButton::clicked, buildBar_, [&progress] { progress.stop = true; });
  buildEscape_ = new QShortcut(QKeySequence(Qt::Key_Escape), parts_.window);
  QObject::connect(buildEscape_, &QShortcut::activated, buildBar_, [&progress] { progress.stop = true; });
  EnableCommands(*parts_.window, false);
}

void QtShell::HideBuildProgress() {
  EnableCommands(*parts_.window, true);
  delete buildEscape_.data();
  if (buildCancel_) QObject::disconnect(buildCancel_, &QPushButton::clicked, nullptr, nullptr);
  parts_.status->ShowBuild(false);
}

}  // namespace veltra
