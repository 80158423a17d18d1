#pragma once
// One partition of the depth quicksort on packed words (see packed_sort.h) made by all the
// frame's workers at once, for the top of the sort where there are fewer ranges than
// workers. It makes exactly the exchanges of the partition one word at a time: those depend
// only on where the stops of the two scans lie in the words as they were, so the stops are
// counted piece by piece side by side, the pairs that are exchanged found from the counts,
// and the pairs exchanged in pieces of their own.
#include <cstdint>
#include <utility>

namespace veltra {

struct KeyRange {
  std::int64_t lo, hi;
};

// Partitions a[lo..hi], lo < hi, around its middle word's key; the two ranges left to sort,
// lo..j and i..hi, as the word-by-word partition leaves them.
std::pair<KeyRange, KeyRange> PartitionSideBySide(std::uint64_t* a, std::int64_t lo,
                                                  std::int64_t hi);

}  // namespace veltra
