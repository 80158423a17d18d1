#include "pipeline/workers/worker_pool.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "model/parallel_chunks.h"

namespace veltra {
namespace {

class Pool {
 public:
  explicit Pool(std::size_t threads) {
    for (std::size_t k = 0; k < threads; ++k) {
      try {
        threads_.emplace_back([this] { Serve(); });
      } catch (const std::system_error&) {
        break;  // fewer helpers; the caller does the rest of the work itself
      }
    }
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void Run(std::size_t count, const std::function<void(std::size_t)>& task) {
    std::lock_guard<std::mutex> one(runMutex_);  // one batch at a time
    {
      // No helper may still be inside the last batch when this one is set up.
      std::unique_lock<std::mutex> lock(mutex_);
      done_.wait(lock, [this] { return active_ == 0; });
      task_ = &task;
      count_ = count;
      next_.store(0);
      pending_ = count;
      ++generation_;
    }
    wake_.notify_all();
    Work(&task, count);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0 && active_ == 0; });
    task_ = nullptr;
    count_ = 0;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

 private:
  void Work(const std::function<void(std::size_t)>* task, std::size_t count) {
    for (;;) {
      const std::size_t k = next_.fetch_add(1);
      if (k >= count) return;
      // A task that throws (an allocation that fails) would end the program on a helper
      // thread; the first exception is kept and thrown again by Run, once the batch is done.
      std::exception_ptr failure;
      try {
        (*task)(k);
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(mutex_);
      if (failure && !failure_) failure_ = failure;
      if (--pending_ == 0) done_.notify_all();
    }
  }
  void Serve() {
    std::uint64_t seen = 0;
    for (;;) {
      const std::function<void(std::size_t)>* task = nullptr;
      std::size_t count = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
        if (stop_) return;
        seen = generation_;
        task = task_;
        count = count_;
        ++active_;
      }
      if (task != nullptr) Work(task, count);
      std::lock_guard<std::mutex> lock(mutex_);
      if (--active_ == 0) done_.notify_all();
    }
  }

  std::vector<std::thread> threads_;
  std::mutex runMutex_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(std::size_t)>* task_ = nullptr;
  std::size_t count_ = 0;
  std::size_t pending_ = 0;
  std::size_t active_ = 0;
  std::atomic<std::size_t> next_{0};
  std::uint64_t generation_ = 0;
  bool stop_ = false;
  std::exception_ptr failure_;  // the batch's first exception, under mutex_
};

}  // namespace

std::size_t FrameWorkers() {
  if (const std::size_t forced = ForcedWorkerCount(); forced != 0) return forced;
  static const std::size_t workers = WorkerCount();
  return workers;
}

void RunTasks(std::size_t count, const std::function<void(std::size_t)>& task) {
  if (count == 0) return;
  if (count == 1 || FrameWorkers() < 2) {
    for (std::size_t k = 0; k < count; ++k) task(k);
    return;
  }
  // Made once, at the first count asked for; a count forced later only changes how many
  // tasks the work is cut into, which is what the result depends on.
  static Pool pool(FrameWorkers() - 1);
  pool.Run(count, task);
}

}  // namespace veltra
