#pragma once
// What every fuzz target asserts about the model store after a reader or builder ran, and the
// frames it then draws. A broken invariant prints what broke and aborts, which libFuzzer
// records as a crash with the input that caused it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/model_store.h"

namespace veltra::fuzz {

[[noreturn]] void Fail(const char* what, const char* file, int line);
#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::veltra::fuzz::Fail(#condition, __FILE__, __LINE__))

// A path of this process's own in the temporary folder, the same on every call with the same
// suffix, so a run of millions of inputs leaves one file behind, not millions.
std::string ProcessTempPath(std::string_view suffix);
// Writes the bytes to ProcessTempPath(suffix) and returns that path.
std::string WriteProcessTempFile(const std::uint8_t* data, std::size_t size,
                                 std::string_view suffix);

// Bit-for-bit equality of reals, so NaN equals the same NaN and 0 differs from -0.
bool SameBits(float a, float b);
bool SameRecord(const ModelPoint& a, const ModelPoint& b);

// The state the build protocol leaves: equal array sizes, source and drawing copies equal to
// the working coordinates, end markers on the first and last point only, colours copied, and a
// listing of one line per point and per triangle.
void CheckBuiltModel(const ModelStore& store);
// Fits the model to a small raster surface and draws it with every combination of display
// mode, culling, depth sorting, gradient, markers and projection, through the short and the
// full pipeline, checking after each frame what the frame must leave.
void RunFrames(ModelStore& store);

// A small model that a reader which refuses its input must leave in place.
void BuildSentinelModel(ModelStore& store);
bool IsSentinelModel(const ModelStore& store);

}  // namespace veltra::fuzz
