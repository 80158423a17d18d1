// The status bar's first part says what became of a model file, and a file that leaves the
// model as it was changes nothing else.
#include <gtest/gtest.h>

#include <string>

#include "app/core/command_id.h"
#include "app_fixture.h"

namespace veltra::testing {
namespace {

// Checks what the status bar's first part says after a model file is opened, and that a refused
// file leaves the model, its type and the file name as they were. Each table row holds a file's
// content and the outcome expected. OpenFileMessage sends it through the open command, with the
// fake dialog answering the path; StartFile passes a name to StartUp(), as on the command line,
// over different stored settings. BinaryStl() makes files whose stated count may differ from the
// records they hold.
std::string BinaryStl(std::uint32_t stated, std::size_t records) {
  std::string bytes(80, ' ');
  // Lowest byte first, as binary STL has it: 3 becomes 03 00 00 00.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((stated >> (8 * i)) & 0xffu);
  // The length is given explicitly, since a plain literal of zero bytes would end at the first of
  // them.
  bytes += std::string(50 * records, '\0');
  return bytes;
}

struct OpenCase {
  const char* name;
  const char* file;
  std::string content;
  std::int32_t modelType;  // after the command; the cube (1) means nothing changed
  std::int32_t points;
  const char* message;     // the status text, or a part of it
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// Rows with type 1 and 8 points are refusals: the cube is still there. The TOV header word is
// matched with its case. The short STL has one record but gives 9 points, three for each of the 3
// facets stated. In big.obj, 1e39 is beyond a float's range, so that point and its triangle go,
// leaving 3 points and one triangle; when no point is left, as in nan.off, the file is refused.
const OpenCase kOpen[] = {
    {"ModelFile", "model.tov", OneTriangleTov(), 4, 3, ""},
    {"OtherKind", "notes.txt", "hello\r\n", 1, 8, "notes.txt: not a model file"},
    {"NoSolid", "bad.stla", "facet normal 0 0 1\r\n", 1, 8, "bad.stla: not an STL text file"},
    {"NoHeaderWord", "bad.tov", "ZQ3DMODEL\r\n3 1\r\n", 1, 8, "bad.tov: not a TOV file"},
    {"ReadInPart", "short.stlb", BinaryStl(3, 1), 4, 9, "short.stlb: the header says 3 facets"},
    {"ObjFile", "quad.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n", 4, 4, ""},
    {"NoTriangles", "lines.obj", "v 0 0 0\nv 1 0 0\nl 1 2\n", 1, 8, "lines.obj: no triangles (2 vertices"},
    {"LibraryRefuses", "bad.ply", "ply\nformat ascii 1.0\nelement vertex 1\n", 1, 8, "bad.ply: not read as PLY: "},
    {"EmptyGlb", "part.GLB", "", 1, 8, "part.GLB: is empty"},
    {"PointWithoutPlace", "big.obj", "v 1e39 0 0\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 2 3 4\n", 4, 3,
     "big.obj: 1 point has a coordinate that is not a finite number; it and the 1 triangle that uses it were left out"},
    {"NoPointWithPlace", "nan.off", "OFF\n3 1 0\nnan 0 0\n0 inf 0\n0 0 -inf\n3 0 1 2\n", 1, 8,
     "nan.off: no triangles (each of its 3 points has a coordinate that is not a finite number)"},
};

class OpenFileMessage : public AppTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenFileMessage, SaysWhatBecameOfTheFile) {
  const OpenCase& c = GetParam();
  Start();
  folder.Write(c.file, c.content);
  shell.openFileAnswer = folder.File(c.file);
  app->Command(static_cast<int>(CommandId::SelectFile));
  EXPECT_EQ(View().ModelType, c.modelType);
  EXPECT_EQ(State().Model.PointCount(), c.points);
  // A refused file's name must not be remembered.
  EXPECT_EQ(View().CurrentFileName, c.modelType == 4 ? folder.File(c.file) : "");
  // An empty message needs its own comparison, because every text begins with an empty one.
  if (c.message[0] == '\0') {
    EXPECT_EQ(shell.status[0], "");
  } else {
    EXPECT_EQ(shell.status[0].rfind(c.message, 0), 0u) << shell.status[0];
  }
  // The cube is another model: the line goes.
  app->Command(static_cast<int>(CommandId::Cube));
  EXPECT_EQ(shell.status[0], "");
}
INSTANTIATE_TEST_SUITE_P(Files, OpenFileMessage, ::testing::ValuesIn(kOpen),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AppTest, RefusedFileKeepsTheEquationEditor) {
  folder.Write("veltra.ini", "[All]\r\nModelType=3\r\n");
  Start();
  folder.Write("notes.txt", "hello");
  shell.openFileAnswer = folder.File("notes.txt");
  app->Command(static_cast<int>(CommandId::SelectFile));
  EXPECT_EQ(View().ModelType, 3);
  // The equation's edit box must survive the refusal, as its model stays shown.
  EXPECT_EQ(shell.editBoxes.count(520), 1u);
}

TEST_F(AppTest, StoredFileGoneAtStartUpSaysSo) {
  folder.Write("veltra.ini", "[All]\r\nModelType=4\r\nCurrentFileName=" + folder.File("gone.stla") +
                                 "\r\n");
  app->StartUp();
  // With the stored file gone, start-up falls back to the cube and still gives the reason.
  EXPECT_EQ(View().ModelType, 1);
  EXPECT_EQ(shell.status[0], "Cannot open gone.stla: no such file or directory");
}

}  // namespace
}  // namespace veltra::testing

