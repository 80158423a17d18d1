#include "text/text_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <tuple>
#include <string>

#include "file_faults.h"
#include "support/temp_folder.h"
#include "text/text_reader.h"

namespace veltra {
namespace {

namespace fs = std::filesystem;
using testing::FileCall;
using testing::FileFault;
using testing::ReadBytes;
using testing::TempFolder;

TEST(TextWriter, LinesEndInCrLf) {
  std::string out;
  AppendTextLine(out, "first");
  AppendTextLine(out, "");
  AppendTextLine(out, "a\tb");
  EXPECT_EQ(out, "first\r\n\r\na\tb\r\n");
}

TEST(TextWriter, WrittenLinesReadBackUnchanged) {
  TempFolder folder;
  const std::vector<std::string> lines = {"Equation", "", "  x * y  ", "-.05", "last"};
  std::string text;
  for (const std::string& line : lines) AppendTextLine(text, line);
  const std::string file = folder.File("lines.txt");
  ASSERT_TRUE(WriteWholeFile(file, text));
  EXPECT_EQ(ReadBytes(file), text);
  TextReader reader(file);
  std::vector<std::string> read;
  while (!AtEndOfText(reader)) read.push_back(ReadTextLine(reader));
  EXPECT_EQ(read, lines);
}

TEST(TextWriter, ReplacesTheWholeFile) {
  TempFolder folder;
  const std::string file = folder.Write("old.txt", std::string(10000, 'o'));
  ASSERT_TRUE(WriteWholeFile(file, "new"));
  EXPECT_EQ(ReadBytes(file), "new");
  ASSERT_TRUE(WriteWholeFile(file, ""));
  EXPECT_EQ(ReadBytes(file), "");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"old.txt"}) << "a stray file was left";
}

