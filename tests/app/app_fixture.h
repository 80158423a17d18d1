#pragma once
// A program started against the fake shell, with its files in a fresh temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application/application.h"
#include "app/core/program_state.h"
#include "fake_shell.h"

namespace veltra::testing {

// A fresh folder, removed with everything in it at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  void Write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

// The text of a whole file, empty when it cannot be read.
std::string ReadFile(const std::string& path);

// A TOV model of one triangle: 3 points, 1 triangle.
std::string OneTriangleTov();

class AppTest : public ::testing::Test {
 public:
  AppTest();
  // Start-up and the first layout pass, then a clean log.
  void Start();
  // The log since the last call, emptied.
  std::vector<std::string> TakeLog();

  TempFolder folder;
  FakeShell shell;
  std::unique_ptr<Application> app;
  ProgramState& State() { return app->State(); }
  ViewState& View() { return app->State().View; }
};

}  // namespace veltra::testing
