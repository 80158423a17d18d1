#include "pipeline/geometry/packed_sort.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "reference_pipeline.h"
#include "support/forced_workers.h"

namespace veltra {
namespace {

// The packed sort finds a partition's stops a block at a time, or for a short range from two
// masks of the whole range, and splits the top partitions over threads; the result must be
// the plain quicksort's, equal keys included, however the keys are spread.
struct KeyCase {
  const char* name;
  int count;
  int distinctOneIn;  // 0: every key different; k: keys drawn from count / k values
  bool nearlySorted;
};
const KeyCase kKeyCases[] = {
    {"distinct, small", 5000, 0, false},     {"distinct", 200000, 0, false},
    {"distinct, nearly sorted", 200000, 0, true}, {"a few repeats", 200000, 0, false},
    {"many repeats", 200000, 4, false},      {"repeats, nearly sorted", 300000, 1, true},
    {"one key", 70000, 70000, false},        {"few keys, small", 6000, 1000, false},
};

std::vector<float> KeysOf(const KeyCase& c, std::mt19937& rng) {
  std::vector<float> keys(static_cast<std::size_t>(c.count));
  std::uniform_real_distribution<float> any(-300, 300);
  if (c.distinctOneIn == 0) {
    for (float& k : keys) k = any(rng);
    if (std::string(c.name) == "a few repeats")
      for (std::size_t i = 997; i < keys.size(); i += 997) keys[i] = keys[i / 3];
  } else {
    std::uniform_int_distribution<int> pick(0, std::max(1, c.count / c.distinctOneIn) - 1);
    for (float& k : keys) k = static_cast<float>(pick(rng)) * 0.25f - 100;
  }
  if (c.nearlySorted) {
    std::sort(keys.begin(), keys.end());
    std::uniform_int_distribution<std::size_t> at(0, keys.size() - 40);
    std::uniform_int_distribution<std::size_t> by(1, 39);
    for (int swaps = 0; swaps < c.count / 10; ++swaps) {
      const std::size_t i = at(rng);
      std::swap(keys[i], keys[i + by(rng)]);
    }
  }
  keys[keys.size() / 2] = -0.0f;  // the same key as +0
  keys[keys.size() / 3] = 0.0f;
  return keys;
}

// The top partitions are shared by all workers while there are fewer ranges than workers,
// so each spread of keys is sorted with the work cut for 1, 2, 3 and 7 of them.
TEST(PackedSort, GivesThePlainQuicksortsOrderForEverySpreadOfKeys) {
  std::mt19937 rng(11);
  for (const KeyCase& c : kKeyCases) {
    const std::vector<float> keys = KeysOf(c, rng);
    for (std::size_t workers : testing::kWorkerCounts) {
      SCOPED_TRACE(::testing::Message() << c.name << ", workers " << workers);
      const testing::ForcedWorkers forced(workers);
      std::vector<std::uint64_t> packed(keys.size()), plain(keys.size());
      for (std::size_t i = 0; i < keys.size(); ++i)
        packed[i] = plain[i] = PackDepthKey(keys[i], static_cast<std::int32_t>(i + 1));
      auto byKey = [](std::uint64_t x, std::uint64_t y) {
        return (x >> 32) < (y >> 32) ? -1 : (x >> 32) > (y >> 32) ? 1 : 0;
      };
      testing::PlainQuicksort(plain, 0, static_cast<std::int64_t>(plain.size()) - 1, byKey);
      SortPackedKeys(packed.data(), static_cast<std::int64_t>(packed.size()));
      ASSERT_EQ(packed, plain);
    }
  }
}

}  // namespace
}  // namespace veltra
