#pragma once
// An animated PNG (APNG) of pictures of one size shown one after another, for --render with
// --frames into a name ending in ".apng". Each picture is encoded as a PNG of its own by the
// picture writer; the first one's image data stays the file's ordinary image (what a viewer
// without animation shows), the others' goes into frame-data chunks, each frame with its
// control chunk, numbered in one sequence as the format asks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline/raster/raster_surface.h"

namespace veltra {

// Whether path names an animated PNG: it ends in ".apng", in any case.
bool IsAnimatedPictureName(std::string_view path);

class AnimatedPicture {
 public:
  // frames pictures, each shown for delayMs milliseconds, the animation repeated for ever.
  AnimatedPicture(int frames, int delayMs);

  // The next picture; false when it cannot be encoded or has another size than the first.
  bool Add(const RasterSurface& picture);
  // Writes the file, replacing it in one step; empty when written, otherwise why not.
  std::string Save(const std::string& path) const;

 private:
  // The frame control chunk's data of the next frame, which takes the next sequence number.
  std::vector<std::uint8_t> FrameControl();

  int frames_;
  std::uint16_t delay_;
  int added_ = 0;
  int width_ = 0, height_ = 0;
  std::uint32_t sequence_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace veltra
