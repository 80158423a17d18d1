#include "pipeline/geometry/shared_partition.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/check.h"
#include "pipeline/workers/worker_pool.h"

namespace veltra {
namespace {

constexpr std::uint64_t kKeyMask = 0xffffffff00000000u;
// Words per piece of the count; the search for one stop scans at most one piece.
constexpr std::int64_t kPiece = 4096;

// The stops of one partition, counted piece by piece over the words as they were: a left stop
// is a word not below the pivot (where the scan from the left halts), a right stop one not
// above it. The k-th left stop is the k-th from the left, the k-th right stop the k-th from
// the right.
class Stops {
 public:
  Stops(const std::uint64_t* a, std::int64_t lo, std::int64_t hi, std::uint64_t below,
        std::uint64_t above)
      : a_(a), lo_(lo), hi_(hi), below_(below), above_(above),
        pieces_(static_cast<std::size_t>((hi - lo + kPiece) / kPiece)),
        left_(pieces_ + 1, 0), right_(pieces_ + 1, 0) {
    // The stops depend on the keys alone: the high halves against the pivot's, a loop the
    // compiler makes vector code of.
    const auto pivotKey = static_cast<std::uint32_t>(below >> 32);
    RunTasks(pieces_, [&](std::size_t p) {
      std::uint32_t l = 0, r = 0;
      for (std::int64_t k = Start(p); k < Start(p + 1); ++k) {
        const auto key = static_cast<std::uint32_t>(a_[k] >> 32);
        l += key >= pivotKey ? 1u : 0u;
        r += key <= pivotKey ? 1u : 0u;
      }
      left_[p + 1] = l;  // counts first, sums below
      right_[p] = r;
    });
    for (std::size_t p = 0; p < pieces_; ++p) left_[p + 1] += left_[p];
    for (std::size_t p = pieces_; p-- > 0;) right_[p] += right_[p + 1];
  }

  std::int64_t LeftCount() const { return left_[pieces_]; }
  std::int64_t RightCount() const { return right_[0]; }

  // Position of the k-th left stop, or hi + 1 when there are not that many.
  std::int64_t Left(std::int64_t k) const {
    if (k >= LeftCount()) return hi_ + 1;
    // The last piece with fewer than k + 1 left stops before it.
    const auto p = static_cast<std::size_t>(
        std::upper_bound(left_.begin(), left_.end(), k) - left_.begin() - 1);
    std::int64_t seen = left_[p];
    for (std::int64_t q = Start(p);; ++q) {
      if (a_[q] >= below_ && seen++ == k) return q;
    }
  }
  // Position of the k-th right stop, or lo - 1 when there are not that many.
  std::int64_t Right(std::int64_t k) const {
    if (k >= RightCount()) return lo_ - 1;
    // right_ falls from piece to piece: the first piece whose stops after it number at most k.
    std::size_t p = pieces_;
    {
      std::size_t first = 0, last = pieces_;
      while (first < last) {
        const std::size_t mid = (first + last) / 2;
        if (right_[mid + 1] <= k) last = mid; else first = mid + 1;
      }
      p = first;
    }
    std::int64_t seen = right_[p + 1];
    for (std::int64_t q = Start(p + 1) - 1;; --q) {
      if (a_[q] <= above_ && seen++ == k) return q;
    }
  }
  std::int64_t NextLeft(std::int64_t q) const {
    for (++q; q <= hi_; ++q)
      if (a_[q] >= below_) return q;
    return hi_ + 1;
  }
  std::int64_t NextRight(std::int64_t q) const {
    for (--q; q >= lo_; --q)
      if (a_[q] <= above_) return q;
    return lo_ - 1;
  }

 private:
  std::int64_t Start(std::size_t p) const {
    return std::min(hi_ + 1, lo_ + static_cast<std::int64_t>(p) * kPiece);
  }

  const std::uint64_t* a_;
  std::int64_t lo_, hi_;
  std::uint64_t below_, above_;
  std::size_t pieces_;
  std::vector<std::int64_t> left_;   // left stops before piece p
  std::vector<std::int64_t> right_;  // right stops in piece p and after it
};

// How many pairs the scans exchange: the k-th left stop is swapped with the k-th right stop
// while it lies below it, and the first pair that does not ends the exchanges. Left stops
// rise and right stops fall, so the pairs that are exchanged come first.
std::int64_t ExchangedPairs(const Stops& stops) {
  std::int64_t first = 0, last = std::min(stops.LeftCount(), stops.RightCount());
  while (first < last) {
    const std::int64_t mid = first + (last - first) / 2;
    if (stops.Left(mid) < stops.Right(mid)) first = mid + 1; else last = mid;
  }
  return first;
}

}  // namespace

std::pair<KeyRange, KeyRange> PartitionSideBySide(std::uint64_t* a, std::int64_t lo,
                                                  std::int64_t hi) {
  VELTRA_ASSERT(lo >= 0 && lo < hi);
  const std::uint64_t pivot = a[lo + (hi - lo) / 2];
  const Stops stops(a, lo, hi, pivot & kKeyMask, pivot | ~kKeyMask);
  const std::int64_t pairs = ExchangedPairs(stops);
  // Every stop is found before any word moves: the search reads the words as they were.
  const auto pieces = static_cast<std::int64_t>(
      std::min<std::size_t>(FrameWorkers() * 4, static_cast<std::size_t>(pairs / kPiece + 1)));
  std::vector<std::pair<std::int64_t, std::int64_t>> starts(static_cast<std::size_t>(pieces));
  RunTasks(starts.size(), [&](std::size_t p) {
    const std::int64_t from = pairs * static_cast<std::int64_t>(p) / pieces;
    starts[p] = {stops.Left(from), stops.Right(from)};
  });
  // The round in which the scans cross exchanges nothing: the scan from the left halts at its
  // next stop, at the word the last exchange put on the right (a stop for it) or at hi,
  // whichever comes first; the scan from the right likewise.
  const std::int64_t lastLeft = pairs > 0 ? stops.Left(pairs - 1) : lo;
  const std::int64_t lastRight = pairs > 0 ? stops.Right(pairs - 1) : hi;
  std::int64_t i = std::min({stops.Left(pairs), lastRight, hi});
  std::int64_t j = std::max({stops.Right(pairs), lastLeft, lo});
  // Every exchanged left stop lies below every exchanged right stop, so the pieces of pairs
  // touch words of their own, and each walks only over words no exchange moves.
  RunTasks(starts.size(), [&](std::size_t p) {
    const std::int64_t from = pairs * static_cast<std::int64_t>(p) / pieces;
    const std::int64_t to = pairs * static_cast<std::int64_t>(p + 1) / pieces;
    if (from == to) return;
    auto [l, r] = starts[p];
    for (std::int64_t k = from;;) {
      std::swap(a[l], a[r]);
      if (++k == to) break;
      l = stops.NextLeft(l);
      r = stops.NextRight(r);
    }
  });
  VELTRA_ASSERT(i >= j);
  if (i == j) ++i, --j;
  return {{lo, j}, {i, hi}};
}

}  // namespace veltra
