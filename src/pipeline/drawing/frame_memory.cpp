/*
 * Gives back the frame buffers whose size follows the model, and adds up the bytes they hold. The
 * two functions must name the same buffers: one missing from the release stays allocated, one
 * missing from the sum makes the reported figure too small.
 */
#include "pipeline/drawing/frame_memory.h"

#include <type_traits>

namespace veltra {
namespace {

template <class T>
std::size_t BytesOf(const std::vector<T>& items) {
  // Capacity, not size: a vector cut from 1000 floats to 10 still holds at least 4000 bytes.
  return items.capacity() * sizeof(T);
}

// The working coordinates the frame shares with the store count here, where they were made.
std::size_t BytesOf(const PackedVertices& xyz) { return xyz.capacity() * sizeof(Vertex3); }

template <class T>
std::size_t BytesOfLists(const std::vector<T>& lists) {
  // The outer vector's own slots; the loop adds what each inner list has allocated.
  std::size_t bytes = BytesOf(lists);
  for (const T& list : lists) {
    // A DepthKeyList is no vector but keeps one in keys, so the choice must be made at compile
    // time.
    if constexpr (std::is_same_v<T, DepthKeyList>)
      bytes += BytesOf(list.keys);
    else
      bytes += BytesOf(list);
  }
  return bytes;
}

// clear() keeps the capacity: only a vector made anew gives it back.
template <class T>
void Release(T& item) {
  T().swap(item);
}

}  // namespace

void ReleaseModelBuffers(FrameMemory& memory) {
  // The xyz array may be shared with the store (see PackWorkingCoords); then only the frame's hold
  // on it ends here.
  memory.coords = FrameCoords{};
  Release(memory.pixelCorners.at);
  Release(memory.keys);
  Release(memory.plainKeys);
  Release(memory.firstZ);
  Release(memory.laterDepths);
  Release(memory.triangles);
  Release(memory.corners);
  Release(memory.shadedFills);
  memory.triangleLists = {};
  memory.discLists = {};
  Release(memory.depth.corners);
  Release(memory.depth.keyLists);
  Release(memory.depth.discLists);
}

std::size_t ModelBufferBytes(const FrameMemory& memory) {
  return BytesOf(memory.coords.xyz) + BytesOf(memory.coords.screen) + BytesOf(memory.pixelCorners.at) +
         BytesOf(memory.keys) + BytesOf(memory.plainKeys) + BytesOf(memory.firstZ) +
         BytesOf(memory.laterDepths) + BytesOf(memory.triangles) + BytesOf(memory.corners) +
         BytesOf(memory.shadedFills) + memory.triangleLists.CapacityBytes() +
         memory.discLists.CapacityBytes() + BytesOf(memory.depth.corners) +
         BytesOfLists(memory.depth.keyLists) + BytesOfLists(memory.depth.discLists);
}

}  // namespace veltra
