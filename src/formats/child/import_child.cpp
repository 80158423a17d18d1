#include "formats/child/import_child.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <new>
#include <span>
#include <utility>

#include "model/model_memory.h"
#include "text/quantity_text.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELTRA_CHILD_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VELTRA_CHILD_SANITIZED 1
#endif
#endif
#ifdef VELTRA_CHILD_SANITIZED
#include <sanitizer/common_interface_defs.h>
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void*);
#endif

namespace veltra {
namespace {

// Between the two processes, in memory both map: the child's progress and how it ended.
struct Shared {
  BuildProgress progress;
  std::atomic<int> inLibrary{0};
  std::atomic<bool> memoryRanOut{false};
  std::atomic<bool> libraryRanOut{false};  // and that in the library's call
};

// Set in the child only, where one thread runs.
Shared* g_childShared = nullptr;

std::mutex g_rulesMutex;

// Made on first use: a fuzz target sets the rules while the program's statics are made.
ImportChildRules& Rules() {
  static ImportChildRules rules;
  return rules;
}

// A time by the file's size: a mebibyte of OBJ text takes the library about 25 ms, so two
// seconds a mebibyte leave room for a slow or busy machine.
constexpr unsigned kBaseSeconds = 30;
constexpr std::uint64_t kSecondsPerMebibyte = 2;
constexpr unsigned kMostSeconds = 24 * 60 * 60;
// How often the waiting parent looks at the stop and the child's progress.
constexpr int kLookMilliseconds = 20;


enum ChildExit : int { kResultWritten = 0, kResultNotWritten = 3, kMemoryEnded = 4, kThrew = 5 };

void NoteRunOut() {
  if (g_childShared == nullptr) return;
  g_childShared->memoryRanOut = true;
  if (g_childShared->inLibrary.load() > 0) g_childShared->libraryRanOut = true;
}

void NoteMemoryRanOut() {
  NoteRunOut();
  throw std::bad_alloc();
}

#ifdef VELTRA_CHILD_SANITIZED
// A sanitizer reports a failed allocation itself, and its report needs memory of its own: at
// the limit it failed halfway and never ended. So its child counts what its heap has grown by
// since the fork and ends there, with the data limit well above as a backstop.
constexpr std::uint64_t kSanitizerRoom = std::uint64_t{512} << 20;
std::int64_t g_heapGrowth = 0;
std::int64_t g_heapAllowance = 0;

void CountAllocation(const volatile void* /*at*/, std::size_t size) {
  g_heapGrowth += static_cast<std::int64_t>(size);
  if (g_heapGrowth <= g_heapAllowance) return;
  NoteRunOut();
  _exit(kMemoryEnded);
}

void CountRelease(const volatile void* at) {
  if (at != nullptr) g_heapGrowth -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(at));
}
#endif

// The value of `key` in /proc/self/status, read before the fork (the child should read nothing).
std::optional<std::uint64_t> StatusBytes(const char* key) {
  std::ifstream in("/proc/self/status");
  const std::string status((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return StatusBytesOf(status, key);
}

// `allowance` above `base`; no limit when the base is not known (a limit from nothing would
// end every reading at once).
rlim_t Above(std::optional<std::uint64_t> base, std::uint64_t allowance) {
  if (!base) return RLIM_INFINITY;
  if (allowance >= RLIM_INFINITY - *base) return RLIM_INFINITY;
  return static_cast<rlim_t>(*base + allowance);
}

struct ChildStart {
  const ChildLimits* limits;
  rlim_t dataLimit;
  rlim_t spaceLimit;
  int resultFd;
  std::function<void()> beforeImport;
};

// The child: the parent's handlers and its fuzzer's or sanitizer's callbacks would report a
// fault of the library as one of the program, so the defaults come back; then the limits, the
// reading, the frame, and _exit (the parent's exit handlers and buffers are not the child's).
[[noreturn]] void RunChild(Shared* shared, const ChildStart& start, const ChildWork& work) {
  g_childShared = shared;
  for (const int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGXCPU, SIGTERM, SIGALRM}) ::signal(signal, SIG_DFL);
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_UNBLOCK, &all, nullptr);
#ifdef VELTRA_CHILD_SANITIZED
  __sanitizer_set_death_callback(nullptr);
  g_heapAllowance = static_cast<std::int64_t>(std::min<std::uint64_t>(start.limits->memoryBytes, std::uint64_t{1} << 62));
  __sanitizer_install_malloc_and_free_hooks(CountAllocation, CountRelease);
#endif
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  const rlimit cpu{start.limits->seconds, start.limits->seconds + 2};
  setrlimit(RLIMIT_CPU, &cpu);
  const rlimit data{start.dataLimit, start.dataLimit};
  setrlimit(RLIMIT_DATA, &data);
  if (start.spaceLimit != RLIM_INFINITY) {
    const rlimit space{start.spaceLimit, start.spaceLimit};
    setrlimit(RLIMIT_AS, &space);
  }
  std::set_new_handler(NoteMemoryRanOut);
  int code = kResultWritten;
  try {
    if (start.beforeImport) start.beforeImport();
    if (!work(start.resultFd, &shared->progress)) code = kResultNotWritten;
  } catch (const std::bad_alloc&) {
    shared->memoryRanOut = true;
    code = kMemoryEnded;
  } catch (...) {
    code = kThrew;
  }
  _exit(code);
}

// The child's progress passed on to the one the window watches, as it comes.
class ProgressMirror {
 public:
  ProgressMirror(BuildProgress* outer, BuildProgress& inner) : outer_(outer), inner_(inner) {
    if (outer_ == nullptr) return;
    told_total_ = outer_->total.load();
    told_done_ = outer_->done.load();
    inner_.total = told_total_;
    inner_.done = told_done_;
    inner_.stopWhenDone = outer_->stopWhenDone;
  }
  void Update() {
    if (outer_ == nullptr) return;
    const std::uint64_t total = inner_.total.load(), done = inner_.done.load();
    if (total > told_total_) AddWorkAhead(outer_, total - told_total_);
    if (done > told_done_) AddWorkDone(outer_, done - told_done_);
    told_total_ = std::max(total, told_total_);
    told_done_ = std::max(done, told_done_);
  }

