// The real window on Qt's offscreen platform: the equation menu of a long equation list, and
// the start-up with a 10 MB "equations.txt" of blank lines (2,097,152 records of five empty
// lines each), from constructing the window to its first showing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "app/core/program_state.h"
#include "app/editor/equation_menu.h"
#include "qt/main_window.h"
#include "qt/qt_shell.h"

namespace veltra {
namespace {

ProgramPaths PathsIn(const QTemporaryDir& folder) {
  return {folder.filePath("veltra.ini").toStdString(),
          folder.filePath("equations.txt").toStdString()};
}

// CreateDropdownMenu over lists of 100 to 200,000 entries: the menu holds 101 items at most,
// so the time must not grow with the list.
void BM_EquationMenu(benchmark::State& state) {
  QTemporaryDir folder;
  MainWindow window(PathsIn(folder));
  const EquationList equations(static_cast<std::size_t>(state.range(0)), DefaultEquation());
  for (auto _ : state) {
    CreateDropdownMenu(equations, window.Shell());
    // The items of the menu before go once the event loop gets to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_EquationMenu)->Arg(100)->Arg(10'000)->Arg(200'000)->Unit(benchmark::kMicrosecond);

void BM_StartUpWithTenMegabytesOfBlankLines(benchmark::State& state) {
  QTemporaryDir folder;
  std::ofstream(folder.filePath("equations.txt").toStdString(), std::ios::binary)
      << std::string(10 << 20, '\n');
  for (auto _ : state) {
    MainWindow window(PathsIn(folder));
    window.Start();
    benchmark::DoNotOptimize(window.App().State().Equations.size());
    state.PauseTiming();
    window.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpWithTenMegabytesOfBlankLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace veltra

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
