#include "app/files/background_build.h"

#include <utility>

#include "app/core/busy_cursor.h"
#include "app/files/file_choice.h"
#include "pipeline/drawing/frame_memory.h"
#include "model/model_memory.h"

namespace veltra {
namespace {

// The running build as ProgramState shows it, for as long as it runs.
class RunningBuild {
 public:
  RunningBuild(ProgramState& state, BuildProgress& progress) : state_(state) {
    state_.RunningBuild = &progress;
  }
  ~RunningBuild() { state_.RunningBuild = nullptr; }
  RunningBuild(const RunningBuild&) = delete;
  RunningBuild& operator=(const RunningBuild&) = delete;

 private:
  ProgramState& state_;
};

// The builder into `fresh`, an allocation failure turned into `outOfMemory`: the work that
// runs on another thread must not throw.
std::function<void()> Guarded(const ModelBuilder& build, ModelStore& fresh, BuildProgress& progress,
                              bool& outOfMemory) {
  return [&build, &fresh, &progress, &outOfMemory] {
    try {
      build(fresh, &progress);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    } catch (const std::length_error&) {
      outOfMemory = true;
    }
  };
}

// The new model will be drawn as the one shown is; until it replaces that one, the buffers that
// one's frames have grown stay beside it, and its arrays and listing.
DrawingPlan FramesOf(const ProgramState& state) { return PlanReplacing(state.Model, state.View.DisplayType); }

// The model before (or a build stopped part way) goes, and what it held goes back to the
// system, unless the program is closing anyway.
BuildEnd Finished(const ProgramState& state, ModelStore& fresh, BuildEnd end) {
  fresh = ModelStore();
  if (!state.Closing) ReturnFreeMemory();
  return end;
}

BuildEnd PutInPlace(ProgramState& state, ModelStore& fresh, const BuildProgress& progress,
                    bool outOfMemory) {
  if (outOfMemory) return Finished(state, fresh, BuildEnd::OutOfMemory);
  if (progress.stop.load()) return Finished(state, fresh, BuildEnd::Stopped);
  // Every build ends with a new listing; a store whose listing is the one it started with was
  // left untouched.
  if (fresh.ListingVersion != state.Model.ListingVersion) {
    std::swap(state.Model, fresh);
    // The frames of the model before sized their buffers for it; the new one's grow their own.
    ReleaseModelBuffers(state.Frame);
    // The stage read-out's next text comes without frames per second: the time since its last
    // one was spent building, not drawing.
    state.Stages = StageWindow{};
  }
  return Finished(state, fresh, BuildEnd::Finished);
}

}  // namespace

BuildEnd BuildInBackground(ProgramState& state, Shell& shell, const BuildTitle& what,
                           const ModelBuilder& build) {
  if (state.Closing) return BuildEnd::Stopped;
  // An outcome of the model before would stand beside the new build's bar as if it were its.
  ShowModelMessage(state, shell, "");
  BuildProgress progress;
  ModelStore fresh;
  fresh.ListingVersion = state.Model.ListingVersion;
  // What the first frame does not show waits until that frame is on the screen.
  if (shell.ReportsShownFrames()) fresh.LeaveForLater = {state.View.Gradient == 0, true};
  fresh.Frames = FramesOf(state);
  bool outOfMemory = false;
  {
    const BusyCursor busy(shell);
    const RunningBuild running(state, progress);
    shell.RunInBackground(Guarded(build, fresh, progress, outOfMemory), progress, what);
  }
  return PutInPlace(state, fresh, progress, outOfMemory);
}

BuildEnd BuildAtOnce(ProgramState& state, const ModelBuilder& build) {
  BuildProgress progress;
  ModelStore fresh;
  fresh.ListingVersion = state.Model.ListingVersion;
  fresh.Frames = FramesOf(state);
  bool outOfMemory = false;
  Guarded(build, fresh, progress, outOfMemory)();
  return PutInPlace(state, fresh, progress, outOfMemory);
}

bool SurviveOutOfMemory(ProgramState& state, Shell& shell, const char* where,
                        const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // Telling needs a little memory too; what the failed step held is free again by now.
  try {
    ShowModelMessage(state, shell, std::string("The memory ran out ") + where);
  } catch (const std::bad_alloc&) {
  }
  return false;
}

}  // namespace veltra
