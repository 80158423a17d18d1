#pragma once
// Counts the bytes this test program holds through operator new, whose global forms it
// replaces, so a test can see the peak that one call reached.
#include <cstddef>

namespace veltra::test {

std::size_t HeldBytes();
// The most held at any moment since the last ResetPeak.
std::size_t PeakBytes();
void ResetPeak();

// The peak of the bytes held while fn ran, above what was held when it started.
template <class Fn>
std::size_t PeakDuring(Fn&& fn) {
  const std::size_t before = HeldBytes();
  ResetPeak();
  fn();
  const std::size_t peak = PeakBytes();
  return peak > before ? peak - before : 0;
}

}  // namespace veltra::test
