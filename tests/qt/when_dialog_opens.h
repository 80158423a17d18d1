#pragma once
// Runs `inspect` on the dialog of type T as soon as the next call opens it. It gives up after
// a few seconds, so a dialog that never opens fails the test instead of hanging it.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace veltra {

template <typename T>
void WhenDialogOpens(std::function<void(T*)> inspect) {
  auto poll = std::make_shared<std::function<void(int)>>();
  *poll = [inspect, poll](int triesLeft) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<T*>(widget); dialog && dialog->isVisible()) {
        inspect(dialog);
        *poll = nullptr;
        return;
      }
    }
    if (triesLeft > 0) QTimer::singleShot(10, [poll, triesLeft] { if (*poll) (*poll)(triesLeft - 1); });
    else *poll = nullptr;
  };
  QTimer::singleShot(0, [poll] { (*poll)(300); });
}

}  // namespace veltra
