// Where veltra.ini and equations.txt are kept: beside a build tree's executable and in the
// current folder, or in the config folder of an installed copy, made on its first save.
#include "app/core/program_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app_fixture.h"
#include "support/read_only_mount.h"

namespace veltra::testing {
namespace {

namespace fs = std::filesystem;

struct PathCase {
  const char* name;
  PathFacts facts;
  const char* settings;
  const char* equations;
  const char* configFolder = "";  // made on the first save
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class ChosenPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(ChosenPaths, FollowTheExecutablesFolderAndTheEnvironment) {
  const ProgramPaths paths = ChooseProgramPaths(GetParam().facts);
  EXPECT_EQ(paths.SettingsFile, GetParam().settings);
  EXPECT_EQ(paths.EquationsFile, GetParam().equations);
  EXPECT_EQ(paths.ConfigFolder, GetParam().configFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChosenPaths,
    ::testing::Values(
        PathCase{"build_tree_ignores_the_config_folder",
                 {"/src/build/qt", true, false, "/cfg", "/home/ann"}, "/src/build/qt/veltra.ini", "equations.txt"},
        PathCase{"installed_with_config_home",
                 {"/usr/bin", false, true, "/cfg", "/home/ann"}, "/cfg/veltra/veltra.ini", "/cfg/veltra/equations.txt", "/cfg/veltra"},
        PathCase{"unwritable_copy_counts_as_installed",
                 {"/opt/copy", false, false, "/cfg", "/home/ann"}, "/cfg/veltra/veltra.ini", "/cfg/veltra/equations.txt", "/cfg/veltra"},
        PathCase{"installed_for_root_who_may_write_it",
                 {"/usr/bin", true, true, "/cfg", "/root"}, "/cfg/veltra/veltra.ini", "/cfg/veltra/equations.txt", "/cfg/veltra"},
        PathCase{"installed_without_config_home",
                 {"/usr/bin", false, true, "", "/home/ann"},
                 "/home/ann/.config/veltra/veltra.ini", "/home/ann/.config/veltra/equations.txt",
                 "/home/ann/.config/veltra"},
        PathCase{"relative_config_home_is_ignored",
                 {"/usr/bin", false, true, "cfg", "/home/ann"},
                 "/home/ann/.config/veltra/veltra.ini", "/home/ann/.config/veltra/equations.txt",
                 "/home/ann/.config/veltra"},
        PathCase{"config_home_wins_over_home",
                 {"/opt/v/bin", false, true, "/home/ann/settings", "/home/bob"},
                 "/home/ann/settings/veltra/veltra.ini", "/home/ann/settings/veltra/equations.txt",
                 "/home/ann/settings/veltra"},
        PathCase{"folders_named_with_extra_slashes",
                 {"/usr/bin", false, true, "", "/home//ann/"},
                 "/home/ann/.config/veltra/veltra.ini", "/home/ann/.config/veltra/equations.txt",
                 "/home/ann/.config/veltra"},
        PathCase{"no_config_folder_to_name",
                 {"/usr/bin", false, true, "", ""}, "/usr/bin/veltra.ini", "equations.txt"},
        PathCase{"relative_home_names_none",
                 {"/usr/bin", false, true, "", "ann"}, "/usr/bin/veltra.ini", "equations.txt"},
        PathCase{"executable_not_found",
                 {"", false, false, "/cfg", "/home/ann"}, "veltra.ini", "equations.txt"}),
    [](const ::testing::TestParamInfo<PathCase>& row) { return std::string(row.param.name); });

fs::path TestExecutableFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// The environment as one test wants it, put back afterwards.
class EnvironmentValue {
 public:
  EnvironmentValue(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvironmentValue() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PathFacts, OfThisProcessNameItsFolderAndEnvironment) {
  const EnvironmentValue config("XDG_CONFIG_HOME", "/somewhere/config");
  const EnvironmentValue home("HOME", "/somewhere/home");
  const PathFacts facts = PathFactsOfThisProcess();
  EXPECT_EQ(fs::path(facts.executableFolder), TestExecutableFolder());
  EXPECT_TRUE(facts.executableFolderWritable);  // the build tree
  EXPECT_FALSE(facts.installedByItsRules);
  EXPECT_EQ(facts.configHome, "/somewhere/config");
  EXPECT_EQ(facts.home, "/somewhere/home");
  // So this copy keeps its settings beside itself, as a build tree's copy does.
  EXPECT_EQ(fs::path(ProgramPathsOfThisProcess().SettingsFile), TestExecutableFolder() / "veltra.ini");
}

TEST(PathFacts, WithoutHomeTakeTheUsersHomeFolder) {
  const EnvironmentValue home("HOME", nullptr);
  const PathFacts facts = PathFactsOfThisProcess();
  EXPECT_FALSE(facts.home.empty());
  EXPECT_EQ(facts.home.front(), '/') << facts.home;
}

// Root writes into any folder; into a read-only mount of it not even root does, and a save
// there would fail: the executable's folder is then not writable.
TEST(PathFacts, ReadOnlyExecutableFolderIsNotWritable) {
  const fs::path exeFolder = TestExecutableFolder();
  ReadOnlyMount mount(exeFolder);
  if (!mount.Active()) GTEST_SKIP() << "no read-only mount could be made: " << mount.Failure();
  const EnvironmentValue config("XDG_CONFIG_HOME", "/somewhere/config");
  EXPECT_FALSE(PathFactsOfThisProcess().executableFolderWritable);
  EXPECT_EQ(ProgramPathsOfThisProcess().SettingsFile, "/somewhere/config/veltra/veltra.ini");
}

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

TEST(MakeConfigFolder, MakesTheMissingFoldersForTheUserAlone) {
  TempFolder folder;
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
  const std::string config = folder.File("config/veltra");
  ASSERT_TRUE(MakeConfigFolder(config)) << MakeConfigFolder(config).reason;
  EXPECT_TRUE(fs::is_directory(config));
  EXPECT_EQ(ModeOf(folder.Path() / "config"), 0700u);
  EXPECT_EQ(ModeOf(config), 0700u);
  EXPECT_EQ(ModeOf(folder.Path()), 0755u);  // a folder that was there is left as it was
  EXPECT_TRUE(fs::is_empty(config));  // the files are the saves'
  EXPECT_TRUE(MakeConfigFolder(config));             // again: nothing to do
  EXPECT_TRUE(MakeConfigFolder(""));                 // a build tree's: nothing to make
}

TEST(MakeConfigFolder, AFileInTheWayFailsWithTheReason) {
  TempFolder folder;
  folder.Write("config", "not a folder");
  const SaveOutcome made = MakeConfigFolder(folder.File("config/veltra"));
  EXPECT_EQ(made.reason, "not a directory");
  EXPECT_EQ(ReadFile(folder.File("config")), "not a folder");
}

TEST(MakeConfigFolder, AReadOnlyParentFailsWithTheReason) {
  TempFolder folder;
  ASSERT_EQ(chmod(folder.Path().c_str(), 0500), 0);
  std::optional<ReadOnlyMount> mount;
  if (access(folder.Path().c_str(), W_OK) == 0) {  // root
    mount.emplace(folder.Path());
    if (!mount->Active()) GTEST_SKIP() << "no read-only mount could be made: " << mount->Failure();
  }
  const SaveOutcome made = MakeConfigFolder(folder.File("config/veltra"));
  EXPECT_FALSE(made);
  EXPECT_TRUE(made.reason == "permission denied" || made.reason == "read-only file system")
      << made.reason;
  mount.reset();
  chmod(folder.Path().c_str(), 0700);
  EXPECT_FALSE(fs::exists(folder.Path() / "config"));
}

// An installed copy's first run: both files are made in a config folder that did not exist.
TEST_F(AppTest, FirstSavesMakeTheConfigFolder) {
  const std::string config = folder.File("home/.config/veltra");
  app = std::make_unique<Application>(
      shell, ProgramPaths{config + "/veltra.ini", config + "/equations.txt", config});
  Start();
  EXPECT_FALSE(fs::exists(config));  // reading made nothing
  app->Command(233);                 // Save
  EXPECT_TRUE(shell.messages.empty());
  EXPECT_EQ(ReadFile(config + "/equations.txt").rfind("sin(sqr(x*x+y*y))", 0), 0u);
  app->Destroy();
  EXPECT_TRUE(shell.messages.empty());
  EXPECT_NE(ReadFile(config + "/veltra.ini").find("[Colors]"), std::string::npos);
}

// A config folder that cannot be made: the save says why, as any failed save does.
TEST_F(AppTest, ConfigFolderThatCannotBeMadeSaysWhy) {
  folder.Write("home", "a file where the home folder should be");
  const std::string config = folder.File("home/.config/veltra");
  app = std::make_unique<Application>(
      shell, ProgramPaths{config + "/veltra.ini", config + "/equations.txt", config});
  Start();
  app->Command(233);
  app->Destroy();
  ASSERT_EQ(shell.messages.size(), 2u);
  EXPECT_EQ(shell.messages[0].title, "Save Equations");
  EXPECT_EQ(shell.messages[0].text.rfind("Cannot save " + config + "/equations.txt: not a directory", 0), 0u)
      << shell.messages[0].text;
  EXPECT_EQ(shell.messages[1].title, "Save Settings");
  EXPECT_EQ(shell.messages[1].text.rfind("Cannot save " + config + "/veltra.ini: not a directory", 0), 0u)
      << shell.messages[1].text;
}

// Files of a build tree in a folder that is gone: no folder is made for them, and each save
// says why it failed.
TEST_F(AppTest, FolderOfABuildTreesFilesIsNotMade) {
  const std::string gone = folder.File("gone");
  app = std::make_unique<Application>(shell, ProgramPaths{gone + "/veltra.ini", gone + "/equations.txt"});
  Start();
  app->Command(233);
  app->Destroy();
  EXPECT_FALSE(fs::exists(gone));
  ASSERT_EQ(shell.messages.size(), 2u);
  EXPECT_EQ(shell.messages[0].text.rfind("Cannot save " + gone + "/equations.txt: no such file or directory", 0), 0u)
      << shell.messages[0].text;
}

}  // namespace
}  // namespace veltra::testing
