#pragma once
#include "app/core/shell.h"

namespace veltra {

// Shows the busy cursor for as long as it lives, so the cursor comes back even if a build
// throws (out of memory on a huge model).
class BusyCursor {
 public:
  explicit BusyCursor(Shell& shell) : shell_(shell) { shell_.SetBusyCursor(true); }
  ~BusyCursor() { shell_.SetBusyCursor(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  Shell& shell_;
};

}  // namespace veltra