TEST(TextWriter, KeepsThePermissionsOfTheOldFile) {
  TempFolder folder;
  const std::string file = folder.Write("kept.txt", "old");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  ASSERT_TRUE(WriteWholeFile(file, "new"));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

// A failed save says why, and leaves the folder as it was.
struct RefusedCase {
  const char* name;
  void (*make)(const TempFolder& folder);  // puts "f.txt" (or what it names) in place
  std::string reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

const RefusedCase kRefused[] = {
    {"MissingFolder", [](const TempFolder&) {}, "no such file or directory"},
    {"PathIsAFolder", [](const TempFolder& f) { fs::create_directory(f.File("f.txt")); }, "is a directory"},
    // a named pipe would block a reader and must not be replaced by a plain file either
    {"PathIsAPipe", [](const TempFolder& f) { ::mkfifo(f.File("f.txt").c_str(), 0644); }, "not a regular file"},
    // refused even for root, whom the system would let write it
    {"ReadOnlyFile",
     [](const TempFolder& f) { fs::permissions(f.Write("f.txt", "old"), fs::perms::owner_read | fs::perms::group_read); },
     "read-only file"},
    {"LinkToAReadOnlyFile",
     [](const TempFolder& f) {
       fs::permissions(f.Write("target.txt", "old"), fs::perms::owner_read);
       fs::create_symlink("target.txt", f.File("f.txt"));
     },
     "read-only file"},
    {"LinksInALoop",
     [](const TempFolder& f) {
       fs::create_symlink("g.txt", f.File("f.txt"));
       fs::create_symlink("f.txt", f.File("g.txt"));
     },
     "too many levels of symbolic links"},
};

class TextWriterRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(TextWriterRefuses, TellsWhyAndLeavesTheFolderAsItWas) {
  TempFolder folder;
  GetParam().make(folder);
  const std::string path = GetParam().reason == "no such file or directory" ? folder.File("absent/f.txt") : folder.File("f.txt");
  const std::set<std::string> before = folder.Names();
  const SaveOutcome outcome = WriteWholeFile(path, "new");
  EXPECT_FALSE(outcome);
  EXPECT_EQ(outcome.reason, GetParam().reason);
  EXPECT_EQ(folder.Names(), before);
  for (const std::string& name : before) {
    std::error_code ec;
    if (fs::is_regular_file(folder.File(name), ec)) {
      EXPECT_EQ(ReadBytes(folder.File(name)), "old") << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TextWriterRefuses, ::testing::ValuesIn(kRefused),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(TextWriter, LinkStaysAndItsTargetIsReplacedInItsOwnFolder) {
  TempFolder folder;
  fs::create_directories(folder.File("real/deeper"));
  const std::string target = folder.Write("real/deeper/equations.txt", "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  // a relative link to a relative link, from another folder
  fs::create_symlink("deeper/equations.txt", folder.File("real/middle.txt"));
  fs::create_symlink("real/middle.txt", folder.File("equations.txt"));
  ASSERT_TRUE(WriteWholeFile(folder.File("equations.txt"), "new"));
  EXPECT_TRUE(fs::is_symlink(folder.File("equations.txt")));
  EXPECT_TRUE(fs::is_symlink(folder.File("real/middle.txt")));
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"equations.txt", "real"}));
  EXPECT_EQ(TempFolder::NamesIn(folder.File("real/deeper")), std::set<std::string>{"equations.txt"});
}

TEST(TextWriter, LinkToAMissingFileCreatesItWhereTheLinkPoints) {
  TempFolder folder;
  fs::create_directory(folder.File("real"));
  fs::create_symlink(folder.File("real/new.txt"), folder.File("link.txt"));  // an absolute link
  ASSERT_TRUE(WriteWholeFile(folder.File("link.txt"), "new"));
  EXPECT_TRUE(fs::is_symlink(folder.File("link.txt")));
  EXPECT_EQ(ReadBytes(folder.File("real/new.txt")), "new");
}

// A file size limit fails the write part-way through, as a full disk does; it holds for root.
TEST(TextWriter, FileSizeLimitFailsTheSaveAndKeepsTheOldFile) {
  TempFolder folder;
  const std::string file = folder.Write("f.txt", "old");
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 4096;
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const SaveOutcome outcome = WriteWholeFile(file, std::string(100000, 'n'));
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(outcome.reason, "file too large");
  EXPECT_EQ(ReadBytes(file), "old");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"f.txt"});
}

// A small file system of its own, unmounted at the end of the test whatever happens.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& folder) : folder_(folder) {
    fs::create_directory(folder);
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount(folder_.c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool Mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

// A real full disk, where this user may mount a small file system.
TEST(TextWriter, FullDiskFailsTheSaveAndKeepsTheOldFile) {
  TempFolder folder;
  const std::string disk = folder.File("disk");
  const SmallDisk small(disk);
  if (!small.Mounted()) GTEST_SKIP() << "no file system can be mounted here; the faults below stand in";
  const std::string file = disk + "/f.txt";
  ASSERT_TRUE(WriteWholeFile(file, "old"));
  const SaveOutcome outcome = WriteWholeFile(file, std::string(200000, 'n'));
  EXPECT_EQ(outcome.reason, "no space left on device");
  EXPECT_EQ(ReadBytes(file), "old");
  EXPECT_EQ(TempFolder::NamesIn(disk), std::set<std::string>{"f.txt"});
  EXPECT_TRUE(WriteWholeFile(file, std::string(40000, 'f'))) << "the failed save gave its space back";
}

// Every step of the save failing in turn, with an unnamed temporary file and with a named one
// (where the file system has no unnamed files): the outcome names the system's reason, the
// old file stays whole, and no temporary file is left.
struct FaultCase {
  const char* name;
  FileCall call;
  int error;
  const char* reason;
  int passing = 0;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const FaultCase kFaults[] = {
    {"WriteFullDisk", FileCall::Write, ENOSPC, "no space left on device"},
    {"WriteQuota", FileCall::Write, EDQUOT, "disk quota exceeded"},
    {"WriteIoErrorPartWay", FileCall::Write, EIO, "input/output error", 1},
    {"FlushIoError", FileCall::Fsync, EIO, "input/output error"},
    {"CloseIoError", FileCall::Close, EIO, "input/output error"},
    {"RenameIoError", FileCall::Rename, EIO, "input/output error"},
    {"RenameReadOnlyFileSystem", FileCall::Rename, EROFS, "read-only file system"},
    {"ReadOnlyFolder", FileCall::Open, EACCES, "permission denied"},
};

class TextWriterFault : public ::testing::TestWithParam<std::tuple<FaultCase, bool>> {};

TEST_P(TextWriterFault, TellsWhyAndKeepsTheOldFile) {
  const auto& [c, unnamed] = GetParam();
  TempFolder folder;
  const std::string file = folder.Write("f.txt", "old");
  const std::string text(std::size_t{3} << 20, 'n');
  SaveOutcome outcome;
  {
    std::optional<FileFault> noUnnamed;
    if (!unnamed) noUnnamed.emplace(FileCall::OpenUnnamed, EOPNOTSUPP);
    const FileFault fault(c.call, c.error, c.passing);
    outcome = WriteWholeFile(file, text);
  }
  EXPECT_FALSE(outcome);
  EXPECT_EQ(outcome.reason, c.reason);
  EXPECT_TRUE(ReadBytes(file) == "old");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"f.txt"});
}

INSTANTIATE_TEST_SUITE_P(Table, TextWriterFault,
                         ::testing::Combine(::testing::ValuesIn(kFaults), ::testing::Bool()),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param).name) +
                                  (std::get<1>(param.param) ? "Unnamed" : "Named");
                         });

