#pragma once
// Checks of internal preconditions: what a caller inside the program must already have made
// true (an index in range, a piece within its array, a slot that exists). They are compiled
// in where faults are hunted, the sanitizer and fuzz builds (VELTRA_CHECKS defined), and out
// of the release build, where the condition is not even evaluated. A failed check names
// itself and aborts, which both builds report as a crash with its place.
//
// Not for bad input: a file, a setting or an equation the user gave gets a defined outcome
// and is never asserted on.
#include <cstdio>
#include <cstdlib>

namespace veltra {

[[noreturn]] inline void CheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

}  // namespace veltra

#if defined(VELTRA_CHECKS)
#define VELTRA_ASSERT(cond) \
  ((cond) ? static_cast<void>(0) : ::veltra::CheckFailed(#cond, __FILE__, __LINE__))
#else
// sizeof keeps the condition compiled (names it uses stay used) without evaluating it.
#define VELTRA_ASSERT(cond) static_cast<void>(sizeof((cond) ? 1 : 0))
#endif
