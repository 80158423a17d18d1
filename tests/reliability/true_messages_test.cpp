// Every message the window gives for a model file that did not load, or a save that failed,
// names the right file and the right cause, and never speaks of a file that is not there:
// one table over every way reading can fail (open, size, read, memory at each step) and one
// over saving (plain, through a link, through a dangling link, into a read-only file or file
// system, onto a full disk). The causes are real where the system gives them (a folder,
// /proc/self/mem's input/output error, an address-space limit, a read-only mount) and injected
// only for the full disk (tests/text/file_faults.h).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "address_space_limit.h"
#include "app/files/file_choice.h"
#include "app/files/save_message.h"
#include "hostile_files.h"
#include "sources/load_outcome.h"
#include "sources/model_files.h"
#include "sources/reader_tuning.h"
#include "support/read_only_mount.h"
#include "text/file_faults.h"
#include "text/text_writer.h"

namespace veltra {
namespace {

using test::HostileFiles;
using test::kMiB;

std::string Folder() { return HostileFiles::Get().Folder().string(); }

std::string RowName(std::string name) {
  for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

// The reader of the path's extension, run as the window runs it: an allocation that fails
// inside it ends the build with the window's outcome for that (WithBuildEnd).
LoadOutcome ReadAsTheWindowDoes(const std::string& path, std::optional<std::uint64_t> available) {
  ModelStore store;
  ReadChunking chunking;
  chunking.availableMemory = available;
  const std::string extension = ModelFileExtension(path);
  try {
    if (extension == "tov") return ReadTovFile(store, path, chunking);
    if (extension == "stl") return ReadStlFile(store, path, chunking);
    if (extension == "stla") return ReadStlTextFile(store, path, chunking);
    return ReadStlBinaryFile(store, path, chunking);
  } catch (const std::bad_alloc&) {
    return WithBuildEnd(LoadOutcome{}, BuildEnd::OutOfMemory);
  }
}

struct ReadCase {
  const char* name;
  std::function<std::string()> make;  // the file's path, made as the row wants it
  std::optional<std::uint64_t> available;
  std::uint64_t addressSpace;  // bytes the child may take beyond its use; 0: no child, no limit
  std::string message;         // the whole message, or its start when `messageStarts`
  bool messageStarts = false;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

std::string TextStlOfFacets(const std::string& name, int facets) {
  std::string text = "solid ";
  for (int i = 0; i < facets; ++i) text += "endfacet ";
  return HostileFiles::Get().Write(name, text);
}

// A file of a gigabyte that takes no disk: a text STL whose bytes alone do not fit.
std::string SparseText(const std::string& name) {
  const std::string path = HostileFiles::Get().Write(name, "solid\n");
  std::error_code ec;
  std::filesystem::resize_file(path, std::uint64_t{1} << 30, ec);
  return path;
}

// A link named for a reader to /proc/self/mem, a regular file whose every read fails with an
// input/output error.
std::string FailingReads(const std::string& name) {
  const std::string path = Folder() + "/" + name;
  std::filesystem::remove(path);
  std::filesystem::create_symlink("/proc/self/mem", path);
  return path;
}

const std::vector<ReadCase> kReadCases = {
    {"a file that is not there", [] { return Folder() + "/gone.stla"; }, std::nullopt, 0,
     "Cannot open gone.stla: no such file or directory"},
    {"a folder", [] {
       std::filesystem::create_directories(Folder() + "/folder.stl");
       return Folder() + "/folder.stl";
     }, std::nullopt, 0, "Cannot open folder.stl: is a directory"},
    {"a text file whose reads fail", [] { return FailingReads("mem.stla"); }, std::nullopt, 0,
     "Cannot read mem.stla: input/output error"},
    {"an STL file whose reads fail", [] { return FailingReads("mem.stl"); }, std::nullopt, 0,
     "Cannot read mem.stl: input/output error"},
    {"a binary file whose reads fail", [] { return FailingReads("mem.stlb"); }, std::nullopt, 0,
     "Cannot read mem.stlb: input/output error"},
    {"a TOV file whose reads fail", [] { return FailingReads("mem.tov"); }, std::nullopt, 0,
     "Cannot read mem.tov: input/output error"},
    {"bytes that do not fit", [] { return TextStlOfFacets("bytes.stla", 300000); }, 2 * kMiB, 0,
     "bytes.stla: reading the file needs 3 MiB of memory, 2 MiB are available"},
    {"a model that does not fit beside its bytes", [] { return TextStlOfFacets("model.stla", 300000); },
     16 * kMiB, 0, "model.stla: 300,000 facets need ", true},
    {"bytes that fit by the figures, but not in the address space",
     [] { return SparseText("hole.stla"); }, std::uint64_t{1} << 40, 192 * kMiB,
     "hole.stla: the memory ran out while it was read"},
    {"a model that fits by the figures, but not in the address space",
     [] { return TextStlOfFacets("many.stla", 1000000); }, std::uint64_t{1} << 40, 192 * kMiB,
     "many.stla: the memory ran out while it was read"},
};

class ReadMessages : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadMessages, NameTheFileAndTheCause) {
  const ReadCase& c = GetParam();
  const std::string path = c.make();
  const auto says = [&] {
    const std::string message = DescribeLoadOutcome(path, ReadAsTheWindowDoes(path, c.available));
    return c.messageStarts ? message.rfind(c.message, 0) == 0 : message == c.message;
  };
  if (c.addressSpace == 0) {
    const LoadOutcome outcome = ReadAsTheWindowDoes(path, c.available);
    const std::string message = DescribeLoadOutcome(path, outcome);
    if (c.messageStarts) {
      EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
      // A refusal says more is needed than is there.
      EXPECT_GT(outcome.bytesNeeded, outcome.bytesAvailable) << message;
    } else {
      EXPECT_EQ(message, c.message);
    }
    return;
  }
  // A fresh process, whose heap holds nothing earlier rows freed, so the limit really stops
  // the allocation (InFreshProcess).
  const int status = test::InFreshProcess([&] { return test::LimitAddressSpace(c.addressSpace) ? (says() ? 0 : 1) : 90; });
  EXPECT_EQ(status, 0) << "1: the message was another; 98: the allocation failure escaped";
}

INSTANTIATE_TEST_SUITE_P(Table, ReadMessages, ::testing::ValuesIn(kReadCases),
                         [](const auto& row) { return RowName(row.param.name); });

// ---- saving ----

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Full(const std::string& path) {
  return std::filesystem::absolute(path).lexically_normal().string();
}

// A folder of its own per row, with the file a save would replace and a link to it.
struct SaveScene {
  std::string folder;
  std::string path;    // what the save is given
  std::string target;  // the file that is to be written
};

SaveScene Scene(const std::string& row) {
  SaveScene scene;
  scene.folder = Folder() + "/save-" + row;
  std::filesystem::remove_all(scene.folder);
  std::filesystem::create_directories(scene.folder + "/data");
  return scene;
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

struct SaveCase {
  const char* name;
  std::function<SaveScene(const std::string& row)> make;
  // The fault that stands in for a full disk, if any.
  std::optional<testing::FileCall> fault;
  bool needsRoot;  // a read-only file system is made by a bind mount (ReadOnlyMount)
  std::string cause;
  bool fileThere;  // the message says the file holds what it held, not that none was written
  bool throughLink;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kBefore = "old\r\n";

SaveScene PlainFile(const std::string& row) {
  SaveScene s = Scene(row);
  s.path = s.target = s.folder + "/data/equations.txt";
  WriteText(s.target, kBefore);
  return s;
}

SaveScene LinkedFile(const std::string& row) {
  SaveScene s = Scene(row);
  s.target = s.folder + "/data/equations.txt";
  WriteText(s.target, kBefore);
  s.path = s.folder + "/link.txt";
  std::filesystem::create_symlink("data/equations.txt", s.path);
  return s;
}

SaveScene ReadOnly(SaveScene s) {
  chmod(s.target.c_str(), 0444);
  return s;
}

const std::vector<SaveCase> kSaveCases = {
    {"a read-only file", [](const std::string& r) { return ReadOnly(PlainFile(r)); }, std::nullopt, false,
     "read-only file", true, false},
    {"a read-only file through a link", [](const std::string& r) { return ReadOnly(LinkedFile(r)); },
     std::nullopt, false, "read-only file", true, true},
    {"a full disk", PlainFile, testing::FileCall::Write, false, "no space left on device", true, false},
    {"a full disk through a link", LinkedFile, testing::FileCall::Write, false, "no space left on device",
     true, true},
    {"a file in a folder that is not there",
     [](const std::string& r) {
       SaveScene s = Scene(r);
       s.path = s.target = s.folder + "/missing/equations.txt";
       return s;
     },
     std::nullopt, false, "no such file or directory", false, false},
    {"a dangling link into a folder that is not there",
     [](const std::string& r) {
       SaveScene s = Scene(r);
       s.target = s.folder + "/missing/equations.txt";
       s.path = s.folder + "/link.txt";
       std::filesystem::create_symlink("missing/equations.txt", s.path);
       return s;
     },
     std::nullopt, false, "no such file or directory", false, true},
    {"a link into a read-only file system", LinkedFile, std::nullopt, true, "read-only file system", true,
     true},
};

class SaveMessages : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveMessages, NameTheFileThatCouldNotBeWrittenAndKeepIt) {
  const SaveCase& c = GetParam();
  const std::string row = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const SaveScene scene = c.make(std::to_string(std::hash<std::string>{}(row)));
  std::optional<testing::ReadOnlyMount> mount;
  if (c.needsRoot) {
    mount.emplace(scene.folder + "/data");
    if (!mount->Active()) GTEST_SKIP() << "no read-only mount here: " << mount->Failure();
  }
  SaveOutcome outcome;
  {
    std::optional<testing::FileFault> fault;
    if (c.fault) fault.emplace(*c.fault, ENOSPC);
    outcome = WriteWholeFile(scene.path, std::string_view("new\r\n"));
  }
  ASSERT_FALSE(outcome) << "the save worked";
  std::string expected = "Cannot save " + Full(scene.target);
  if (c.throughLink) expected += " (the link " + Full(scene.path) + " leads there)";
  expected += ": " + c.cause;
  expected += c.fileThere ? "\r\nThe file holds what it held before." : "\r\nNo file was written.";
  EXPECT_EQ(SaveFailureText(scene.path, outcome), expected);
  if (c.fileThere) {
    EXPECT_EQ(ReadWhole(scene.target), kBefore);
  } else {
    EXPECT_FALSE(std::filesystem::exists(scene.target));
  }
  if (c.throughLink) {
    EXPECT_TRUE(std::filesystem::is_symlink(scene.path));
  }
}

// A dangling link into a folder that is there is no failure: the file it names is made there.
TEST(SaveMessages, ADanglingLinkIntoAFolderThatIsThereMakesItsFile) {
  SaveScene s = Scene("dangling-made");
  s.target = s.folder + "/data/equations.txt";
  s.path = s.folder + "/link.txt";
  std::filesystem::create_symlink("data/equations.txt", s.path);
  EXPECT_TRUE(WriteWholeFile(s.path, std::string_view("new\r\n")));
  EXPECT_EQ(ReadWhole(s.target), "new\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(s.path));
}

INSTANTIATE_TEST_SUITE_P(Table, SaveMessages, ::testing::ValuesIn(kSaveCases),
                         [](const auto& row) { return RowName(row.param.name); });

}  // namespace
}  // namespace veltra