// Where no unnamed file can be had, or not linked in (no /proc, no privilege), the save
// takes a named temporary and still leaves nothing else behind.
TEST(TextWriter, SavesThroughANamedFileWhereNoUnnamedOneWorks) {
  for (const FileCall missing : {FileCall::OpenUnnamed, FileCall::Link}) {
    TempFolder folder;
    const std::string file = folder.Write("f.txt", "old");
    const int named = testing::FileCalls(FileCall::OpenNamed);
    {
      const FileFault fault(missing, missing == FileCall::Link ? ENOENT : EOPNOTSUPP);
      ASSERT_TRUE(WriteWholeFile(file, "new"));
    }
    EXPECT_EQ(testing::FileCalls(FileCall::OpenNamed), named + 1);
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"f.txt"});
  }
}

// A text made in pieces is written whole, one piece held at a time; a save that falls back to
// a named temporary asks for the pieces again from the first.
TEST(TextWriter, WritesATextMadeInPieces) {
  const auto pieces = [](std::size_t piece, std::string& out) {
    if (piece >= 300) return false;
    out.append(10000, static_cast<char>('a' + piece % 26));
    return true;
  };
  std::string whole;
  for (std::size_t k = 0; pieces(k, whole); ++k) {
  }
  for (const bool linkFails : {false, true}) {
    TempFolder folder;
    const std::string file = folder.Write("f.txt", "old");
    std::optional<FileFault> fault;
    if (linkFails) fault.emplace(FileCall::Link, ENOENT);
    ASSERT_TRUE(WriteWholeFile(file, TextPieces(pieces)));
    fault.reset();
    EXPECT_TRUE(ReadBytes(file) == whole) << "link fails: " << linkFails;
    EXPECT_EQ(folder.Names(), std::set<std::string>{"f.txt"});
  }
  TempFolder folder;
  const std::string file = folder.Write("f.txt", "old");
  {
    const FileFault fault(FileCall::Write, ENOSPC, 100);  // the disk fills at piece 101
    EXPECT_EQ(WriteWholeFile(file, TextPieces(pieces)).reason, "no space left on device");
  }
  EXPECT_EQ(ReadBytes(file), "old");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"f.txt"});
  ASSERT_TRUE(WriteWholeFile(file, TextPieces([](std::size_t, std::string&) { return false; })));
  EXPECT_EQ(ReadBytes(file), "") << "no piece at all is the empty text";
}

// A process that has ended, for temporaries whose writer is gone.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// What a save killed part-way leaves is removed by the next save, and only that: a save
// under way (another process, or a file still locked) and other files are left alone.
TEST(TextWriter, NextSaveRemovesLeftoversOfKilledSavesOnly) {
  TempFolder folder;
  const std::string ended = std::to_string(EndedProcess());
  const std::string own = std::to_string(::getpid());
  const std::string living = std::to_string(::getppid());
  const std::set<std::string> leftovers = {
      ".f.txt.veltra-save-" + ended + "-0", ".f.txt.veltra-save-" + own + "-7",
      "f.txt.tmp" + ended + "-0"};  // as older versions named them
  const std::set<std::string> kept = {
      ".f.txt.veltra-save-" + living + "-0", ".f.txt.veltra-save-" + own + "-1",
      ".g.txt.veltra-save-" + ended + "-0", ".f.txt.veltra-save-" + ended + "-0.bak",
      ".f.txt.veltra-save-" + ended, "f.txt.veltra-save-" + ended + "-0", "f.txt.bak",
      "f.txt.tmp", "f.txt"};
  for (const std::string& name : leftovers) folder.Write(name, "part");
  for (const std::string& name : kept) folder.Write(name, "part");
  // the one still held by a save under way in this very process
  const int held = ::open(folder.File(".f.txt.veltra-save-" + own + "-1").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ASSERT_TRUE(WriteWholeFile(folder.File("f.txt"), "new"));
  EXPECT_EQ(folder.Names(), kept);

  for (const std::string& name : leftovers) folder.Write(name, "part");
  RemoveStaleSaveFiles(folder.File("f.txt"));
  EXPECT_EQ(folder.Names(), kept) << "at start-up, without a save";
  ::close(held);
}

}  // namespace
}  // namespace veltra
