// "Save" and the settings save at exit: silent when the file was written, a message box with
// the file and the system's reason when it was not (the file then holds what it held).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app_fixture.h"
#include "expected_calls.h"

namespace veltra::testing {
namespace {

void MakeReadOnly(const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0444), 0); }

std::string FullPath(const std::string& path) {
  return std::filesystem::absolute(path).lexically_normal().string();
}

TEST_F(AppTest, SaveThatFailsSaysWhyAndKeepsTheFile) {
  const std::string path = folder.File("equations.txt");
  folder.Write("equations.txt", "x*y\r\nmine\r\n 1 -1  1\r\n 1 -1  1\r\n----\r\n");
  MakeReadOnly(path);
  Start();
  app->Command(231);  // a new equation, to be saved
  TakeLog();
  app->Command(233);
  EXPECT_EQ(TakeLog(), (Calls{"Message Save Equations"}));
  ASSERT_EQ(shell.messages.size(), 1u);
  EXPECT_EQ(shell.messages[0].text,
            "Cannot save " + FullPath(path) + ": read-only file\r\nThe file holds what it held before.");
  EXPECT_FALSE(shell.messages[0].ownerless);
  EXPECT_EQ(shell.messages[0].details, "");  // the path is short: nothing to tell twice
  EXPECT_EQ(ReadFile(path), "x*y\r\nmine\r\n 1 -1  1\r\n 1 -1  1\r\n----\r\n");
}

// A long path, here that of a folder that is gone which the file's link leads into, is shown
// start … end; the details hold the message with both paths whole.
TEST_F(AppTest, ASaveFailureShortensALongPath) {
  const std::string target = FullPath(folder.File(std::string(200, 'd') + "/equations.txt"));
  std::filesystem::create_symlink(target, folder.File("equations.txt"));
  Start();
  app->Command(233);
  ASSERT_EQ(shell.messages.size(), 1u);
  const std::string link = FullPath(folder.File("equations.txt"));
  const std::string rest = ": no such file or directory\r\nNo file was written.";
  // Start and end of a path of one-byte characters around the ellipsis: 29 + 1 + 30.
  const auto shown = [](const std::string& path) {
    return path.size() > 60 ? path.substr(0, 29) + "\xE2\x80\xA6" + path.substr(path.size() - 30) : path;
  };
  EXPECT_EQ(shell.messages[0].text,
            "Cannot save " + shown(target) + " (the link " + shown(link) + " leads there)" + rest);
  EXPECT_EQ(shell.messages[0].details, "Cannot save " + target + " (the link " + link + " leads there)" + rest);
}

TEST_F(AppTest, SaveThatWorksSaysNothing) {
  Start();
  app->Command(233);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_TRUE(shell.messages.empty());
  EXPECT_EQ(ReadFile(folder.File("equations.txt")).rfind("sin(sqr(x*x+y*y))", 0), 0u);
}

// At exit: one message box for the whole file, the file as it was.
TEST_F(AppTest, SettingsThatCannotBeSavedAtExitSayWhyOnce) {
  const std::string path = folder.File("veltra.ini");
  folder.Write("veltra.ini", "[All]\r\nSpeed=7\r\n");
  MakeReadOnly(path);
  Start();
  app->Command(201);
  app->Destroy();
  ASSERT_EQ(shell.messages.size(), 1u);
  EXPECT_EQ(shell.messages[0].title, "Save Settings");
  EXPECT_EQ(shell.messages[0].text,
            "Cannot save " + FullPath(path) + ": read-only file\r\nThe file holds what it held before.");
  EXPECT_EQ(ReadFile(path), "[All]\r\nSpeed=7\r\n");
}

// A settings file marked as UTF-16 is read as its text; the save at exit keeps what it holds
// (as UTF-8), so no option is lost.
TEST_F(AppTest, SettingsMarkedAsUtf16KeepTheirOptionsAcrossTheExit) {
  const std::string text = "[All]\r\nSpeed=7\r\nPointSize=5\r\n";
  std::string utf16 = "\xFF\xFE";
  for (char ch : text) utf16 += std::string{ch, '\0'};
  folder.Write("veltra.ini", utf16);
  Start();
  EXPECT_EQ(View().Speed, 7);
  EXPECT_EQ(View().PointSize, 5);
  app->Destroy();
  EXPECT_TRUE(shell.messages.empty());
  const std::string saved = ReadFile(folder.File("veltra.ini"));
  EXPECT_NE(saved.find("Speed= 7\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("PointSize= 5\r\n"), std::string::npos) << saved;
}

}  // namespace
}  // namespace veltra::testing
