#include "model/fresh_memory.h"

#include <algorithm>
#include <cstdint>

#include "model/parallel_chunks.h"

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace veltra {

#ifdef __linux__
namespace {

// Below this the faults cost little, and a range this small may share its pages with other
// objects of the heap.
constexpr std::size_t kLargeBytes = std::size_t{8} << 20;
// A large page; the pieces that threads map start on one, so no two threads fault on it.
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

// The kernel clears each new page; past a few threads they only wait for memory and for each
// other (measured: 268 MB took 14 ms on 4 threads, 29 ms on 15).
constexpr std::size_t kMappingThreads = 4;

// The most one call maps. The kernel holds the process's memory map for the whole call, so
// another thread's allocation may wait that long: 16 MB take a few milliseconds on a fast
// machine and under a tenth of a second where fresh memory is slow to come by.
constexpr std::uintptr_t kSliceBytes = std::uintptr_t{16} << 20;

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14
#endif

// Maps the pages of [begin, end) writable; on a kernel without the call, one write per page
// does the same. The byte written is the one there already, so the contents are unchanged.
void MapSlice(std::uintptr_t begin, std::uintptr_t end, std::uintptr_t page) {
  if (madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) == 0) return;
  for (std::uintptr_t a = begin; a < end; a += page) {
    volatile unsigned char* p = reinterpret_cast<unsigned char*>(a);
    *p = *p;
  }
}

// [begin, end) a slice at a time; false when a look between slices found the build stopped.
bool MapPages(std::uintptr_t begin, std::uintptr_t end, std::uintptr_t page,
              const BuildProgress* progress, WorkShare* mapped) {
  for (std::uintptr_t from = begin; from < end;) {
    if (StopAsked(progress)) return false;
    const std::uintptr_t to = end - from > kSliceBytes ? from + kSliceBytes : end;
    MapSlice(from, to, page);
    if (mapped) mapped->Done(to - from);
    from = to;
  }
  return true;
}

}  // namespace

bool PrepareLargeMemory(void* data, std::size_t bytes, const BuildProgress* progress, WorkShare* mapped) {
  if (data == nullptr || bytes < kLargeBytes) return !StopAsked(progress);
  const long pageSize = sysconf(_SC_PAGESIZE);
  const std::uintptr_t page = pageSize > 0 ? static_cast<std::uintptr_t>(pageSize) : 4096;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (start + page - 1) / page * page;
  const std::uintptr_t end = (start + bytes) / page * page;
  if (begin >= end) return !StopAsked(progress);
  // Refused where the kernel has no large pages for programs; the small ones serve then.
  (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  const std::uintptr_t firstLarge = (begin + kLargePage - 1) / kLargePage * kLargePage;
  const std::size_t largePages =
      end > firstLarge ? static_cast<std::size_t>((end - firstLarge) / kLargePage) : 0;
  const std::size_t chunks = std::min(ChunkCount(largePages, 1), kMappingThreads);
  RunChunks(chunks, [&](std::size_t k) {
    // Chunk 0 also takes the small pages before the first large one, the last those after.
    const std::uintptr_t from =
        k == 0 ? begin : firstLarge + ChunkStart(0, largePages, chunks, k) * kLargePage;
    const std::uintptr_t to =
        k + 1 == chunks ? end : firstLarge + ChunkStart(0, largePages, chunks, k + 1) * kLargePage;
    MapPages(from, to, page, progress, mapped);
  });
  if (chunks == 0) MapPages(begin, end, page, progress, mapped);
  return !StopAsked(progress);
}

#else

bool PrepareLargeMemory(void*, std::size_t, const BuildProgress* progress, WorkShare*) { return !StopAsked(progress); }

#endif

}  // namespace veltra
