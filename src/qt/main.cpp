/*
 * Picks a way to run from the command line: print a text, work without a window, or open the
 * window. The exit code is 0 after help or version, 2 for a command line in error and 1 when the
 * display check reports a problem; otherwise it comes from the headless run or the window's run.
 */
#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

#include "app/application/command_line.h"
#include "app/application/headless.h"
#include "app/core/program_paths.h"
#include "model/model_memory.h"
#include "qt/display_check.h"
#include "qt/main_window.h"
#include "qt/state_report.h"

namespace {

// The window: the only path that creates a Qt object.
int RunWindow(int argc, char** argv, const veltra::ProgramPaths& paths,
              const std::string& startFile) {
  // Checked before QApplication exists, because its constructor ends the process when it finds no
  // usable display.
  const std::string missing = veltra::MissingDisplayMessage();
  if (!missing.empty()) {
    std::cerr << missing << '\n';
    return 1;
  }
  veltra::GiveLargeBlocksBackAtOnce();
  QApplication application(argc, argv);
  veltra::MainWindow window(paths);
  window.Start(startFile);
  // A window closed during Start() must not reach exec(), which would wait for a close that has
  // already happened.
  if (window.Closed()) return 0;
  veltra::StartStateReportIfAsked(window);
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  // Skips the program name; with argc 0 both ends are argv and the list is empty.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const veltra::CommandLine line = veltra::ParseCommandLine(args);
  const veltra::ProgramPaths paths = veltra::ProgramPathsOfThisProcess();
  switch (line.mode) {
    case veltra::RunMode::Help:
      std::cout << veltra::UsageText();
      return 0;
    case veltra::RunMode::Version:
      std::cout << veltra::VersionText();
      return 0;
    case veltra::RunMode::Error:
      std::cerr << "veltra: " << line.error << "\n\n" << veltra::UsageText();
      return 2;
    case veltra::RunMode::Render:
    case veltra::RunMode::Info:
    case veltra::RunMode::Stages:
      return veltra::RunHeadless(line, paths, std::cout, std::cerr);
    case veltra::RunMode::Window:
      break;
  }
  return RunWindow(argc, argv, paths, line.modelFile);
}
