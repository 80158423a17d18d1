#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "settings/ini_file.h"
#include "settings_test_support.h"
#include "support/read_only_mount.h"

namespace veltra {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempFolder;

TEST(IniFileSave, WritesCrLfAndKeepsEveryHandEdit) {
  TempFolder folder;
  const std::string path = folder.Write("veltra.ini",
                                        "; Veltra settings, edited by hand\n"
                                        "[All]\n"
                                        "Speed=10\n"
                                        "Theme = dark\n"
                                        "\n"
                                        "[Plugins]\n"
                                        "Path=/opt/x\n");
  IniFile ini = IniFile::Load(path);
  ini.Set("All", "Speed", " 40");
  ini.Set("All", "Angle", " .05");
  ini.Set("Colors", "CustomColor0", " 0");
  ASSERT_TRUE(ini.Save(path));
  EXPECT_EQ(ReadBytes(path),
            "; Veltra settings, edited by hand\r\n"
            "[All]\r\n"
            "Speed= 40\r\n"
            "Theme = dark\r\n"
            "Angle= .05\r\n"
            "\r\n"
            "[Plugins]\r\n"
            "Path=/opt/x\r\n"
            "\r\n"
            "[Colors]\r\n"
            "CustomColor0= 0\r\n");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"veltra.ini"});
  EXPECT_EQ(IniFile::Load(path).Lines(), ini.Lines());
}

// A first line whose bytes would read as a byte-order mark still comes back as it was.
TEST(IniFileSave, ALineThatLooksLikeAMarkReadsBack) {
  TempFolder folder;
  const std::string path = folder.File("veltra.ini");
  for (const std::string first : {"\xEF\xBB\xBF[All]", "\xFF\xFE;", "\xFE\xFF"}) {
    // behind a mark of its own, which reading takes off
    IniFile ini = IniFile::FromText("\xEF\xBB\xBF" + first + "\r\nSpeed=1\r\n");
    ASSERT_EQ(ini.Lines().front(), first);
    ini.Set("All", "Angle", " .5");
    ASSERT_TRUE(ini.Save(path));
    EXPECT_EQ(IniFile::Load(path).Lines(), ini.Lines());
  }
}

TEST(IniFileSave, CreatesTheFileAndKeepsThePermissionsOfAnOldOne) {
  TempFolder folder;
  const std::string path = folder.File("veltra.ini");
  IniFile ini;
  ini.Set("All", "Speed", " 40");
  ASSERT_TRUE(ini.Save(path));
  EXPECT_EQ(ReadBytes(path), "[All]\r\nSpeed= 40\r\n");

  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(ini.Save(path));
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A settings file kept elsewhere through a link (with the user's dotfiles, say) stays linked.
TEST(IniFileSave, ALinkedFileStaysALink) {
  TempFolder folder;
  fs::create_directory(folder.File("dotfiles"));
  const std::string target = folder.Write("dotfiles/veltra.ini", "[All]\r\nSpeed= 10\r\n");
  fs::create_symlink("dotfiles/veltra.ini", folder.File("veltra.ini"));
  IniFile ini = IniFile::Load(folder.File("veltra.ini"));
  ini.Set("All", "Speed", " 40");
  ASSERT_TRUE(ini.Save(folder.File("veltra.ini")));
  EXPECT_TRUE(fs::is_symlink(folder.File("veltra.ini")));
  EXPECT_EQ(ReadBytes(target), "[All]\r\nSpeed= 40\r\n");
}

// Every failing save returns false, leaves the old file as it was and no temporary file.
class IniFileSaveFailure : public ::testing::Test {
 protected:
  static constexpr const char* kOld = "[All]\r\nSpeed= 10\r\n";

  IniFileSaveFailure() {
    for (int i = 0; i < 200; ++i) ini_.Set("All", "Key" + std::to_string(i), " 12345");
  }

  void ExpectFailsAndKeepsOld(const std::string& path) {
    const std::set<std::string> before = folder_.Names();
    EXPECT_FALSE(ini_.Save(path));
    EXPECT_EQ(folder_.Names(), before);
  }

  // The same, and the outcome gives the reason the user is shown.
  void ExpectFailsWith(const std::string& path, const std::string& reason) {
    const std::set<std::string> before = folder_.Names();
    const SaveOutcome outcome = ini_.Save(path);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.reason, reason);
    EXPECT_EQ(folder_.Names(), before);
  }

  TempFolder folder_;
  IniFile ini_;
};

TEST_F(IniFileSaveFailure, MissingFolder) {
  ExpectFailsWith(folder_.File("absent/veltra.ini"), "no such file or directory");
}

TEST_F(IniFileSaveFailure, PathIsAFolder) {
  fs::create_directory(folder_.File("veltra.ini"));
  ExpectFailsWith(folder_.File("veltra.ini"), "is a directory");
  EXPECT_TRUE(fs::is_directory(folder_.File("veltra.ini")));
}

// Not replaced, whoever runs the program: the user made it read-only to keep it.
TEST_F(IniFileSaveFailure, ReadOnlyFile) {
  const std::string path = folder_.Write("veltra.ini", kOld);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ExpectFailsWith(path, "read-only file");
  EXPECT_EQ(ReadBytes(path), kOld);
}

TEST_F(IniFileSaveFailure, ReadOnlyFolder) {
  const std::string path = folder_.Write("veltra.ini", kOld);
  fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  // Root writes into a read-only folder; into a read-only mount of it not even root does.
  std::optional<testing::ReadOnlyMount> mount;
  if (access(folder_.Path().c_str(), W_OK) == 0) {
    mount.emplace(folder_.Path());
    if (!mount->Active())
      GTEST_SKIP() << "this user writes into read-only folders, and no read-only mount of the "
                      "folder could be made ("
                   << mount->Failure() << ")";
  }
  ExpectFailsAndKeepsOld(path);
  EXPECT_EQ(ReadBytes(path), kOld);
}

// A file size limit fails the write part-way through, as a full disk does; it holds for root.
TEST_F(IniFileSaveFailure, FullDisk) {
  const std::string path = folder_.Write("veltra.ini", kOld);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 256;
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ExpectFailsWith(path, "file too large");
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(ReadBytes(path), kOld);
}

}  // namespace
}  // namespace veltra
