// The window's side of a large model: refreshing the information panel and a command that
// moves, redraws and describes the model, with 1,000,000 triangles over 3,000,000 points
// (the size of a 1,000,000-facet STL file) on a 640 x 480 area.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "app/application/application.h"
#include "app/core/info_panel.h"
#include "model/model_build.h"
#include "pipeline/raster/raster_surface.h"
#include "torus_mesh.h"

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
  ShellRect AvailableScreenArea(ShellRect) override { return {0, 0, 1920, 1080}; }
  ShellSize DesktopSize() override { return {1920, 1080}; }
  void CloseWindow() override {}
  void SuspendRedraw(bool) override {}
  void CreateGraphicArea(ShellRect area) override { surface_.Resize(area.width, area.height); }
  Surface& GraphicSurface() override { return surface_; }
  ShellSize GraphicSize() override { return {surface_.width(), surface_.height()}; }
  const RasterSurface* GraphicPicture() override { return &surface_; }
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
  void AppendEquationMenuNote(const std::string&) override {}
  void SetStatusText(int, const std::string&) override {}
  void SetRecentFiles(const std::vector<std::string>&) override {}
  void ShowMessage(const std::string&, const std::string&, bool, const std::string&) override {}
  std::optional<std::int32_t> ChooseColor(std::int32_t,
                                          std::array<std::int32_t, 16>&) override {
    return std::nullopt;
  }
  std::string ChooseOpenFile(const std::string&) override { return {}; }
  std::string ChooseSaveFile(const std::string&) override { return {}; }
  void SetBusyCursor(bool) override {}
  void RunInBackground(const std::function<void()>& work, BuildProgress&, const BuildTitle&) override {
    work();
  }
  void StartTimer(int) override {}
  std::uint64_t TimeStamp() override { return 0; }

 private:
  RasterSurface surface_;
  std::shared_ptr<const std::string> listing_;
};

// The torus mesh, as a reader would leave it.
void BuildLargeModel(ModelStore& store) {
  BeginModel(store, bench::kTorusPoints, bench::kTorusTriangles);
  bench::FillTorus(store);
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

// One step of a mouse drag with "x" and "y" pressed (as they start): a pixel up and a pixel
// to the side, which turns the model about both axes and draws the frame of both turns;
// "redraws/s" counts the frames a second of dragging shows.
void BM_DragStep(benchmark::State& state) {
  LargeProgram& p = Program();
  ViewState& view = p.app.State().View;
  view.PowerOn = 0;
  view.RotateX = view.RotateY = 1;
  p.app.MousePress(300, 200);
  int step = 1;
  for (auto _ : state) {
    p.app.MouseMove(300 + step, 200 - step);
    step = -step;
  }
  p.app.MouseRelease();
  state.counters["redraws/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace veltra

BENCHMARK_MAIN();