namespace veltra::testing {
namespace {

// veltra FILE: the file in place of the stored model, as if chosen in the dialog.
struct StartFileCase {
  const char* name;
  const char* file;  // written with the content below; nullptr: not written
  std::string content;
  std::int32_t modelType;
  std::int32_t points;
  const char* message;
  // Comes last so that rows can leave it out and get the sphere.
  const char* settings = "[All]\r\nModelType=2\r\n";  // stored model: the sphere
};

void PrintTo(const StartFileCase& c, std::ostream* os) { *os << c.name; }

// Where the named file is refused, the stored model is built and its type and points are expected,
// yet the refusal stays in the status text. If the stored file is missing as well, both reasons
// are joined by "; ", the named file's first, and the cube is shown.
const StartFileCase kStartFiles[] = {
    {"Model", "model.tov", OneTriangleTov(), 4, 3, ""},
    {"Gone", nullptr, "", 2, 402, "Cannot open gone.tov: no such file or directory"},
    {"OtherKind", "notes.txt", "hello", 2, 402, "notes.txt: not a model file"},
    // The stored model's own build, which may say something or nothing, leaves the reason.
    {"GoneOverAStoredSurface", nullptr, "", 3, 3721, "Cannot open gone.tov: no such file",
     "[All]\r\nModelType=3\r\n"},
    {"GoneOverAStoredFile", "stored.tov", OneTriangleTov(), 4, 3,
     "Cannot open gone.tov: no such file", "[All]\r\nModelType=4\r\nCurrentFileName=stored.tov\r\n"},
    {"GoneOverAStoredFileGoneToo", nullptr, "", 1, 8,
     "Cannot open gone.tov: no such file or directory; Cannot open lost.tov: no such file",
     "[All]\r\nModelType=4\r\nCurrentFileName=lost.tov\r\n"},
};

class StartFile : public AppTest, public ::testing::WithParamInterface<StartFileCase> {};

TEST_P(StartFile, ReplacesTheStoredModelOrLeavesItShown) {
  const StartFileCase& c = GetParam();
  folder.Write("veltra.ini", c.settings);
  // False for stored.tov too: that file is written for the settings to find, while the name given
  // to StartUp() stays the missing gone.tov.
  const bool start = c.file != nullptr && std::string(c.file) != "stored.tov";
  const std::string name = start ? c.file : "gone.tov";
  if (c.file != nullptr) folder.Write(c.file, c.content);
  // A relative name is kept as the full path.
  const std::filesystem::path cwd = std::filesystem::current_path();
  // Relative names, both the argument and those in the settings, are looked up from here.
  std::filesystem::current_path(folder.Path());
  app->StartUp(name);
  // The working directory belongs to the whole process, so it is put back before any check can end
  // the test.
  std::filesystem::current_path(cwd);
  EXPECT_EQ(View().ModelType, c.modelType);
  EXPECT_EQ(State().Model.PointCount(), c.points);
  // Rows whose settings name a file are left out, since there the name may come from the settings.
  if (std::string(c.settings).find("CurrentFileName") == std::string::npos) {
    EXPECT_EQ(View().CurrentFileName, c.modelType == 4 ? folder.File(name) : "");
  }
  if (c.message[0] == '\0')
    EXPECT_EQ(shell.status[0], "");
  else
    EXPECT_EQ(shell.status[0].rfind(c.message, 0), 0u) << shell.status[0];
}
INSTANTIATE_TEST_SUITE_P(CommandLine, StartFile, ::testing::ValuesIn(kStartFiles),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace veltra::testing
