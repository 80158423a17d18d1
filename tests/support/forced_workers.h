#pragma once
// Work split over threads is checked with the cuts of one, two, three and seven workers,
// whatever the machine running the tests has.
#include <cstddef>

#include "model/parallel_chunks.h"

namespace veltra::testing {

inline constexpr std::size_t kWorkerCounts[] = {1, 2, 3, 7};

// For the life of the object every split of work assumes `workers` threads.
class ForcedWorkers {
 public:
  explicit ForcedWorkers(std::size_t workers) { ForceWorkerCount(workers); }
  ~ForcedWorkers() { ForceWorkerCount(0); }
  ForcedWorkers(const ForcedWorkers&) = delete;
  ForcedWorkers& operator=(const ForcedWorkers&) = delete;
};

}  // namespace veltra::testing
