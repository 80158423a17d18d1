// The laboratory's switches: Depth Test, Errors, Shading and Stages.
#include "app/commands/command_actions.h"
#include "app/core/frame_readout.h"

namespace veltra {

void FlipLabSwitch(CommandCall& call, std::int32_t& value) {
  value = value != 0 ? 0 : 1;
  ResetFrameReadout(call.state, call.shell);
  DrawAndDescribe(call.state, call.shell);
}

}  // namespace veltra