 private:
  BuildProgress* outer_;
  BuildProgress& inner_;
  std::uint64_t told_total_ = 0, told_done_ = 0;
};

struct Waited {
  int status = 0;
  double cpuSeconds = 0;
  bool stopped = false;   // asked to stop: the child was ended
  bool overTime = false;  // it took far longer than its CPU time: the child was ended
};

// Waits for the child to end, looking at the stop and the time meanwhile; the child is always
// reaped, so none is left behind.
Waited WaitForChild(pid_t pid, const ChildLimits& limits, BuildProgress* progress, ProgressMirror& mirror) {
  Waited waited;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2 * std::uint64_t{limits.seconds} + 2);
  const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  for (;;) {
    if (pidFd >= 0) {
      pollfd ended{pidFd, POLLIN, 0};
      if (::poll(&ended, 1, kLookMilliseconds) > 0) break;
    } else {
      // Without a descriptor for the child (an old kernel), its end is looked for.
      siginfo_t info{};
      if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) break;
      ::poll(nullptr, 0, kLookMilliseconds);
    }
    mirror.Update();
    waited.stopped = StopAsked(progress);
    waited.overTime = std::chrono::steady_clock::now() > end;
    if (waited.stopped || waited.overTime) {
      ::kill(pid, SIGKILL);
      break;
    }
  }
  rusage used{};
  while (::wait4(pid, &waited.status, 0, &used) < 0 && errno == EINTR) {
  }
  waited.cpuSeconds = static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                      1e-6 * static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec);
  if (pidFd >= 0) ::close(pidFd);
  mirror.Update();
  return waited;
}

ChildFailure FailureOf(const Waited& waited, const ChildLimits& limits, const Shared& shared) {
  if (waited.overTime) return ChildFailure::TookTooLong;
  if (WIFSIGNALED(waited.status) &&
      (WTERMSIG(waited.status) == SIGXCPU || waited.cpuSeconds >= static_cast<double>(limits.seconds)))
    return ChildFailure::TookTooLong;
  if (shared.memoryRanOut) return ChildFailure::RanOutOfMemory;
  if (WIFEXITED(waited.status) && WEXITSTATUS(waited.status) == kResultWritten) return ChildFailure::None;
  return ChildFailure::Crashed;
}

}  // namespace

void SetImportChildRules(ImportChildRules rules) {
  const std::lock_guard<std::mutex> lock(g_rulesMutex);
  Rules() = std::move(rules);
}

ImportChildRules CurrentImportChildRules() {
  const std::lock_guard<std::mutex> lock(g_rulesMutex);
  return Rules();
}

