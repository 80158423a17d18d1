#include "sources/parallel_pieces.h"

#include "model/parallel_chunks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace veltra {

void RunPieces(std::size_t count, std::size_t maxThreads,
               const std::function<void(std::size_t)>& work, BuildProgress* progress, PieceUnits units) {
  if (count == 0) return;
  const std::uint64_t perPiece = units == PieceUnits::One ? 1 : 0;
  const std::size_t threads = std::min(count, maxThreads == 0 ? WorkerCount() : maxThreads);
  if (threads == 1) {
    for (std::size_t i = 0; i < count && !StopAsked(progress); ++i) {
      work(i);
      AddWorkDone(progress, perPiece);
    }
    return;
  }
  // Pieces are handed out one at a time, so a thread that was slowed down (fewer processors
  // than threads, another program) simply takes fewer of them.
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto run = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < count && !StopAsked(progress);) {
      try {
        work(i);
        AddWorkDone(progress, perPiece);
      } catch (...) {
        std::lock_guard<std::mutex> hold(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(threads - 1);
  try {
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(run);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones running, and this one, take all the pieces.
  }
  run();
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace veltra
