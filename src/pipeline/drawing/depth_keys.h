#pragma once
// The depth sort on (key, index) pairs: the quicksort's comparisons look at the key alone, so
// running it on pairs makes the same exchanges as on whole records, and the records are then
// moved once into the order the pairs give.
#include <cstdint>
#include <vector>

#include "model/model_records.h"

namespace veltra {

struct DepthKey {
  float key;
  std::int32_t index;
};

// Sorts keys[0..count-1] with the depth quicksort.
void SortDepthKeys(DepthKey* keys, std::int64_t count);

// out[k] := records[keys[k].index] for every k; out and records are different arrays.
template <class T>
void GatherByKeys(const DepthKey* keys, std::int64_t count, const T* records, T* out) {
  for (std::int64_t k = 0; k < count; ++k) out[k] = records[keys[k].index];
}

}  // namespace veltra
