// The File menu's recent files: the list itself, its section of "veltra.ini", and the ways a
// model file gets onto it and off it through the window.
#include "app/files/recent_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/command_id.h"
#include "app_fixture.h"
#include "settings/ini_file.h"

namespace veltra::testing {
namespace {

using List = std::vector<std::string>;

// Each row runs NoteRecentFile on a copy of its "before" list and compares the whole result, order
// included. A refused path must leave the list as it was, neither emptied nor reordered.
TEST(RecentFileList, NewestFirstWithoutRepeatsAndAtMostEight) {
  struct Case {
    const char* what;
    List before;
    std::string path;
    List after;
  };
  // 260 bytes, one more than the 259-byte path that the section test below reads back whole, so
  // the two tests hold the limit from both sides.
  const std::string tooLong = "/" + std::string(259, 'a');
  const Case cases[] = {
      {"a first file", {}, "/a.stl", {"/a.stl"}},
      {"a new file goes first", {"/a", "/b"}, "/c", {"/c", "/a", "/b"}},
      {"a listed file moves to the front", {"/a", "/b", "/c"}, "/c", {"/c", "/a", "/b"}},
      {"the newest again changes nothing", {"/a", "/b"}, "/a", {"/a", "/b"}},
      {"a ninth pushes out the oldest",
       {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}, "/9",
       {"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
      {"a path with a line break is not kept", {"/a"}, "/x\ny.stl", {"/a"}},
      {"nor one longer than a value of the file", {"/a"}, tooLong, {"/a"}},
      {"nor an empty one", {"/a"}, "", {"/a"}},
  };
  for (const Case& c : cases) {
    List list = c.before;
    NoteRecentFile(list, c.path);
    EXPECT_EQ(list, c.after) << c.what;
  }
}

// The paths hold what INI parsing could strip or cut: blanks at the ends, quotes, "=", ";" and
// "#", bytes beyond ASCII, and the longest path kept. There are eight of them, as many as the list
// holds; a ninth would not read back.
TEST(RecentFileSection, AnyKeepablePathReadsBackAsWritten) {
  const List paths = {
      "/models/part.stl",        " /leading blank.stl", "/trailing blank.stl\t",
      "\"/in quotes.stl\"",      "'/single'",           "/a=b;c #d.stl",
      "/caf\xc3\xa9/\xff.stlb",  "/" + std::string(258, 'x'),
  };
  IniFile ini;
  WriteRecentFiles(ini, paths);
  // The lines are joined into text and parsed anew, so what is compared has passed through the
  // file's form and not just through the IniFile in memory.
  EXPECT_EQ(ReadRecentFiles(IniFile::FromText([&] {
              std::string text;
              for (const std::string& line : ini.Lines()) text += line + "\r\n";
              return text;
            }())),
            paths);
}

// Section and key names match in either case, and the key numbers set the order, not the lines.
// File1 gives /a.stl, the empty File2 is skipped, file3 gives /c.stl, File4 repeats File1 and is
// dropped, and File9 is past the eighth.
TEST(RecentFileSection, HandEditsAreReadAndKept) {
  const IniFile edited = IniFile::FromText(
      "[All]\r\nFile1=/not/in/the/section\r\n"
      "[recent files]\r\n; my models\r\nfile3 = /c.stl\r\nFile1=/a.stl\r\nFile2=\r\n"
      "File4=/a.stl\r\nFile9=/beyond.stl\r\nPinned=yes\r\n");
  EXPECT_EQ(ReadRecentFiles(edited), (List{"/a.stl", "/c.stl"}));

  // Written back shorter: the keys beyond the list go, everything else stays.
  IniFile ini = edited;
  // File1 is replaced on its own line, while File2, file3 and File4 go. File9 stays because it is
  // not one of the list's eight keys.
  WriteRecentFiles(ini, {"/new.stl"});
  EXPECT_EQ(ini.Lines(), (List{"[All]", "File1=/not/in/the/section", "[recent files]",
                               "; my models", "File1=/new.stl", "File9=/beyond.stl",
                               "Pinned=yes"}));
}

// Not even an empty section header may be added, and the blank line and the blanks after "=" must
// survive.
TEST(RecentFileSection, AnEmptyListWritesNothing) {
  const List lines = {"[All]", "Speed= 40", "", "[Colors]", "CustomColor0= 0"};
  IniFile ini = IniFile::FromText("[All]\r\nSpeed= 40\r\n\r\n[Colors]\r\nCustomColor0= 0\r\n");
  WriteRecentFiles(ini, {});
  EXPECT_EQ(ini.Lines(), lines);
}

// Through the window: every way a model file is opened lists it once it built a model.
class RecentFiles : public AppTest {
 public:
  std::string Model(const std::string& name) {
    folder.Write(name, OneTriangleTov());
    return folder.File(name);
  }
  // The dialog's answer has to be in place before the command runs, because the command takes the
  // path from it.
  void Open(const std::string& path) {
    shell.openFileAnswer = path;
    app->Command(Number(CommandId::OpenFile));
  }
  // Items count from 0, the newest file, and their command ids follow RecentFileFirst without a
  // gap: Choose(2) is the third entry.
  void Choose(int item) { app->Command(Number(CommandId::RecentFileFirst) + item); }
};

TEST_F(RecentFiles, EveryWayInListsTheFileThatBuiltAModel) {
  const std::string a = Model("a.tov"), b = Model("b.tov"), c = Model("c.tov");
  folder.Write("notes.txt", "not a model");
  folder.Write("veltra.ini", "[All]\r\nModelType=4\r\nCurrentFileName=" + a + "\r\n");
  app->StartUp();  // the stored model file
  app->Resize();
  EXPECT_EQ(State().RecentFiles, (List{a}));
  Open(b);  // File > Open...
  app->OpenDroppedFile(c);
  Open(folder.File("notes.txt"));  // refused: not listed
  app->Command(Number(CommandId::SelectFile));  // the button: notes.txt again
  EXPECT_EQ(State().RecentFiles, (List{c, b, a}));
  app->Command(Number(CommandId::LastFile));  // c again: stays first
  EXPECT_EQ(State().RecentFiles, (List{c, b, a}));
  // Item 2 of {c, b, a} is a; opening it moves it to the front and gives {a, c, b}.
  Choose(2);  // a, from the menu
  EXPECT_EQ(View().CurrentFileName, a);
  EXPECT_EQ(State().RecentFiles, (List{a, c, b}));
  // The shell has its own copy of the list, which must follow the state's after each change.
  EXPECT_EQ(shell.recentFiles, State().RecentFiles);

  // The Display cycle reaches the file from the equation surface.
  app->Command(Number(CommandId::LastEquation));
  // Naming b, and not the a opened last, makes the listing visible: {a, c, b} becomes {b, a, c}.
  View().CurrentFileName = b;
  app->Command(Number(CommandId::Display));
  EXPECT_EQ(View().ModelType, 4);
  EXPECT_EQ(State().RecentFiles, (List{b, a, c}));
}

TEST_F(RecentFiles, TheCommandLineFileIsListedAndTheListLastsToTheNextRun) {
  const std::string a = Model("a.tov"), b = Model("b.tov");
  folder.Write("veltra.ini", "[Recent Files]\r\nFile1=" + a + "\r\n");
  app->StartUp(b);
  EXPECT_EQ(shell.recentFiles, (List{b, a}));
  // Destroy writes the settings, so it must come before the file is read and before the second
  // application starts.
  app->Destroy();
  const std::string saved = ReadFile(folder.File("veltra.ini"));
  EXPECT_NE(saved.find("[Recent Files]\r\nFile1=" + b + "\r\nFile2=" + a + "\r\n"),
            std::string::npos)
      << saved;

  // A new shell and a new application share only the paths with the first, and no file is named at
  // start, so the list can come from nowhere but the saved file.
  FakeShell nextShell;
  Application next(nextShell, app->Paths());
  next.StartUp();
  EXPECT_EQ(nextShell.recentFiles, (List{b, a}));
}

TEST_F(RecentFiles, AGoneFileLeavesTheListWithItsReasonAndTheModelStays) {
  const std::string a = Model("a.tov"), b = Model("b.tov");
  folder.Write("veltra.ini", "[Recent Files]\r\nFile1=" + a + "\r\nFile2=" + b + "\r\n");
  Start();
  // Removed only after the start, so the entry is still listed and the failure comes from choosing
  // it.
  std::filesystem::remove(a);
  Choose(0);
  EXPECT_EQ(State().RecentFiles, (List{b}));
  EXPECT_EQ(shell.recentFiles, (List{b}));
  EXPECT_EQ(shell.status[0], "Cannot open a.tov: no such file or directory");
  EXPECT_EQ(View().ModelType, 1);
  // Eight points are the start model's; a file made by Model() would give three.
  EXPECT_EQ(State().Model.PointCount(), 8);

  // A listed file that exists but no longer reads as a model stays listed.
  folder.Write("b.tov", "changed");
  // Item 0 is b now, as it moved up when a left the list.
  Choose(0);
  EXPECT_EQ(State().RecentFiles, (List{b}));
  EXPECT_EQ(shell.status[0].rfind("b.tov: not a TOV file", 0), 0u) << shell.status[0];
  Choose(5);  // no such item: nothing
  EXPECT_EQ(State().RecentFiles, (List{b}));
}

TEST_F(RecentFiles, ADroppedFileOpensAsIfChosenInTheDialog) {
  Model("part.tov");
  Start();
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  app->OpenDroppedFile("part.tov");  // a relative name is kept as the full path
  app->OpenDroppedFile("gone.tov");
  // The current folder belongs to the whole process, so it is put back before the checks and later
  // tests do not run in this one's folder.
  std::filesystem::current_path(cwd);
  EXPECT_EQ(View().ModelType, 4);
  EXPECT_EQ(View().CurrentFileName, folder.File("part.tov"));
  EXPECT_EQ(State().Model.PointCount(), 3);
  EXPECT_EQ(shell.status[0], "Cannot open gone.tov: no such file or directory");
  EXPECT_EQ(State().RecentFiles, (List{folder.File("part.tov")}));
}

}  // namespace
}  // namespace veltra::testing
