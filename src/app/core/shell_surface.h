#pragma once
// The picture of the window's graphic area, kept for the Shell: a raster surface the frames
// are drawn on, whose Show hands the finished picture to the window. The window reads only its
// pixels, so it needs nothing of the pipeline.
#include <cstdint>
#include <functional>
#include <memory>

namespace veltra {

class RasterSurface;
class Surface;

class ShellSurface {
 public:
  // shown runs after every Show, once the picture is finished.
  explicit ShellSurface(std::function<void()> shown);
  ~ShellSurface();
  ShellSurface(const ShellSurface&) = delete;
  ShellSurface& operator=(const ShellSurface&) = delete;

  // A fresh picture of the new size, as a new control would have: black, with the background
  // colour not yet set.
  void Replace(int width, int height);

  int Width() const;
  int Height() const;
  // 0xffRRGGBB row by row (QImage::Format_RGB32), Width() * Height() of them.
  const std::uint32_t* Pixels() const;
  // How often the picture has been shown: none yet until the first frame.
  std::uint64_t ShowCount() const;

  // For the Shell: the surface the program draws on, and the picture it shows.
  Surface& Drawing();
  const RasterSurface& Picture() const;

 private:
  class Shown;
  std::unique_ptr<Shown> surface_;
};

}  // namespace veltra
