#pragma once
// The library's reading runs in a child process (fork) with limits on its memory and its CPU
// time, so that a fault inside the library (a crash, a reading that never ends, an allocation
// that runs away) ends the child, not the program: the parent says which, and the model before
// stays. The child runs the reading as the program would, into its own copy of the parent's
// memory, and writes its result to a file in memory (formats/child_frame.h); the parent maps
// that file once the child has ended. While it waits it passes the child's progress on and ends
// the child when asked to stop. Nothing here knows what is read.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "model/build_progress.h"

namespace veltra {

// What tests and fuzzing change; the program keeps the defaults.
struct ImportChildRules {
  std::optional<std::uint64_t> memoryBytes;  // at most this much for the child's reading
  std::optional<unsigned> seconds;           // the child's CPU time instead of the one by size
  std::function<void()> beforeImport;        // runs in the child first, to make it fail there
  // A child that fails outside the library's own call (in this program's code), or whose
  // result does not hold together, ends this process with abort(), so that fuzzing reports it
  // as a finding; the library's own faults stay messages.
  bool ownFaultsAbort = false;
};
void SetImportChildRules(ImportChildRules rules);
ImportChildRules CurrentImportChildRules();

struct ChildLimits {
  std::uint64_t available = 0;    // what the reading's own memory checks may assume
  std::uint64_t memoryBytes = 0;  // the child's allowance beyond what it had when it began
  unsigned seconds = 0;           // its CPU time; in all it may take twice that and two seconds
};

// A generous time by the file's size (a real 200 MB OBJ reads well within it), and the memory
// the budget allows: `available` (or what the system has) and `returnedBytes`, the arrays of
// the model before, which a build gives back.
ChildLimits ChildLimitsFor(std::uint64_t fileBytes, std::uint64_t returnedBytes, std::optional<std::uint64_t> available);

enum class ChildFailure {
  None,
  NotStarted,      // no child process could be made
  Crashed,         // it ended by a signal, or without its result
  TookTooLong,     // past its CPU time, or far past it in all
  RanOutOfMemory,  // an allocation failed under its memory limit
  DamagedResult,   // what it sent back does not hold together
};

// The file the child wrote, mapped for reading.
class ChildResult {
 public:
  ChildResult() = default;
  explicit ChildResult(int fd);
  ~ChildResult();
  ChildResult(ChildResult&& other) noexcept;
  ChildResult& operator=(ChildResult&& other) noexcept;
  std::span<const std::byte> Bytes() const { return {data_, size_}; }

 private:
  const std::byte* data_ = nullptr;
  std::size_t size_ = 0;
};

struct ChildEnd {
  ChildFailure failure = ChildFailure::None;
  bool stopped = false;     // asked to stop, and the child was ended
  bool inLibrary = false;   // the failure came inside the library's own call
  ChildResult result;       // what the child wrote, when it ended well
};

// The child's work: write the result to `fd` (false when that failed), report to `progress`.
using ChildWork = std::function<bool(int fd, BuildProgress* progress)>;

ChildEnd RunInChild(const ChildLimits& limits, BuildProgress* progress, const ChildWork& work);

// "the reader failed on this file (it crashed)", "(it took longer than 30 s)", "(it ran out
// of its memory limit of 1,024 MiB)", "(its result came back damaged)". Under the rule
// ownFaultsAbort, a failure outside the library's call ends the process here instead.
std::string ChildFailureReason(ChildFailure failure, const ChildLimits& limits, bool inLibrary);

// Marks the library's own call in a child, so that a failure there is told apart from one in
// this program's code; outside a child it does nothing.
class InLibraryCall {
 public:
  InLibraryCall();
  ~InLibraryCall();
  InLibraryCall(const InLibraryCall&) = delete;
  InLibraryCall& operator=(const InLibraryCall&) = delete;
};

}  // namespace veltra
