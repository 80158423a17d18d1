#pragma once
#include "app/fake_shell.h"
#include "pipeline/raster/raster_surface.h"

namespace veltra::test {

// The fake window with what a real one has: a client area that follows the outer size (less
// the frame, toolbars and status bar) and a graphic area with pixels of its own.
class WindowLikeShell : public testing::FakeShell {
 public:
  static constexpr int kChromeHeight = 130;
  ShellSize ClientSize() override { return {place.width, place.height - kChromeHeight}; }
  void CreateGraphicArea(ShellRect area) override {
    FakeShell::CreateGraphicArea(area);
    picture.Resize(area.width, area.height);
  }
  Surface& GraphicSurface() override { return picture; }
  ShellSize GraphicSize() override { return {picture.width(), picture.height()}; }
  RasterSurface picture;
};

}  // namespace veltra::test
