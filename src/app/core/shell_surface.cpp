/*
 * Wraps a raster surface so that showing a frame also tells the window. Drawing code receives the
 * object as a plain Surface, and its overridden Show runs the callback given to the constructor.
 */
#include "app/core/shell_surface.h"

#include <utility>

#include "pipeline/raster/raster_surface.h"

namespace veltra {

class ShellSurface::Shown : public RasterSurface {
 public:
  explicit Shown(std::function<void()> shown) : shown_(std::move(shown)) {}
  void Show() override {
    // The base class goes first, so the callback runs when its part of the showing is done.
    RasterSurface::Show();
    if (shown_) shown_();
  }

 private:
  std::function<void()> shown_;
};

ShellSurface::ShellSurface(std::function<void()> shown)
    : surface_(std::make_unique<Shown>(std::move(shown))) {}

// Defined here, where Shown is a complete type, as unique_ptr needs that to delete it.
ShellSurface::~ShellSurface() = default;

void ShellSurface::Replace(int width, int height) {
  surface_->SetBackColor(0);
  surface_->Resize(width, height);
}

int ShellSurface::Width() const { return surface_->width(); }
int ShellSurface::Height() const { return surface_->height(); }
const std::uint32_t* ShellSurface::Pixels() const { return surface_->data(); }
std::uint64_t ShellSurface::ShowCount() const { return surface_->showCount(); }
Surface& ShellSurface::Drawing() { return *surface_; }
const RasterSurface& ShellSurface::Picture() const { return *surface_; }

}  // namespace veltra
