#include "model/parallel_chunks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace veltra {
namespace {

std::atomic<std::size_t> forcedWorkers{0};

}  // namespace

void ForceWorkerCount(std::size_t workers) { forcedWorkers.store(workers, std::memory_order_relaxed); }

std::size_t ForcedWorkerCount() { return forcedWorkers.load(std::memory_order_relaxed); }

std::size_t WorkerCount() {
  if (const std::size_t forced = ForcedWorkerCount(); forced != 0) return forced;
#ifdef __linux__
  // hardware_concurrency counts every processor of the machine, also those a taskset or a
  // container keeps the program off; more threads than those would only take turns.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<std::size_t>(n);
  }
#endif
  return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

std::size_t ChunkCount(std::size_t count, std::size_t grain) {
  if (count == 0) return 0;
  const std::size_t byGrain = std::max<std::size_t>(1, count / std::max<std::size_t>(1, grain));
  return std::min(byGrain, WorkerCount());
}

std::size_t ChunkStart(std::size_t first, std::size_t last, std::size_t chunks, std::size_t k) {
  if (k >= chunks) return last;
  const std::size_t count = last - first;
  return first + count / chunks * k + std::min(k, count % chunks);
}

void RunChunks(std::size_t chunks, const std::function<void(std::size_t)>& work) {
  if (chunks == 0) return;
  // An exception escaping a thread would end the program; it is kept and passed on here, once
  // every chunk has ended, so that an allocation that fails on any thread reaches the caller.
  std::exception_ptr failure;
  std::mutex failureLock;
  auto guarded = [&](std::size_t k) {
    try {
      work(k);
    } catch (...) {
      const std::lock_guard<std::mutex> hold(failureLock);
      if (!failure) failure = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(chunks - 1);
  for (std::size_t k = 1; k < chunks; ++k) {
    try {
      threads.emplace_back(guarded, k);
    } catch (const std::system_error&) {
      guarded(k);  // no thread to be had: do the chunk here, the result is the same
    }
  }
  guarded(0);
  for (std::thread& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace veltra
