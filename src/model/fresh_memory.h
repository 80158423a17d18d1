#pragma once
// Memory for the large arrays of a model, made ready before the single-threaded fill that
// creating a std::vector or std::string of that size does. Fresh memory from the system is
// otherwise mapped one small page at a time, each on a fault in the filling thread, which
// costs far more than the writing itself.
#include <cstddef>
#include <vector>

#include "model/build_progress.h"

namespace veltra {

// Asks for large pages over [data, data + bytes) and maps every page of it now, the pieces
// on separate threads. The contents are left alone. Does nothing for small ranges or where
// the system offers no such calls; every later use of the memory is the same either way.
// The pages are mapped a slice at a time: while the system maps a slice, every other thread
// of the program that asks it for memory (the window's too) waits. Between slices it looks at
// `progress`; false when it stopped there because the build is to stop. Each slice's bytes
// count on `mapped`, where there is one.
bool PrepareLargeMemory(void* data, std::size_t bytes, const BuildProgress* progress = nullptr,
                        WorkShare* mapped = nullptr);

// items.resize(size), with new memory for a large array made ready first (PrepareLargeMemory),
// so that the zero fill of the new records runs at the speed of writing.
template <class Record>
void ResizeLarge(std::vector<Record>& items, std::size_t size) {
  if (size > items.capacity()) {
    std::vector<Record> grown;
    grown.reserve(size);
    PrepareLargeMemory(grown.data(), size * sizeof(Record));
    grown.assign(items.begin(), items.end());
    items.swap(grown);
  }
  items.resize(size);
}

}  // namespace veltra
