/*
 * Gives the application tests their own disk and starting point. The folder's paths are handed to
 * the application, so its settings and equations stay inside it, and the shell's log is emptied
 * whenever it is read.
 */
#include "app_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace veltra::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "veltra-app-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's, so the pattern afterwards holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& text) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string OneTriangleTov() {
  return "zq3DModel\r\n3 1\r\n1 0 0 0\r\n2 100 0 0\r\n3 0 100 0\r\n1 1 2 3\r\n";
}

// The folder is declared before app, so it exists when its paths are taken.
AppTest::AppTest()
    : app(std::make_unique<Application>(
          shell, ProgramPaths{folder.File("veltra.ini"), folder.File("equations.txt")})) {}

void AppTest::Start() {
  app->StartUp();
  app->Resize();
  shell.log.clear();
}

std::vector<std::string> AppTest::TakeLog() {
  std::vector<std::string> taken;
  taken.swap(shell.log);
  return taken;
}

}  // namespace veltra::testing
