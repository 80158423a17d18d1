// A 3MF package is weighed by what its zip directory says its parts unpack to, before the
// library unpacks any of them: a 600 KB package whose model part held a 600 MB comment took the
// library 1.8 GB. Packages are written here entry by entry, their declared sizes as each row
// needs them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/import_budget.h"
#include "formats/mesh_files.h"
#include "formats/checks/zip_directory.h"
#include "sources/model_files.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

std::string Le(std::uint64_t v, int bytes) {
  std::string out;
  for (int k = 0; k < bytes; ++k) out += static_cast<char>((v >> (8 * k)) & 0xffu);
  return out;
}

struct Entry {
  std::string name;
  std::string data;             // stored as it is
  std::uint64_t declared = 0;   // the unpacked size the directory states; 0: the data's size
  bool zip64 = false;           // the size in a zip64 field, the plain one full
};

struct Package {
  std::vector<Entry> entries;
  std::int64_t statedEntries = -1;  // the count the end record states; -1: the true one
  std::int64_t directoryAt = -1;    // the directory's offset it states; -1: the true one
};

std::string Zip(const Package& p) {
  std::string file, directory;
  for (const Entry& e : p.entries) {
    const std::uint64_t unpacked = e.declared != 0 ? e.declared : e.data.size();
    const std::uint64_t at = file.size();
    file += Le(0x04034b50, 4) + Le(20, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) + Le(0, 4) + Le(e.data.size(), 4) +
            Le(e.data.size(), 4) + Le(e.name.size(), 2) + Le(0, 2) + e.name + e.data;
    const std::string extra = e.zip64 ? Le(1, 2) + Le(8, 2) + Le(unpacked, 8) : std::string();
    directory += Le(0x02014b50, 4) + Le(20, 2) + Le(20, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) + Le(0, 4) +
                 Le(e.data.size(), 4) + Le(e.zip64 ? 0xffffffffu : unpacked, 4) + Le(e.name.size(), 2) +
                 Le(extra.size(), 2) + Le(0, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) + Le(at, 4) + e.name + extra;
  }
  const std::uint64_t entries = p.statedEntries >= 0 ? static_cast<std::uint64_t>(p.statedEntries) : p.entries.size();
  const std::uint64_t directoryAt = p.directoryAt >= 0 ? static_cast<std::uint64_t>(p.directoryAt) : file.size();
  return file + directory + Le(0x06054b50, 4) + Le(0, 2) + Le(0, 2) + Le(entries, 2) + Le(entries, 2) +
         Le(directory.size(), 4) + Le(directoryAt, 4) + Le(0, 2);
}

const std::string kModelPart = "<model/>";

struct PackageCase {
  const char* name;
  std::string content;
  const char* message;  // the whole status text
};

std::vector<PackageCase> RefusedPackages() {
  const std::string real = test::ReadBytes(test::DataFile("app_l_part.3mf"));
  return {
      {"cut.3mf", real.substr(0, real.size() / 2),
       "cut.3mf: not read as 3MF: its zip package has no directory at its end: the file is cut short"},
      {"far_directory.3mf", Zip({{{"3D/3dmodel.model", kModelPart}}, -1, 5000}),
       "far_directory.3mf: not read as 3MF: its zip directory lies outside the file, which may be cut short"},
      {"more_entries_stated.3mf", Zip({{{"a", "1"}, {"3D/3dmodel.model", kModelPart}}, 9, -1}),
       "more_entries_stated.3mf: not read as 3MF: its zip directory is damaged at entry 3 of 9"},
      // A part of 600 MB in a file of a few hundred bytes.
      {"bomb.3mf", Zip({{{"[Content_Types].xml", "<Types/>"}, {"3D/3dmodel.model", kModelPart, 600000000}}}),
       "bomb.3mf: not read as 3MF: its parts claim to unpack to 572 MiB from 260 bytes, 2,307,692 times their "
       "packed size; a model's text does not pack that tightly"},
      {"bomb64.3mf", Zip({{{"3D/3dmodel.model", kModelPart, 5000000000, true}}}),
       "bomb64.3mf: not read as 3MF: its parts claim to unpack to 4,768 MiB from 150 bytes, 33,333,333 times their "
       "packed size; a model's text does not pack that tightly"},
  };
}

TEST(PackageSize, APackageTheLibraryCannotReadWhollyIsRefusedFirst) {
  for (const PackageCase& c : RefusedPackages()) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const std::string path = folder.Write(c.name, c.content);
    ModelStore store = test::SampleStore();
    const LoadOutcome outcome = LoadModelFile(store, path);
    EXPECT_EQ(outcome.result, LoadResult::NotThisKind);
    EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
    EXPECT_EQ(DescribeLoadOutcome(path, outcome), c.message);
  }
}

// The sizes the directory declares, its zip64 fields and all, are what the budget weighs.
TEST(PackageSize, TheUnpackedPartsAreWeighedAgainstTheMemoryThereIs) {
  test::TempFolder folder;
  const std::string part(200000, ' ');
  const struct {
    const char* what;
    Package package;
    std::uint64_t unpacked;
  } cases[] = {
      {"plain sizes", {{{"[Content_Types].xml", "<Types/>"}, {"3D/3dmodel.model", part, 40000000}}}, 40000008},
      {"a zip64 size", {{{"3D/3dmodel.model", part, 45000000, true}}}, 45000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.Write("weighed.3mf", Zip(c.package));
    const ZipDirectory zip = ReadZipDirectory(path);
    ASSERT_FALSE(zip.problem) << *zip.problem;
    EXPECT_EQ(zip.unpackedBytes, c.unpacked);
    ModelStore store;
    MeshReading reading;
    reading.fileBytes = test::ReadBytes(path).size();
    reading.availableMemory = std::uint64_t{300} << 20;  // 300 MiB: the packed size alone would pass
    const MeshOutcome outcome = ReadMeshFile(store, path, MeshFormat::ThreeMf, reading);
    EXPECT_EQ(outcome.result, MeshResult::TooLarge);
    EXPECT_GE(outcome.bytesNeeded, 8 * c.unpacked);
    EXPECT_TRUE(store.Points.empty());
  }
  // The package the fixture is: its sizes sum to what it unpacks to, and it is read.
  const ZipDirectory real = ReadZipDirectory(test::DataFile("app_l_part.3mf"));
  EXPECT_FALSE(real.problem);
  EXPECT_EQ(real.entries, 3u);
  ModelStore store;
  EXPECT_EQ(LoadModelFile(store, test::DataFile("app_l_part.3mf")).result, LoadResult::ReadWhole);
}

}  // namespace
}  // namespace veltra
