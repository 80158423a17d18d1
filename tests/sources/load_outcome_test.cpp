// What every reader reports: a table of small files, each with the outcome it must give, the
// line the status bar shows for it, and whether the model before it stays.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "sources/load_outcome.h"
#include "sources/model_files.h"
#include "sources/reader_tuning.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

// Lays the number out lowest byte first, whatever the machine's own order: 258 becomes 02 01 00
// 00.
std::string Le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int k = 0; k < 4; ++k) s[static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xff);
  return s;
}

// Builds an 80-byte header, the stated count and records of 50 bytes: twelve floats and two more
// bytes. The stated count is independent of the records written, so the two can disagree, and
// cutRecordBytes adds the beginning of one more record. BinaryStl(3, 2, 20) is 84 + 100 + 20 = 204
// bytes. The header begins with "solid" on purpose: a reader cannot tell the binary form from the
// text form by that word alone.
std::string BinaryStl(std::uint32_t stated, int records, std::size_t cutRecordBytes = 0) {
  std::string s = "solid header of a binary file";
  s.resize(80, ' ');
  s += Le32(stated);
  for (int i = 0; i < records; ++i) {
    for (int k = 0; k < 12; ++k) s += Le32(std::bit_cast<std::uint32_t>(static_cast<float>(i + k)));
    s += std::string(2, '\0');
  }
  return s + std::string(cutRecordBytes, '\x01');
}

// One facet of seven lines, with corners at distance n on the three axes, so different n give
// different facets.
std::string TextFacet(int n) {
  const std::string v = std::to_string(n);
  return "facet normal 0 0 1\nouter loop\nvertex " + v + " 0 0\nvertex 0 " + v + " 0\nvertex 0 0 " + v +
         "\nendloop\nendfacet\n";
}

enum class Model { Kept, Replaced };

struct OutcomeCase {
  const char* name;  // the file's name; its extension picks the reader
  std::string bytes;
  LoadResult result;
  std::string message;
  Model model;
};

// GoogleTest finds this by the argument's type, hence its place in the same namespace, and prints
// the file name for a failing case instead of the raw contents of the struct.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

