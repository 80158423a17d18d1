#pragma once
// The coordinates of every point as the first pass of a frame leaves them, packed: the later
// passes of the same frame read a triangle's corners from here instead of from the 40-byte
// point records, which after a depth sort lie anywhere in a much larger array. Element 0 is
// the origin, read for any index outside 1..N, as for the records. The frame keeps x, y, z
// alone (the screen position is their projection); a drawing without the frame before it
// packs the screen positions the records hold.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/model_store.h"
#include "pipeline/raster/surface.h"

namespace veltra {

// x, y, z of every point in an array the frame may share with the store (the store's working
// coordinates, see PointRecords): resizing gives an array of one's own when it is shared, so
// a pack for a drawing never writes into coordinates a store keeps.
class PackedVertices {
 public:
  using Array = PointRecords::Working;

  std::size_t size() const { return array_ != nullptr ? array_->size() : 0; }
  std::size_t capacity() const { return array_ != nullptr ? array_->capacity() : 0; }
  const Vertex3* data() const { return array_ != nullptr ? array_->data() : nullptr; }
  Vertex3* data() { return array_ != nullptr ? array_->data() : nullptr; }
  const Vertex3& operator[](std::size_t i) const { return (*array_)[i]; }
  Vertex3& operator[](std::size_t i) { return (*array_)[i]; }
  void resize(std::size_t n) {
    if (array_ == nullptr || array_.use_count() > 1) array_ = std::make_shared<Array>();
    array_->resize(n);
  }
  // The store's array itself, read and turned in place.
  void Share(std::shared_ptr<Array> array) { array_ = std::move(array); }
  const std::shared_ptr<Array>& Shared() const { return array_; }

 private:
  std::shared_ptr<Array> array_;
};

struct FrameCoords {
  // N + 1: the slots of the arrays in use (the frame fills xyz, a drawing alone screen).
  std::size_t size = 0;
  PackedVertices xyz;
  // screenX, screenY: kept apart from xyz, the drawing's reads stay within a smaller array.
  std::vector<SurfacePoint> screen;

  std::size_t Slot(std::int32_t index) const {
    return index >= 1 && static_cast<std::size_t>(index) < size ? static_cast<std::size_t>(index)
                                                                : 0;
  }
};

}  // namespace veltra
