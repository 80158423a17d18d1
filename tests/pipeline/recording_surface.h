#pragma once
// A surface that writes down what it is asked to do, for the tests of call order.
#include <string>
#include <vector>

#include "pipeline/raster/surface.h"

namespace veltra::testing {

class RecordingSurface : public Surface {
 public:
  std::vector<std::string> calls;
  void SetBackColor(std::int32_t) override { calls.push_back("back"); }
  void Clear() override { calls.push_back("clear"); }
  void Ellipse(float, float, float, float, std::int32_t, std::int32_t) override {
    calls.push_back("ellipse");
  }
  void Polygon(const std::array<SurfacePoint, 3>&, std::int32_t,
               std::optional<std::int32_t> fill) override {
    calls.push_back(fill ? "polygon" : "outline");
  }
  void Show() override { calls.push_back("show"); }
};

}  // namespace veltra::testing