std::vector<OutcomeCase> OutcomeCases() {
  const std::string cube = test::ReadBytes(test::DataFile("sources_cube12.stla"));
  // Without facet 1's outer loop and end loop lines: 83 lines after the first for 12 facets.
  std::string cubeMinusTwoLines = cube;
  // Only the first match of each line is removed, so the other facets stay whole. The blanks must
  // match the data file: if a line is not found, erase gets npos and throws.
  for (const std::string line : {"    outer loop\n", "    endloop\n"})
    cubeMinusTwoLines.erase(cubeMinusTwoLines.find(line), line.size());
  // In rows where the count is too high, the count read is the smaller of the stated one and what
  // the file holds plus 1024: part.stlb gives 31 + 1024 = 1,055, huge.tov 1 + 1024 = 1,025 points,
  // and cut.stlb just its stated 3. For short.stla, 83 lines at seven per facet hold 11 whole
  // facets while "endfacet" occurs 12 times. In named.stla the word in the first line is counted
  // too. Records beyond the stated count, as in longer.stlb, do not make the result partial.
  return {
      {"cube.stla", cube, LoadResult::ReadWhole, "", Model::Replaced},
      {"triangle.tov", test::ReadBytes(test::DataFile("sources_triangle.tov")), LoadResult::ReadWhole, "",
       Model::Replaced},
      {"two.stlb", BinaryStl(2, 2), LoadResult::ReadWhole, "", Model::Replaced},
      {"longer.stlb", BinaryStl(2, 3), LoadResult::ReadWhole, "", Model::Replaced},
      {"part.stlb", BinaryStl(1702240288u, 31), LoadResult::ReadPartly,
       "part.stlb: the header says 1,702,240,288 facets, the file holds 31; read 1,055", Model::Replaced},
      {"cut.stlb", BinaryStl(3, 2, 20), LoadResult::ReadPartly,
       "cut.stlb: the header says 3 facets, the file holds 2; read 3", Model::Replaced},
      {"stub.stlb", "0123456789", LoadResult::ReadPartly,
       "stub.stlb: the file ends inside its header (after 10 bytes of 84); read 0 facets", Model::Replaced},
      {"empty.stlb", "", LoadResult::ReadPartly,
       "empty.stlb: the file ends inside its header (after 0 bytes of 84); read 0 facets", Model::Replaced},
      {"short.stla", cubeMinusTwoLines, LoadResult::ReadPartly,
       "short.stla: \"endfacet\" counts 12 facets, the lines hold 11; read 12", Model::Replaced},
      {"named.stla", "solid endfacet\n" + TextFacet(1), LoadResult::ReadPartly,
       "named.stla: \"endfacet\" counts 2 facets, the lines hold 1; read 2", Model::Replaced},
      {"short.tov", "zq3DModel\r\n3 2\r\n1 0 0 0\r\n2 1 0 0\r\n3 0 1 0\r\n1 1 2 3", LoadResult::ReadPartly,
       "short.tov: line 2 says 3 points and 2 triangles, the file holds 4 lines for them; read 3 points "
       "and 2 triangles",
       Model::Replaced},
      {"huge.tov", "zq3DModel\r\n1000000000 1\r\n1 1 2 3", LoadResult::ReadPartly,
       "huge.tov: line 2 says 1,000,000,000 points and 1 triangle, the file holds 1 line for them; read "
       "1,025 points and 0 triangles",
       Model::Replaced},
      {"binary.stl", BinaryStl(2, 2), LoadResult::ReadWhole, "", Model::Replaced},
      {"text.stl", "solid t\r" + TextFacet(1) + "\r\n\r\n" + TextFacet(2), LoadResult::ReadWhole, "", Model::Replaced},
      {"cut.stl", "solid\nfacet\nvertex 1 2", LoadResult::ReadPartly,
       "cut.stl: the file ends inside facet 1; read 1 facet, the last one in part", Model::Replaced},
      {"picture.stl", "\x89PNG\r\n\x1a\n", LoadResult::NotThisKind,
       "picture.stl: not an STL file (its size is not that of a binary STL file, and its text does not "
       "begin with \"solid\")",
       Model::Kept},
      {"facet.stla", "facet normal 0 0 1\n", LoadResult::NotThisKind,
       "facet.stla: not an STL text file (the first line does not begin with \"solid\")", Model::Kept},
      {"capitals.tov", "ZQ3DMODEL\r\n3 1\r\n", LoadResult::NotThisKind,
       "capitals.tov: not a TOV file (line 1 does not begin with \"zq3DModel\")", Model::Kept},
      {"notes.txt", "zq3DModel\r\n0 0\r\n", LoadResult::NoReader,
       "notes.txt: not a model file (.tov, .stl, .stla, .stlb, .obj, .ply, .off, .3mf, .gltf, .glb)", Model::Kept},
      {"no-extension", cube, LoadResult::NoReader, "no-extension: not a model file (.tov, .stl, .stla, .stlb, .obj, .ply, .off, .3mf, .gltf, .glb)",
       Model::Kept},
  };
}

