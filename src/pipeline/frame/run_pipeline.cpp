/*
 * Runs a frame in a fixed order: check the store, start the stats, let RunFrameGeometry work on
 * the model and fill memory with the draw list, then let DrawFrame paint from that memory. The
 * entry points differ in the turns they pass. The short and drag frames also clear the surface
 * before this and show it afterwards, calls RunPipeline does not make itself.
 */
#include "model/check.h"
#include "pipeline/drawing/banded_drawing.h"
#include "pipeline/frame/fast_frame.h"
#include "pipeline/frame/pipeline.h"

namespace veltra {

void RunPipeline(ModelStore& store, const ViewState& view, Surface& surface, const float& angle,
                 FrameMemory& memory) {
  VELTRA_ASSERT(DrawPointsInStep(store));
  BeginFrameStats(memory.stats, view.StageReadout != 0);
  RunFrameGeometry(store, view, TurnsOf(view, angle), memory);
  DrawFrame(store, view, surface, memory, true);
}

void RunShortPipeline(ModelStore& store, const ViewState& view, Surface& surface,
                      FrameMemory& memory) {
  VELTRA_ASSERT(DrawPointsInStep(store));
  surface.Clear();
  BeginFrameStats(memory.stats, view.StageReadout != 0);
  // Default turns have every axis off, so the points are not rotated.
  RunFrameGeometry(store, view, FrameTurns{}, memory);
  DrawFrame(store, view, surface, memory, true);
  surface.Show();
}

void RunDragPipeline(ModelStore& store, const ViewState& view, Surface& surface,
                     const float& aboutX, const float& aboutY, FrameMemory& memory) {
  VELTRA_ASSERT(DrawPointsInStep(store));
  FrameTurns turns;
  turns.x = turns.y = true;
  turns.aboutX = TurnOf(aboutX);
  turns.aboutY = TurnOf(aboutY);
  turns.twoFrames = true;
  surface.Clear();
  BeginFrameStats(memory.stats, view.StageReadout != 0);
  RunFrameGeometry(store, view, turns, memory);
  DrawFrame(store, view, surface, memory, true);
  surface.Show();
}

}  // namespace veltra
