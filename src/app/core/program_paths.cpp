/*
 * Decides which paths the settings and equation files have, and creates the folder for them when
 * asked. Gathering and deciding are separate: PathFactsOfThisProcess asks the system, and
 * ChooseProgramPaths works from those facts alone, without touching the disk, so a choice can be
 * checked with made-up facts. MakeConfigFolder is a step of its own, since choosing a path creates
 * nothing.
 */
#include "app/core/program_paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace veltra {
namespace {

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// The second part has to be relative: joining an absolute path would drop the folder.
std::string Joined(const std::string& folder, const char* below) {
  return (std::filesystem::path(folder) / below).lexically_normal().string();
}

// "" when no config folder can be named.
std::string ConfigFolder(const PathFacts& facts) {
  if (IsAbsolute(facts.configHome)) return Joined(facts.configHome, "veltra");
  if (IsAbsolute(facts.home)) return Joined(facts.home, ".config/veltra");
  return {};
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r can return 0 and still leave found null when the user has no entry, so both are
  // tested; home then stays empty.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir != nullptr)
    home = found->pw_dir;
  return home;
}

}  // namespace

ProgramPaths ChooseProgramPaths(const PathFacts& facts) {
  // Without the executable's folder the settings file is looked for in the current folder
  // rather than nowhere.
  if (facts.executableFolder.empty()) return {"veltra.ini", "equations.txt"};
  const std::string beside = (std::filesystem::path(facts.executableFolder) / "veltra.ini").string();
  if (facts.executableFolderWritable && !facts.installedByItsRules) return {beside, "equations.txt"};
  const std::string config = ConfigFolder(facts);
  if (config.empty()) return {beside, "equations.txt"};
  return {config + "/veltra.ini", config + "/equations.txt", config};
}

PathFacts PathFactsOfThisProcess() {
  PathFacts facts;
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && exe.has_parent_path()) {
    facts.executableFolder = exe.parent_path().string();
    // The effective user's right to make a file there, as a save would: a read-only file
    // system says no even to root.
    facts.executableFolderWritable =
        faccessat(AT_FDCWD, facts.executableFolder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    // For /usr/bin/veltra this looks for /usr/share/applications/veltra.desktop. Passing error
    // makes a failed lookup count as false instead of throwing.
    facts.installedByItsRules = std::filesystem::is_regular_file(
        exe.parent_path().parent_path() / "share/applications/veltra.desktop", error);
  }
  facts.configHome = Environment("XDG_CONFIG_HOME");
  facts.home = HomeFolder();
  return facts;
}

ProgramPaths ProgramPathsOfThisProcess() { return ChooseProgramPaths(PathFactsOfThisProcess()); }

SaveOutcome MakeConfigFolder(const std::string& folder) {
  std::error_code error;
  if (folder.empty() || std::filesystem::is_directory(folder, error)) return {};
  std::filesystem::path made;
  // The first part of an absolute path is "/", so made grows as "/", "/home", "/home/u", and each
  // parent exists before its child is made.
  for (const std::filesystem::path& part : std::filesystem::path(folder)) {
    made /= part;
    struct stat status {};
    // stat follows links, so a link to a folder counts as one; accepting EEXIST below covers a
    // folder that another process made after this check.
    if (stat(made.c_str(), &status) == 0) {
      if (!S_ISDIR(status.st_mode)) return FailedWith(ENOTDIR);
    } else if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      return FailedWith(errno);
    }
  }
  return {};
}

}  // namespace veltra