ChildLimits ChildLimitsFor(std::uint64_t fileBytes, std::uint64_t returnedBytes, std::optional<std::uint64_t> available) {
  const ImportChildRules rules = CurrentImportChildRules();
  ChildLimits limits;
  limits.available = available.value_or(AvailableMemoryBytes());
  if (rules.memoryBytes) limits.available = std::min(limits.available, *rules.memoryBytes);
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  limits.memoryBytes = limits.available > most - returnedBytes ? most : limits.available + returnedBytes;
  const std::uint64_t bySize = kBaseSeconds + kSecondsPerMebibyte * (fileBytes >> 20);
  limits.seconds = rules.seconds ? *rules.seconds : static_cast<unsigned>(std::min<std::uint64_t>(bySize, kMostSeconds));
  return limits;
}

ChildResult::ChildResult(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size <= 0) return;
  void* at = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (at == MAP_FAILED) return;
  data_ = static_cast<const std::byte*>(at);
  size_ = static_cast<std::size_t>(info.st_size);
}

ChildResult::~ChildResult() {
  if (data_ != nullptr) ::munmap(const_cast<std::byte*>(data_), size_);
}

ChildResult::ChildResult(ChildResult&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

ChildResult& ChildResult::operator=(ChildResult&& other) noexcept {
  if (this != &other) {
    if (data_ != nullptr) ::munmap(const_cast<std::byte*>(data_), size_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

ChildEnd RunInChild(const ChildLimits& limits, BuildProgress* progress, const ChildWork& work) {
  ChildEnd end;
  void* map = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) {
    end.failure = ChildFailure::NotStarted;
    return end;
  }
  Shared* shared = new (map) Shared;
  const int resultFd = ::memfd_create("veltra-reading", MFD_CLOEXEC);
  ProgressMirror mirror(progress, shared->progress);
  ChildStart start{&limits, Above(StatusBytes("VmData:"), limits.memoryBytes), RLIM_INFINITY, resultFd,
                   CurrentImportChildRules().beforeImport};
#ifdef VELTRA_CHILD_SANITIZED
  // A sanitizer reserves terabytes of address space up front; the data limit alone holds there.
  start.dataLimit = Above(StatusBytes("VmData:"), Above(std::uint64_t{limits.memoryBytes}, kSanitizerRoom));
#else
  start.spaceLimit = Above(StatusBytes("VmSize:"), limits.memoryBytes);
#endif
  const pid_t pid = resultFd < 0 ? -1 : ::fork();
  if (pid == 0) RunChild(shared, start, work);
  if (pid < 0) {
    end.failure = ChildFailure::NotStarted;
  } else {
    const Waited waited = WaitForChild(pid, limits, progress, mirror);
    end.stopped = waited.stopped;
    end.failure = waited.stopped ? ChildFailure::None : FailureOf(waited, limits, *shared);
    end.inLibrary = shared->inLibrary.load() > 0 || (end.failure == ChildFailure::RanOutOfMemory && shared->libraryRanOut);
    if (!end.stopped && end.failure == ChildFailure::None) end.result = ChildResult(resultFd);
  }
  if (resultFd >= 0) ::close(resultFd);
  shared->~Shared();
  ::munmap(map, sizeof(Shared));
  return end;
}

std::string ChildFailureReason(ChildFailure failure, const ChildLimits& limits, bool inLibrary) {
  const std::string failed = "the reader failed on this file ";
  std::string reason;
  switch (failure) {
    case ChildFailure::None: return {};
    case ChildFailure::NotStarted: return "the reader could not be started (the system made no process for it)";
    case ChildFailure::Crashed: reason = failed + "(it crashed)"; break;
    case ChildFailure::TookTooLong: reason = failed + "(it took longer than " + GroupedNumber(limits.seconds) + " s)"; break;
    case ChildFailure::RanOutOfMemory:
      reason = failed + "(it ran out of its memory limit of " + MebibytesDown(limits.memoryBytes) + ")";
      break;
    case ChildFailure::DamagedResult: reason = failed + "(its result came back damaged)"; break;
  }
  if (!inLibrary && CurrentImportChildRules().ownFaultsAbort) {
    std::fprintf(stderr, "veltra: the reading child failed outside the library's call: %s\n", reason.c_str());
    std::abort();
  }
  return reason;
}

InLibraryCall::InLibraryCall() {
  if (g_childShared != nullptr) g_childShared->inLibrary.fetch_add(1);
}

InLibraryCall::~InLibraryCall() {
  if (g_childShared != nullptr) g_childShared->inLibrary.fetch_sub(1);
}

}  // namespace veltra
