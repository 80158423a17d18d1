#pragma once
// The point records of a model (ModelStore::Points) and the frame's working coordinates of
// the same points. A turning frame works on the working coordinates alone, 12 bytes a point
// in one array, and leaves the records as they were; the records' x, y, z and screen
// position are written from the working coordinates when something next reads them. So a
// window that only turns the model never streams the 40-byte records, and every reader sees
// exactly the records the frame would have written.
//
// Reading through a const PointRecords settles the records and keeps the working
// coordinates (they still agree); any access that may change a record settles the records
// and forgets the working coordinates, so the next frame starts again from the records.
// Settling may be asked for by several threads at once (the bands of a picture); one of them
// does it while the others wait.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "model/model_records.h"

namespace veltra {

struct Vertex3 {
  float x, y, z;
};

// What the frame knows of which points share a position (pipeline/geometry/point_weld.h).
struct PointWeld;

// Records 1..n - 1 made to agree with working coordinates xyz[1..n - 1]; element 0 is left.
using SettlePoints = std::function<void(ModelPoint* records, const Vertex3* xyz, std::size_t n)>;

class PointRecords {
 public:
  using Records = std::vector<ModelPoint>;
  using Working = std::vector<Vertex3>;

  PointRecords() = default;
  PointRecords(const PointRecords& other) : records_(other.Settled()) {}
  PointRecords(PointRecords&& other) noexcept { Take(other); }
  PointRecords& operator=(const PointRecords& other) {
    if (this != &other) {
      Records copy = other.Settled();
      Forget();
      records_ = std::move(copy);
    }
    return *this;
  }
  PointRecords& operator=(PointRecords&& other) noexcept {
    if (this != &other) Take(other);
    return *this;
  }

  // The records as the last frame left them.
  const Records& Settled() const {
    if (stale_.load(std::memory_order_acquire)) SettleNow();
    return records_;
  }
  // The records for a change: settled, and the working coordinates forgotten.
  Records& Changing() {
    if (working_ != nullptr) {
      Settled();
      Forget();
    }
    return records_;
  }
  operator const Records&() const { return Settled(); }

  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  std::size_t capacity() const { return records_.capacity(); }
  const ModelPoint& operator[](std::size_t i) const { return Settled()[i]; }
  ModelPoint& operator[](std::size_t i) { return Changing()[i]; }
  const ModelPoint* data() const { return Settled().data(); }
  ModelPoint* data() { return Changing().data(); }
  Records::const_iterator begin() const { return Settled().begin(); }
  Records::const_iterator end() const { return Settled().end(); }
  Records::iterator begin() { return Changing().begin(); }
  Records::iterator end() { return Changing().end(); }
  const ModelPoint& back() const { return Settled().back(); }
  const ModelPoint& at(std::size_t i) const { return Settled().at(i); }
  void resize(std::size_t n) { Changing().resize(n); }
  void assign(std::size_t n, const ModelPoint& p) { Changing().assign(n, p); }
  void clear() { Changing().clear(); }

  // The frame's side. The working coordinates of points 1..N (element 0 the origin) while
  // they agree with the records or are ahead of them; null otherwise.
  const std::shared_ptr<Working>& WorkingCoords() const { return working_; }
  // The records as they stand, settled or not: for the frame, which writes element 0 (the
  // culling pass's scratch normal) and nothing the working coordinates settle.
  Records& Unsettled() { return records_; }
  // From now on working holds every point's coordinates and the records are behind it until
  // settle brings them up; settle runs once, when a record is next read.
  // Which points share a position in the working coordinates, while they are kept: the frame
  // finds it and keeps it here; forgotten with them.
  const std::shared_ptr<PointWeld>& Weld() const { return weld_; }
  void KeepWeld(std::shared_ptr<PointWeld> weld) { weld_ = std::move(weld); }
  void KeepWorking(std::shared_ptr<Working> working, SettlePoints settle) {
    std::lock_guard<std::mutex> lock(mutex_);
    working_ = std::move(working);
    settle_ = std::move(settle);
    stale_.store(true, std::memory_order_release);
  }

 private:
  void SettleNow() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stale_.load(std::memory_order_relaxed)) return;
    if (working_ != nullptr && working_->size() == records_.size() && settle_)
      settle_(records_.data(), working_->data(), records_.size());
    settle_ = nullptr;
    stale_.store(false, std::memory_order_release);
  }
  void Forget() {
    working_.reset();
    weld_.reset();
    settle_ = nullptr;
    stale_.store(false, std::memory_order_relaxed);
  }
  void Take(PointRecords& other) {
    other.Settled();
    Forget();
    records_ = std::move(other.records_);
    other.records_.clear();
    other.Forget();
  }

  mutable Records records_;
  std::shared_ptr<Working> working_;
  std::shared_ptr<PointWeld> weld_;
  mutable SettlePoints settle_;
  mutable std::atomic<bool> stale_{false};
  mutable std::mutex mutex_;
};

}  // namespace veltra
