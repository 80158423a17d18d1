// The window's side of a large model: refreshing the information panel and a command that
// moves, redraws and describes the model, with 1,000,000 triangles over 3,000,000 points
// (the size of a 1,000,000-facet STL file) on a 640 x 480 area.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "app/application.h"
#include "app/info_panel.h"
#include "model/model_build.h"
#include "pipeline/raster_surface.h"

namespace veltra {
namespace {

// A window that does nothing but keep the graphic area's pixels.
class QuietShell : public Shell {
 public:
  ShellSize ClientSize() override { return {640 + 205, 480 + 10}; }
  bool IsMinimized() override { return false; }
  bool IsMaximized() override { return false; }
  ShellRect WindowPlace() override { return {}; }
  void MoveWindow(int, int) override {}
  void ResizeWindow(int, int) override {}
  void CloseWindow() override {}
  void SuspendRedraw(bool) override {}
  void CreateGraphicArea(ShellRect area) override { surface_.Resize(area.width, area.height); }
  Surface& GraphicSurface() override { return surface_; }
  ShellSize GraphicSize() override { return {surface_.width(), surface_.height()}; }
  void DestroyLeftPanel() override {}
  void CreateTimingBar(ShellRect) override {}
  void SetTimingBarPosition(int) override {}
  void CreateInfoPanel(ShellRect) override {}
  void ResizeInfoPanel(int, int) override {}
  void SetInfoText(const std::string& fixedLines,
                   std::shared_ptr<const std::string> listing) override {
    benchmark::DoNotOptimize(fixedLines.data());
    listing_ = std::move(listing);
  }
  void CreateEditBox(int, ShellRect) override {}
  void SetEditText(int, const std::string&) override {}
  std::string EditText(int) override { return {}; }
  void SetButtonChecked(int, bool) override {}
  void ClearEquationMenu() override {}
  void AppendEquationMenuItem(int, const std::string&) override {}
  void SetStatusText(int, const std::string&) override {}
  void ShowMessage(const std::string&, const std::string&, bool) override {}
  std::optional<std::int32_t> ChooseColor(std::int32_t,
                                          std::array<std::int32_t, 16>&) override {
    return std::nullopt;
  }
  std::string ChooseOpenFile(const std::string&) override { return {}; }
  void SetBusyCursor(bool) override {}
  void StartTimer(int) override {}
  std::uint64_t TimeStamp() override { return 0; }

 private:
  RasterSurface surface_;
  std::shared_ptr<const std::string> listing_;
};

// Facets along a torus, each with its own three points, as an STL file lists them.
void BuildLargeModel(ModelStore& store) {
  constexpr int kAround = 1000, kAcross = 500;
  BeginModel(store, 3 * 2 * kAround * kAcross, 2 * kAround * kAcross);
  auto at = [](int u, int v, ModelPoint& p) {
    const double a = 6.283185307179586 * u / kAround, b = 6.283185307179586 * v / kAcross;
    const double ring = 250 + 80 * std::cos(b);
    p.x = static_cast<float>(ring * std::cos(a));
    p.y = static_cast<float>(ring * std::sin(a));
    p.z = static_cast<float>(80 * std::sin(b));
  };
  std::size_t i = 1, j = 1;
  for (int u = 0; u < kAround; ++u) {
    for (int v = 0; v < kAcross; ++v) {
      const int corners[2][3][2] = {{{u, v}, {u + 1, v}, {u + 1, v + 1}},
                                    {{u, v}, {u + 1, v + 1}, {u, v + 1}}};
      for (const auto& facet : corners) {
        ModelTriangle& t = store.Triangles[j++];
        t.vertex1 = static_cast<std::int32_t>(i);
        t.vertex2 = static_cast<std::int32_t>(i + 1);
        t.vertex3 = static_cast<std::int32_t>(i + 2);
        for (const auto& c : facet) at(c[0], c[1], store.Points[i++]);
      }
    }
  }
  FinishModel(store);
}

struct LargeProgram {
  QuietShell shell;
  Application app{shell, {"/nonexistent/veltra.ini", "/nonexistent/equations.txt"}};
  LargeProgram() {
    app.State().View = StartViewState();
    app.State().View.ModelType = 4;
    BuildLargeModel(app.State().Model);
    app.Resize();
  }
};

LargeProgram& Program() {
  static LargeProgram program;
  return program;
}

// A refresh while the model is unchanged: the summary lines and the shared listing.
void BM_PanelRefresh(benchmark::State& state) {
  LargeProgram& p = Program();
  for (auto _ : state) DisplayInfo(p.app.State(), p.shell);
}
BENCHMARK(BM_PanelRefresh)->Unit(benchmark::kMicrosecond);

// The first refresh after a build, which takes its one copy of the listing.
void BM_PanelAfterBuild(benchmark::State& state) {
  LargeProgram& p = Program();
  for (auto _ : state) {
    ++p.app.State().ShownListingVersion;
    DisplayInfo(p.app.State(), p.shell);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(p.app.State().Model.ModelListing.size()));
}
BENCHMARK(BM_PanelAfterBuild)->Unit(benchmark::kMillisecond);

// "Left" and "Right" in turn: move every point, redraw, describe.
void BM_MoveCommand(benchmark::State& state) {
  LargeProgram& p = Program();
  int id = 235;
  for (auto _ : state) {
    p.app.Command(id);
    id = id == 235 ? 236 : 235;
  }
}
BENCHMARK(BM_MoveCommand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltra

BENCHMARK_MAIN();
