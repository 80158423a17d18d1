#pragma once
// How far a long build has come, and whether it is to stop: shared between the thread that
// builds a model and the window's thread, which shows a bar and may ask it to stop. Builders
// take a pointer to one, null meaning that no one watches; they look at it only between pieces
// of their work (a column of a surface, a piece of a file), so the inner loops stay as they are.
#include <atomic>
#include <cstdint>

namespace veltra {

struct BuildProgress {
  // Units of work: what the builder expects to do in all (0 until it knows), and what is done.
  std::atomic<std::uint64_t> total{0};
  std::atomic<std::uint64_t> done{0};
  // Set by whoever watches; the builder then stops at its next look and says it stopped.
  std::atomic<bool> stop{false};
  // When not 0, the stop is asked by the builder itself once this many units are done: a stop
  // at an exact point of the work, which a watching thread can only aim at.
  std::uint64_t stopWhenDone = 0;
};

// The builder's side; each does nothing for a null pointer.
inline void AddWorkAhead(BuildProgress* progress, std::uint64_t units) {
  if (progress) progress->total.fetch_add(units, std::memory_order_relaxed);
}
inline void AddWorkDone(BuildProgress* progress, std::uint64_t units) {
  if (!progress) return;
  const std::uint64_t done = progress->done.fetch_add(units, std::memory_order_relaxed) + units;
  if (progress->stopWhenDone != 0 && done >= progress->stopWhenDone)
    progress->stop.store(true, std::memory_order_relaxed);
}
inline bool StopAsked(const BuildProgress* progress) {
  return progress && progress->stop.load(std::memory_order_relaxed);
}

// A part of a build's work that was counted ahead as `units` and is done in `parts` of its own
// measure (the bytes of one pass over a file, the bytes of memory made ready): each part done
// moves the progress on in proportion, never past the units, and Finish counts whatever the
// parts left (a file shorter than it said, memory that needed no making ready). Done may be
// called from several threads at once.
class WorkShare {
 public:
  WorkShare(BuildProgress* progress, std::uint64_t units, std::uint64_t parts)
      : progress_(progress), units_(units), parts_(parts) {}
  WorkShare(const WorkShare&) = delete;
  WorkShare& operator=(const WorkShare&) = delete;

  void Done(std::uint64_t parts) {
    if (!progress_ || parts == 0) return;
    const std::uint64_t before = done_.fetch_add(parts, std::memory_order_relaxed);
    // The units of the parts before and after these: the calls together count each unit once.
    const std::uint64_t from = UnitsOf(before), to = UnitsOf(before + parts);
    if (to > from) AddWorkDone(progress_, to - from);
  }
  // After the last Done; once only.
  void Finish() {
    if (!progress_) return;
    const std::uint64_t counted = UnitsOf(done_.load(std::memory_order_relaxed));
    if (units_ > counted) AddWorkDone(progress_, units_ - counted);
    progress_ = nullptr;
  }

 private:
  std::uint64_t UnitsOf(std::uint64_t parts) const {
    if (parts_ == 0) return 0;  // nothing to count in step with: Finish counts it all
    if (parts >= parts_) return units_;
    return static_cast<std::uint64_t>(static_cast<long double>(units_) * parts / parts_);
  }

  BuildProgress* progress_;
  std::uint64_t units_;
  std::uint64_t parts_;
  std::atomic<std::uint64_t> done_{0};
};

// The share done, 0 to 1 (0 while the total is not known).
inline double ShareDone(const BuildProgress& progress) {
  const std::uint64_t total = progress.total.load(std::memory_order_relaxed);
  const std::uint64_t done = progress.done.load(std::memory_order_relaxed);
  if (total == 0) return 0;
  return done >= total ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
}

}  // namespace veltra
