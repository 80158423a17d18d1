#pragma once
// The library's reading runs in a child process (fork) with limits on its memory and its CPU
// time, so that a fault inside the library (a crash, a reading that never ends, an allocation
// that runs away) ends the child, not the program: the parent says which, and the model before
// stays. The child runs the reading as the program would, into its own copy of the store, and
// sends the points and triangles back (child_frame.h); the parent checks them and builds the
// model. While it waits it passes the child's progress on and ends the child when asked to stop.
#include <cstdint>
#include <functional>
#include <optional>

#include "formats/mesh_build.h"
#include "formats/mesh_files.h"
#include "model/build_progress.h"
#include "model/model_store.h"

namespace veltra {

// What tests and fuzzing change; the program keeps the defaults.
struct ImportChildRules {
  std::optional<std::uint64_t> memoryBytes;  // at most this much for the child's reading
  std::optional<unsigned> seconds;           // the child's CPU time instead of the one by size
  std::function<void()> beforeImport;        // runs in the child first, to make it fail there
  // A child that fails outside the library's own call (in this program's code) ends this
  // process with abort(), so that fuzzing reports it as a finding; the library's faults stay
  // messages.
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
// the budget allows: `available` (or what the system has) with the arrays of `store`, which a
// build gives back.
ChildLimits ChildLimitsFor(std::uint64_t fileBytes, const ModelStore& store, std::optional<std::uint64_t> available);

// The reading a child runs: into the child's copy of the store, with the child's progress, and
// limits whose availableMemory is the child's own allowance and which leave the model to the
// parent (BuildLimits::inChild).
using ChildImport = std::function<MeshOutcome(ModelStore&, const BuildLimits&)>;

// Runs `import` in a child. The outcome is the child's, with a model built in `store` when it
// read one; a child that failed gives NotRead and ChildFailureReason's words, a stop Cancelled,
// and in both the store is untouched.
MeshOutcome ImportInChild(ModelStore& store, const ChildLimits& limits, BuildProgress* progress,
                          const ChildImport& import);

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
