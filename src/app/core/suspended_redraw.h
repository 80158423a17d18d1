#pragma once
#include "app/core/shell.h"

namespace veltra {

// Suspends drawing of the main window for as long as it lives, and redraws it once at the end,
// so the window draws again even if the pass in between fails (out of memory on a huge model).
class SuspendedRedraw {
 public:
  explicit SuspendedRedraw(Shell& shell) : shell_(shell) { shell_.SuspendRedraw(true); }
  ~SuspendedRedraw() { shell_.SuspendRedraw(false); }
  SuspendedRedraw(const SuspendedRedraw&) = delete;
  SuspendedRedraw& operator=(const SuspendedRedraw&) = delete;

 private:
  Shell& shell_;
};

}  // namespace veltra
