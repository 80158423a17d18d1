#pragma once
// What the reading child sends back, in a small framed binary form: its outcome, and for a
// model the points (x, y, z as the reading made them) and the triangles' point numbers. The
// parent trusts none of it: the frame's size, every count, every string's length and every
// point number are checked, and the memory budget weighed, before the model is built from it.
#include <cstddef>
#include <optional>
#include <span>

#include "formats/mesh_build.h"
#include "formats/mesh_files.h"
#include "model/model_store.h"

namespace veltra {

// The child's side: `outcome`, with points 1..N and triangles 1..M of `built` for Read and
// ReadPartly (the store's note with them), written to `fd` from its start. False when a write failed.
bool WriteChildFrame(int fd, const MeshOutcome& outcome, const ModelStore& built);

// The parent's side: the outcome the frame holds, its model built into `store` for Read and
// ReadPartly (TooLarge when it does not fit, Cancelled when a stop came during the build);
// nullopt when the frame is damaged, and then the store is untouched.
std::optional<MeshOutcome> BuildFromChildFrame(ModelStore& store, std::span<const std::byte> frame,
                                               const BuildLimits& limits);

}  // namespace veltra
