// Choosing the reader by the file's extension, and the existence test used before a load.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sources/builtin_models.h"
#include "sources/model_files.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

TEST(ModelFileExtension, IsWhatFollowsTheLastPointOfTheFileName) {
  struct Case {
    std::string path;
    std::string extension;
  };
  const std::string folder250 = "/" + std::string(250, 'f') + "/";  // 252 characters
  const std::vector<Case> cases = {
      {"Part.STLA", "stla"},
      {"/models/Part.StlB", "stlb"},
      {"/home/me/cube.tov", "tov"},
      {"../x.tov", "tov"},
      {"archive.tar.Gz", "gz"},
      {".tov", "tov"},
      {"back\\slash.tov", "tov"},  // a backslash is part of the name here
      {"/models.v2/part", ""},
      {"../models/part", ""},
      {"part.tov.", ""},
      {"part", ""},
      {"..", ""},
      {"/models/", ""},
      {"", ""},
      {folder250 + "a.tov", "tov"},   // 257 characters
      {folder250 + "ab.tov", "tov"},  // 258
      {folder250 + "abcd.tov", "tov"},  // 260
      {folder250 + "abcde.tov", ""},    // 261: too long to have one
  };
  for (const Case& c : cases)
    EXPECT_EQ(ModelFileExtension(c.path), c.extension) << c.path << " (" << c.path.size() << ")";
}

TEST(LoadModelFile, RunsTheReaderTheExtensionNames) {
  // The same TOV text under different names: only "tov" reads it as the triangle; "stlb"
  // reads its bytes as a binary file (too short for a count: an empty model); "stla" refuses
  // it for its first line; other names load nothing.
  const std::string tov = test::ReadBytes(test::DataFile("sources_triangle.tov"));
  enum Outcome { kTriangle, kEmpty, kKept };
  struct Case {
    std::string name;
    Outcome outcome;
  };
  const std::vector<Case> cases = {
      {"m.tov", kTriangle}, {"m.TOV", kTriangle}, {"m.Tov", kTriangle}, {"m.stlb", kEmpty},
      {"m.STLB", kEmpty},   {"m.stla", kKept},    {"m.txt", kKept},     {"m.tov.", kKept},
      {"m", kKept},         {"m.stl", kKept},     {"m.tovx", kKept},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write(c.name, tov);
    ModelStore store = test::SampleStore();
    LoadModelFile(store, path);
    switch (c.outcome) {
      case kTriangle:
        EXPECT_EQ(store.PointCount(), 3);
        EXPECT_EQ(store.TriangleCount(), 1);
        break;
      case kEmpty:
        EXPECT_EQ(store.PointCount(), 0);
        EXPECT_EQ(store.TriangleCount(), 0);
        break;
      case kKept:
        EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
        break;
    }
  }
}

TEST(LoadModelFile, ReadsATextStlFileNamedInCapitals) {
  test::TempFolder folder;
  const std::string path =
      folder.Write("Part.STLA", test::ReadBytes(test::DataFile("sources_cube12.stla")));
  ModelStore store;
  LoadModelFile(store, path);
  EXPECT_EQ(store.PointCount(), 36);
  EXPECT_EQ(store.TriangleCount(), 12);
}

TEST(ModelFileExists, NeedsAnExistingFileThatIsNoFolder) {
  test::TempFolder folder;
  const std::string file = folder.Write("model.tov", "zq3DModel\r\n");
  const std::string wild = folder.Write("a?b.tov", "x");
  const std::string star = folder.Write("a*b.tov", "x");
  const std::string colon = folder.Write("drive:", "x");
  std::filesystem::create_directory(folder.File("sub.tov"));
  std::filesystem::create_symlink(file, folder.File("link.tov"));
  std::filesystem::create_directory_symlink(folder.File("sub.tov"), folder.File("dirlink.tov"));
  std::filesystem::create_symlink(folder.File("gone.tov"), folder.File("broken.tov"));
  const std::string pipe = folder.File("pipe.tov");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder.File("zero.stla"));
  struct Case {
    std::string path;
    bool exists;
  };
  const std::vector<Case> cases = {
      {file, true},
      {folder.File("link.tov"), true},
      {folder.File("missing.tov"), false},
      {folder.File("sub.tov"), false},
      {folder.File("dirlink.tov"), false},
      {folder.File("broken.tov"), false},
      {wild, false},   // the file exists, but a wildcard never names one file
      {star, false},
      {colon, false},  // names a file here, but a path ending in ":" never qualifies
      {"", false},
      {folder.Path().string(), false},
      {pipe, false},                     // would wait for a writer
      {folder.File("zero.stla"), false},  // a device that never ends
  };
  for (const Case& c : cases) EXPECT_EQ(ModelFileExists(c.path), c.exists) << c.path;
}

// Loading such a path directly (a stale name, a file replaced meanwhile) neither waits nor
// reads without end: it is a file that cannot be opened.
TEST(LoadModelFile, APipeOrADeviceIsAFileThatCannotBeOpened) {
  test::TempFolder folder;
  const std::string pipe = folder.File("pipe.stlb");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_symlink(pipe, folder.File("pipe.tov"));
  std::filesystem::create_symlink("/dev/zero", folder.File("zero.stla"));
  std::filesystem::create_symlink("/dev/zero", folder.File("zero.stlb"));
  for (const std::string name : {"pipe.tov", "zero.stla"}) {
    ModelStore store;
    CreateCube(store);
    LoadModelFile(store, folder.File(name));
    EXPECT_EQ(store.PointCount(), 8) << name << ": the previous model stays";
  }
  for (const std::string name : {"pipe.stlb", "zero.stlb"}) {
    ModelStore store;
    CreateCube(store);
    LoadModelFile(store, folder.File(name));
    EXPECT_EQ(store.PointCount(), 0) << name << ": an unopened binary file gives an empty model";
    EXPECT_EQ(store.TriangleCount(), 0) << name;
  }
}

}  // namespace
}  // namespace veltra
