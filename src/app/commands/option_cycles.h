#pragma once
// The values the drop-down buttons step through, and zoom and pan. None of them draws.
#include <cstdint>
#include <span>

#include "model/model_store.h"
#include "model/view_state.h"

namespace veltra {

// The lists of the cycles, which are also the items of the speed, angle and point size menus.
std::span<const std::int32_t> SpeedValues();
std::span<const float> AngleValues();
std::span<const std::int32_t> PointSizeValues();

// The next value of the list after the current one, after the last the first; a value that
// is not in the list stays as it is.
void CycleSpeed(ViewState& view);
void CycleAngle(ViewState& view);
void CyclePointSize(ViewState& view);
// CurrentBackColor := the background cycle's entry at ColorCycleIndex (the seventh is
// BackColor), then the index advances, after 6 back to 0.
void CycleColors(ViewState& view);

// Scales every model point about the origin by 1.2 (direction +1) or 0.8 (-1).
void ChangeSize(ModelStore& store, std::int32_t direction);
// Shift every model point by 25 working units; screen y grows downwards.
void MoveLeft(ModelStore& store);
void MoveRight(ModelStore& store);
void MoveUp(ModelStore& store);
void MoveDown(ModelStore& store);

}  // namespace veltra
