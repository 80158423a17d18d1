#pragma once
// The depth quicksort on 64-bit words: an order-keeping image of the 4-byte real key in the
// high half, the record's index in the low half. Comparisons look at the high half alone, so
// the exchanges are those the quicksort makes on the records themselves, and plain integer
// compares do the work. Not for keys that are not numbers (they compare equal to everything,
// which no integer image can show): those frames use SortDepthKeys.
#include <bit>
#include <cstdint>

namespace veltra {

// The key's image: larger reals give larger words, -0 and +0 the same one.
inline std::uint64_t PackDepthKey(float key, std::int32_t index) {
  std::uint32_t bits = key == 0.0f ? 0u : std::bit_cast<std::uint32_t>(key);
  bits = (bits & 0x80000000u) ? ~bits : bits ^ 0x80000000u;
  return (std::uint64_t{bits} << 32) | static_cast<std::uint32_t>(index);
}
// The key a word was packed from (+0 for -0, which compares the same).
inline float UnpackDepthKey(std::uint64_t word) {
  std::uint32_t bits = static_cast<std::uint32_t>(word >> 32);
  bits = (bits & 0x80000000u) ? bits ^ 0x80000000u : ~bits;
  return std::bit_cast<float>(bits);
}
inline std::int32_t PackedIndex(std::uint64_t word) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(word));
}

// Sorts a[0..count-1]; the independent ranges below the first partitions run on several
// threads when the array is large.
void SortPackedKeys(std::uint64_t* a, std::int64_t count);

}  // namespace veltra
