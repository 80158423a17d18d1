/*
 * Replaces the program's global new and delete so that the bytes held, and their highest total,
 * can be read at run time. The new forms go through Take, which adds the requested size to a
 * shared atomic count and raises the peak; the delete forms go through Give, which subtracts the
 * size stored in front of the block. To measure a piece of code, call ResetPeak before it and
 * PeakBytes after it.
 */
#include "allocation_meter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace veltra::test {
namespace {

// Counts requested sizes only, without headers or rounding.
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};

// Every block carries its size in a header as wide as its alignment, so a delete without a
// size still knows what it returns.
void* Take(std::size_t size, std::size_t alignment) {
  const std::size_t head = alignment < sizeof(std::max_align_t) ? sizeof(std::max_align_t) : alignment;
  if (size > SIZE_MAX - head) return nullptr;
  // aligned_alloc wants a multiple of the alignment, so the total is rounded up: with a head of
  // 32, a request for 20 bytes takes 64.
  void* block = std::aligned_alloc(head, (size + head + head - 1) / head * head);
  if (block == nullptr) return nullptr;
  static_cast<std::size_t*>(block)[0] = size;
  const std::size_t now = held.fetch_add(size) + size;
  std::size_t top = peak.load();
  // A failed exchange reloads top, so the loop ends once this thread's total is stored or another
  // thread has stored one at least as high.
  while (now > top && !peak.compare_exchange_weak(top, now)) {
  }
  return static_cast<char*>(block) + head;
}

// The alignment must be the one given to Take, since it decides how far back the header lies.
void Give(void* p, std::size_t alignment) {
  if (p == nullptr) return;
  const std::size_t head = alignment < sizeof(std::max_align_t) ? sizeof(std::max_align_t) : alignment;
  void* block = static_cast<char*>(p) - head;
  held.fetch_sub(static_cast<std::size_t*>(block)[0]);
  std::free(block);
}

void* TakeOrThrow(std::size_t size, std::size_t alignment) {
  void* p = Take(size, alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

// Zero is below any real alignment, so Take and Give raise it to the default head.
constexpr std::size_t kPlain = 0;

}  // namespace

std::size_t HeldBytes() { return held.load(); }
std::size_t PeakBytes() { return peak.load(); }
// Starts from what is still held, not zero: with 100 bytes held, a later 50 makes the peak 150.
void ResetPeak() { peak.store(held.load()); }

}  // namespace veltra::test

using veltra::test::Give;
using veltra::test::kPlain;
using veltra::test::Take;
using veltra::test::TakeOrThrow;

void* operator new(std::size_t n) { return TakeOrThrow(n, kPlain); }
void* operator new[](std::size_t n) { return TakeOrThrow(n, kPlain); }
// Calls Take directly, because an exception leaving a noexcept function would end the program.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Take(n, kPlain); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Take(n, kPlain); }
void* operator new(std::size_t n, std::align_val_t a) {
  return TakeOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return TakeOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Take(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Take(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { Give(p, kPlain); }
void operator delete[](void* p) noexcept { Give(p, kPlain); }
// The size argument can be ignored, as the header already holds it.
void operator delete(void* p, std::size_t) noexcept { Give(p, kPlain); }
void operator delete[](void* p, std::size_t) noexcept { Give(p, kPlain); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p, kPlain); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p, kPlain); }
void operator delete(void* p, std::align_val_t a) noexcept { Give(p, static_cast<std::size_t>(a)); }
void operator delete[](void* p, std::align_val_t a) noexcept { Give(p, static_cast<std::size_t>(a)); }
void operator delete(void* p, std::size_t, std::align_val_t a) noexcept {
  Give(p, static_cast<std::size_t>(a));
}
void operator delete[](void* p, std::size_t, std::align_val_t a) noexcept {
  Give(p, static_cast<std::size_t>(a));
}
void operator delete(void* p, std::align_val_t a, const std::nothrow_t&) noexcept {
  Give(p, static_cast<std::size_t>(a));
}
void operator delete[](void* p, std::align_val_t a, const std::nothrow_t&) noexcept {
  Give(p, static_cast<std::size_t>(a));
}