class LoadOutcomeTable : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(LoadOutcomeTable, NamesWhatHappened) {
  const OutcomeCase& c = GetParam();
  test::TempFolder folder;
  const std::string path = folder.Write(c.name, c.bytes);
  ModelStore store = test::SampleStore();
  const LoadOutcome outcome = LoadModelFile(store, path);
  EXPECT_EQ(outcome.result, c.result);
  EXPECT_EQ(DescribeLoadOutcome(path, outcome), c.message);
  // Checks both directions: a kept model must equal the sample, and a replaced one must differ
  // from it, even where the new model is empty.
  EXPECT_EQ(test::SameModel(store, test::SampleStore()), c.model == Model::Kept);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadOutcomeTable, ::testing::ValuesIn(OutcomeCases()),
                         [](const ::testing::TestParamInfo<OutcomeCase>& p) {
                           std::string n = p.param.name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "cube.stla" becomes "cube_stla". Two files whose names
                           // differ only in punctuation would collide. The cast matters because
                           // isalnum is undefined for negative values, which a plain char can
                           // have.
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// Names that open nothing: the system's reason in lower case, and what each reader leaves.
TEST(LoadOutcome, FilesThatCannotBeOpenedSayWhy) {
  test::TempFolder folder;
  std::filesystem::create_directory(folder.File("folder.tov"));
  // Opening a pipe for reading normally waits until someone writes to it, so a reader that did not
  // refuse it could hang the test.
  ASSERT_EQ(mkfifo(folder.File("pipe.stla").c_str(), 0600), 0);
  // This device never comes to an end, and the link gives it an extension that picks the binary
  // reader. It has to be refused for not being a regular file, since reading to its end is
  // impossible.
  std::filesystem::create_symlink("/dev/zero", folder.File("zero.stlb"));
  struct Case {
    std::string path;
    std::string message;
    bool emptyModel;  // a binary file that cannot be opened reads as one of no facets
  };
  // The last two rows differ in the path before the name: one looks for a missing file in a real
  // folder, the other treats the plain file as a folder, and the system gives a different reason
  // for each.
  const std::vector<Case> cases = {
      {folder.File("missing.stla"), "Cannot open missing.stla: no such file or directory", false},
      {folder.File("missing.stlb"), "Cannot open missing.stlb: no such file or directory", true},
      {folder.File("folder.tov"), "Cannot open folder.tov: is a directory", false},
      {folder.File("pipe.stla"), "Cannot open pipe.stla: not a regular file", false},
      {folder.File("zero.stlb"), "Cannot open zero.stlb: not a regular file", true},
      {folder.File("folder.tov") + "/inside.tov", "Cannot open inside.tov: no such file or directory", false},
      {folder.Write("plain", "x") + "/below.stla", "Cannot open below.stla: not a directory", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ModelStore store = test::SampleStore();
    const LoadOutcome outcome = LoadModelFile(store, c.path);
    EXPECT_EQ(outcome.result, LoadResult::NotOpened);
    EXPECT_EQ(DescribeLoadOutcome(c.path, outcome), c.message);
    if (c.emptyModel) {
      EXPECT_EQ(store.PointCount(), 0);
      EXPECT_EQ(store.TriangleCount(), 0);
    } else {
      EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
    }
  }
}

// A file the program may not read. Root reads every file, so the load runs in a child that
// has become an ordinary user first; it reports through its exit status.
TEST(LoadOutcome, AFileThatMayNotBeReadSaysPermissionDenied) {
  test::TempFolder folder;
  const std::string path = folder.Write("secret.stla", test::ReadBytes(test::DataFile("sources_cube12.stla")));
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  // The child may run as another user and must be able to pass through the folder; otherwise the
  // refusal could come from the folder and not from the file's own mode.
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // A failed EXPECT in the child would not reach the parent's test result, so the child only
  // computes a yes or no. It leaves through _exit, which runs no destructors: the folder is still
  // the parent's to remove. Status 3 means the change of user failed, 0 that message and model
  // were right, 1 that one of them was wrong.
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    ModelStore store = test::SampleStore();
    const LoadOutcome outcome = LoadModelFile(store, path);
    const bool said = DescribeLoadOutcome(path, outcome) == "Cannot open secret.stla: permission denied";
    _exit(said && test::SameModel(store, test::SampleStore()) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot become an ordinary user here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the message or the kept model was wrong";
}

TEST(LoadOutcome, CycleModelPassesOnTheFilesOutcome) {
  test::TempFolder folder;
  ModelStore store = test::SampleStore();
  ViewState view = StartViewState();
  EquationList equations;
  // From type 3 the next step loads CurrentFileName. The file is refused, yet ModelType moves on
  // to 4, so the following call goes on to the cube with its 8 points and does not try the same
  // file again.
  view.ModelType = 3;
  view.CurrentFileName = folder.Write("refused.tov", "not a model\r\n");
  const LoadOutcome outcome = CycleModel(store, view, equations);
  EXPECT_EQ(outcome.result, LoadResult::NotThisKind);
  EXPECT_EQ(view.ModelType, 4);
  EXPECT_EQ(CycleModel(store, view, equations).result, LoadResult::ReadWhole);  // to the cube
  EXPECT_EQ(store.PointCount(), 8);
}

// Each reader asks before it builds: with less memory than its model needs it refuses, says how
// much it needs, and leaves the model before; with enough it reads.
TEST(LoadOutcome, EveryReaderRefusesAModelBeyondTheMemoryLeft) {
  using Reader = LoadOutcome (*)(ModelStore&, const std::string&, const ReadChunking&);
  // Readers are called directly because the memory limit is passed in through ReadChunking. The
  // amount available is shown in whole MiB rounded down, so a few thousand bytes appear as 0 MiB.
  struct Case {
    const char* name;
    std::string bytes;
    Reader reader;
    std::string message;  // with room for the file's bytes and little more
  };
  const std::vector<Case> cases = {
      {"m.stlb", BinaryStl(100, 100), ReadStlBinaryFile, "m.stlb: 100 facets need 1 MiB of memory, 0 MiB are available"},
      {"m.stl", BinaryStl(100, 100), ReadStlFile, "m.stl: 100 facets need 1 MiB of memory, 0 MiB are available"},
      {"t.stl", "solid\n" + TextFacet(1) + TextFacet(2), ReadStlFile, "t.stl: 2 facets need 1 MiB of memory, 0 MiB are available"},
      {"m.stla", test::ReadBytes(test::DataFile("sources_cube12.stla")), ReadStlTextFile,
       "m.stla: 12 facets need 1 MiB of memory, 0 MiB are available"},
      {"m.tov", test::ReadBytes(test::DataFile("sources_triangle.tov")), ReadTovFile,
       "m.tov: 3 points and 1 triangle need 1 MiB of memory, 0 MiB are available"},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write(c.name, c.bytes);
    ReadChunking tight;
    // For m.stlb this is 84 + 100 * 50 + 64 = 5148 bytes: room for the file itself, but not for
    // the model built from it.
    tight.availableMemory = c.bytes.size() + 64;  // and what the sample model's arrays give back
    ModelStore store = test::SampleStore();
    const LoadOutcome refused = c.reader(store, path, tight);
    EXPECT_EQ(refused.result, LoadResult::TooLarge);
    EXPECT_EQ(DescribeLoadOutcome(path, refused), c.message);
    EXPECT_GT(refused.bytesNeeded, refused.bytesAvailable);
    EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
    // The same store is used again, still holding the sample model, so the difference found after
    // this read comes from the second call. The limit of 1 TiB is only a figure to compare with.
    ReadChunking ample;
    ample.availableMemory = std::uint64_t{1} << 40;
    EXPECT_EQ(c.reader(store, path, ample).result, LoadResult::ReadWhole);
    EXPECT_FALSE(test::SameModel(store, test::SampleStore()));
  }
}

// A ".stl" that is no STL file says so from its first bytes, however large it is and however
// little memory is left, while a text whose first word lies beyond them is still weighed.
TEST(LoadOutcome, AStlOfAnotherKindIsRefusedBeforeItIsWeighed) {
  struct Case {
    const char* name;
    std::string bytes;
    LoadResult result;
  };
  const std::string facets = TextFacet(1) + TextFacet(2);
  // With 64 bytes available, a file that gets as far as the memory check ends as TooLarge, so
  // NotThisKind proves the refusal came earlier. "hello" after 100 line ends is still seen in
  // time. After the mark, "solids" does begin with "solid", so that file goes on to be weighed.
  // Behind 8000 blanks no word has been seen yet, and the file cannot be refused for its kind.
  const std::vector<Case> cases = {
      {"zip", "PK\x03\x04" + std::string(1 << 20, 'x'), LoadResult::NotThisKind},
      {"blanks_then_words", std::string(100, '\n') + "hello " + std::string(1 << 20, 'y'),
       LoadResult::NotThisKind},
      {"marked", "\xEF\xBB\xBFsolids are fine\n" + facets + std::string(1 << 20, ' '),
       LoadResult::TooLarge},
      {"solid_after_many_blanks", std::string(8000, ' ') + "solid\n" + facets, LoadResult::TooLarge},
      {"only_blanks", std::string(8000, ' '), LoadResult::TooLarge},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write(std::string(c.name) + ".stl", c.bytes);
    ReadChunking tight;
    tight.availableMemory = 64;
    ModelStore store = test::SampleStore();
    EXPECT_EQ(ReadStlFile(store, path, tight).result, c.result);
    EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
  }
}

TEST(LoadOutcome, MessagesForModelsTooLargeForMemory) {
  struct Case {
    ModelFileKind kind;
    ModelCounts stated;
    std::uint64_t needed, available;
    std::string message;
  };
  constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
  // The need is rounded up and the memory available down: one byte over 100 MiB shows as 101, one
  // byte under as 99, so the message does not show two equal numbers for a model that does not
  // fit. Binary STL files are described by facets alone, TOV files by points and triangles, and
  // with both counts at 0 the text speaks of reading the file.
  const std::vector<Case> cases = {
      {ModelFileKind::StlBinary, {300000000, 100000000}, 25177 * kMiB, 1843 * kMiB + 5,
       "m.stl: 100,000,000 facets need 25,177 MiB of memory, 1,843 MiB are available"},
      {ModelFileKind::StlBinary, {3, 1}, 1, 0, "m.stl: 1 facet needs 1 MiB of memory, 0 MiB are available"},
      {ModelFileKind::Tov, {10000, 2000000}, 100 * kMiB + 1, 100 * kMiB - 1,
       "m.stl: 10,000 points and 2,000,000 triangles need 101 MiB of memory, 99 MiB are available"},
      {ModelFileKind::StlText, {0, 0}, 3000 * kMiB, 1000 * kMiB,
       "m.stl: reading the file needs 3,000 MiB of memory, 1,000 MiB are available"},
  };
  // No file is read here; the outcome is filled in by hand. The name shown is the last part of the
  // path, and the wording follows kind, not the extension.
  for (const Case& c : cases) {
    LoadOutcome outcome;
    outcome.result = LoadResult::TooLarge;
    outcome.kind = c.kind;
    outcome.stated = c.stated;
    outcome.bytesNeeded = c.needed;
    outcome.bytesAvailable = c.available;
    EXPECT_EQ(DescribeLoadOutcome("/models/m.stl", outcome), c.message);
  }
}

TEST(LoadOutcome, NumbersAreGroupedByThousands) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  // 1055 checks that a group keeps its leading zero, "1,055" and not "1,55". The smallest 64-bit
  // number has no positive counterpart in the same type, so code that simply negated the value
  // first would overflow on it.
  const std::vector<Case> cases = {
      {0, "0"},           {7, "7"},
      {999, "999"},       {1000, "1,000"},
      {1055, "1,055"},    {-1234567, "-1,234,567"},
      {100000, "100,000"}, {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) EXPECT_EQ(GroupedNumber(c.value), c.text);
}

}  // namespace
}  // namespace veltra
