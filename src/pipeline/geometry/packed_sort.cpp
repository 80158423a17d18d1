#include "pipeline/geometry/packed_sort.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/check.h"
#include "pipeline/geometry/shared_partition.h"
#include "pipeline/workers/worker_pool.h"

namespace veltra {
namespace {

constexpr std::uint64_t kKeyMask = 0xffffffff00000000u;

using Range = KeyRange;

// The bulk of a partition without a branch per word. The scan from the left stops at each
// word not below the pivot and the scan from the right at each word not above it; they swap
// in pairs, and a word once passed is never looked at again. So the stops can be found a
// block at a time, from the words as they were, and the k-th stop on the left swapped with
// the k-th on the right: the same exchanges as one word at a time, as long as the blocks of
// the two sides do not meet. i and j end where the scans would stand then, and the words
// between them are untouched, so the word-by-word loop carries on from there.
// Where the scan from the left stops among the block a[from..from + B - 1]: at the words
// not below the pivot. Returns how many.
template <std::int64_t B>
int LeftStops(const std::uint64_t* a, std::int64_t from, std::uint64_t below,
              std::int64_t* out) {
  int n = 0;
  for (std::int64_t k = 0; k < B; ++k) {
    out[n] = from + k;
    n += a[from + k] < below ? 0 : 1;
  }
  return n;
}
// The same for the scan from the right over a[from - B + 1..from], downwards.
template <std::int64_t B>
int RightStops(const std::uint64_t* a, std::int64_t from, std::uint64_t above,
               std::int64_t* out) {
  int n = 0;
  for (std::int64_t k = 0; k < B; ++k) {
    out[n] = from - k;
    n += a[from - k] > above ? 0 : 1;
  }
  return n;
}

// Blocks of B words while at least two blocks' worth lie between the scans. On return the
// words from i to j are as they were, so a smaller block or the word loop carries on.
template <std::int64_t B>
void HoareBlocks(std::uint64_t* a, std::uint64_t below, std::uint64_t above, std::int64_t& i,
                 std::int64_t& j) {
  std::int64_t left[B], right[B];
  int nl = 0, pl = 0, nr = 0, pr = 0;
  std::int64_t nextL = i, nextR = j;  // the words no scan has reached: nextL..nextR
  for (;;) {
    if (pl == nl) {
      if (nextR - nextL + 1 < 2 * B) break;
      pl = 0;
      nl = LeftStops<B>(a, nextL, below, left);
      nextL += B;
      if (nl == 0) {
        i = nextL;
        continue;
      }
    }
    if (pr == nr) {
      if (nextR - nextL + 1 < 2 * B) break;
      pr = 0;
      nr = RightStops<B>(a, nextR, above, right);
      nextR -= B;
      if (nr == 0) {
        j = nextR;
        continue;
      }
    }
    for (; pl < nl && pr < nr; ++pl, ++pr) {
      std::swap(a[left[pl]], a[right[pr]]);
      i = left[pl] + 1;
      j = right[pr] - 1;
    }
  }
}

// One partition of the quicksort over a[lo..hi], lo < hi; the two parts left to sort.
std::pair<Range, Range> Partition(std::uint64_t* a, std::int64_t lo, std::int64_t hi) {
  const std::uint64_t pivot = a[lo + (hi - lo) / 2];
  const std::uint64_t below = pivot & kKeyMask;          // x sorts before the pivot: x < below
  const std::uint64_t above = pivot | ~kKeyMask;         // the pivot sorts before y: y > above
  std::int64_t i = lo, j = hi;
  HoareBlocks<64>(a, below, above, i, j);
  HoareBlocks<8>(a, below, above, i, j);
  while (i <= j) {
    while (a[i] < below && i < hi) ++i;
    while (a[j] > above && j > lo) --j;
    if (i < j) std::swap(a[i], a[j]);
    if (i <= j) {
      ++i;
      --j;
    }
  }
  return {{lo, j}, {i, hi}};
}

// A partition of at most 64 words, from two masks of the words as they were: bit k of `left`
// set where word lo + k stops the scan from the left (not below the pivot), of `right` where
// it stops the scan from the right. The scans meet the stops in that order, the left one
// upwards and the right one downwards, and the k-th left stop is swapped with the k-th right
// stop as long as it lies below it: every word a scan passes on the way is one no swap has
// touched. The round in which the scans cross swaps nothing; where they stop then follows
// from the masks too. So the partition makes the exchanges of the word-by-word loop, without
// its mispredicted branches.
constexpr std::int64_t kMaskRange = 64;

inline int Lowest(std::uint64_t mask) { return __builtin_ctzll(mask); }
inline int Highest(std::uint64_t mask) { return 63 - __builtin_clzll(mask); }

std::pair<Range, Range> PartitionByMasks(std::uint64_t* a, std::int64_t lo, std::int64_t hi) {
  const std::uint64_t pivot = a[lo + (hi - lo) / 2];
  const std::uint64_t below = pivot & kKeyMask, above = pivot | ~kKeyMask;
  const int n = static_cast<int>(hi - lo + 1);
  VELTRA_ASSERT(n >= 2 && n <= kMaskRange);
  std::uint64_t left = 0, right = 0;
  for (int k = 0; k < n; ++k) {
    const std::uint64_t w = a[lo + k];
    left |= std::uint64_t{w >= below} << k;
    right |= std::uint64_t{w <= above} << k;
  }
  int lastL = -1, lastR = n;  // the last pair swapped (none yet: the scans' starts)
  while (left != 0 && right != 0 && Lowest(left) < Highest(right)) {
    lastL = Lowest(left);
    lastR = Highest(right);
    std::swap(a[lo + lastL], a[lo + lastR]);
    left &= left - 1;
    right &= ~(std::uint64_t{1} << lastR);
  }
  int i = lastL + 1, j = lastR - 1;
  if (i <= j) {
    // The crossing round: each scan stops at its next stop or, failing that, at the word the
    // other side's last swap put there (a stop for it); with no swap yet, at the range's end.
    const int nextL = left != 0 ? Lowest(left) : n;
    const int nextR = right != 0 ? Highest(right) : -1;
    i = std::min(nextL, lastR < n ? lastR : n - 1);
    j = std::max(nextR, lastL >= 0 ? lastL : 0);
    VELTRA_ASSERT(i >= j);
    if (i == j) ++i, --j;
  }
  return {{lo, lo + j}, {lo + i, hi}};
}

void Quicksort(std::uint64_t* a, std::int64_t lo, std::int64_t hi) {
  VELTRA_ASSERT(lo >= 0);
  while (lo < hi) {
    const auto [left, right] =
        hi - lo < kMaskRange ? PartitionByMasks(a, lo, hi) : Partition(a, lo, hi);
    if (left.hi - left.lo < right.hi - right.lo) {
      Quicksort(a, left.lo, left.hi);
      lo = right.lo;
    } else {
      Quicksort(a, right.lo, right.hi);
      hi = left.hi;
    }
  }
}

}  // namespace

// Ranges no longer than this sort within a core's own cache; the partitions above them are
// made level by level, the ranges of one level side by side.
constexpr std::int64_t kCachedRange = 32768;

void SortPackedKeys(std::uint64_t* a, std::int64_t count) {
  if (count < 2) return;
  const auto workers = static_cast<std::int64_t>(FrameWorkers());
  if (workers < 2 || count < 2 * kCachedRange) {
    Quicksort(a, 0, count - 1);
    return;
  }
  std::vector<Range> open = {{0, count - 1}}, ready;
  while (!open.empty()) {
    std::vector<std::pair<Range, Range>> parts(open.size());
    if (open.size() < static_cast<std::size_t>(workers)) {
      // Fewer ranges than workers: every worker takes part in each partition.
      for (std::size_t k = 0; k < open.size(); ++k)
        parts[k] = PartitionSideBySide(a, open[k].lo, open[k].hi);
    } else {
      RunTasks(open.size(), [&](std::size_t k) { parts[k] = Partition(a, open[k].lo, open[k].hi); });
    }
    std::vector<Range> next;
    for (const auto& [left, right] : parts)
      for (const Range& r : {left, right}) {
        if (r.lo >= r.hi) continue;
        (r.hi - r.lo >= kCachedRange ? next : ready).push_back(r);
      }
    open = std::move(next);
  }
  for (const Range& r : ready) VELTRA_ASSERT(r.lo >= 0 && r.lo < r.hi && r.hi < count);
  // Largest first, so the last ones to start are short and the threads end together.
  std::sort(ready.begin(), ready.end(),
            [](const Range& x, const Range& y) { return x.hi - x.lo > y.hi - y.lo; });
  RunTasks(ready.size(), [&](std::size_t k) { Quicksort(a, ready[k].lo, ready[k].hi); });
}

}  // namespace veltra
