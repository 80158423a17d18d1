#pragma once
// Splits long loops over the model into contiguous chunks run on separate threads. Each chunk
// writes only its own items, so the result is the same as one pass in order; the caller's
// thread runs the first chunk itself and waits for the rest.
#include <cstddef>
#include <functional>

namespace veltra {

// Threads this process may run on at once (its CPU affinity), at least 1; while a count is
// forced, that count.
std::size_t WorkerCount();

// Makes every split of work in the program (these chunks, the frame's tasks and bands, the
// readers' pieces) assume `workers` threads whatever the machine has, so that the cuts of two,
// three or seven threads can be seen on any machine; 0 gives back the machine's count. Set it
// between frames and reads, never while one runs.
void ForceWorkerCount(std::size_t workers);
// The count forced, or 0.
std::size_t ForcedWorkerCount();

// How many chunks to cut `count` items into so that none is smaller than `grain`.
std::size_t ChunkCount(std::size_t count, std::size_t grain);

// First item of chunk k of `chunks` over [first, last); chunk k ends where k + 1 begins.
std::size_t ChunkStart(std::size_t first, std::size_t last, std::size_t chunks, std::size_t k);

// Calls work(k) for k in 0..chunks-1, concurrently, and returns when all have returned. The
// first exception a chunk throws is thrown again here, after every chunk has ended.
void RunChunks(std::size_t chunks, const std::function<void(std::size_t)>& work);

// work(begin, end) over consecutive pieces of [first, last), each at least `grain` long.
template <class Work>
void ForEachChunk(std::size_t first, std::size_t last, std::size_t grain, Work&& work) {
  if (last <= first) return;
  const std::size_t chunks = ChunkCount(last - first, grain);
  RunChunks(chunks, [&](std::size_t k) {
    work(ChunkStart(first, last, chunks, k), ChunkStart(first, last, chunks, k + 1));
  });
}

}  // namespace veltra
