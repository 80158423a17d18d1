// ".stl": binary by its exact size, otherwise text read word by word. On every file in the
// seven-line form the text reading gives bit for bit what the ".stla" reader gives; on the
// others (other line ends, blank lines, tabs, several solids, a missing end) it reads what
// STL readers at large read. Every file is also read the plain way (stl_word_reference.h) and
// in small pieces, which must agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "sources/model_files.h"
#include "sources/reader_tuning.h"
#include "sources_test_support.h"
#include "stl_word_reference.h"
#include "support/forced_workers.h"
#include "text/ascii_case.h"

namespace veltra {
namespace {

using test::PointAt;
using test::SameModel;
using test::Xyz;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string Fixture(const std::string& name) { return test::ReadBytes(test::DataFile(name)); }

bool IsBinaryBySize(const std::string& bytes) {
  if (bytes.size() < 84) return false;
  std::uint32_t count = 0;
  for (int k = 3; k >= 0; --k) count = count << 8 | static_cast<unsigned char>(bytes[80 + static_cast<std::size_t>(k)]);
  return bytes.size() == 84 + std::uint64_t{50} * count;
}

// Reads the bytes as ".stl" over the sample model; for a text file checks on the way that the
// plain word reading and readings in tiny pieces agree with it (the pieces also on the outcome).
ModelStore ReadStl(const std::string& bytes, LoadResult* result = nullptr) {
  test::TempFolder folder;
  const std::string path = folder.Write("model.stl", bytes);
  ModelStore store = test::SampleStore();
  const LoadOutcome outcome = ReadStlFile(store, path);
  if (result != nullptr) *result = outcome.result;
  // A file read as binary records although its size is not theirs says so.
  const bool readAsBinary = outcome.reason.find("binary STL") != std::string::npos;
  if (!IsBinaryBySize(bytes) && !readAsBinary) {
    ModelStore plain = test::SampleStore();
    test::ReadStlWordsPlainly(plain, bytes);
    EXPECT_TRUE(SameModel(store, plain)) << "plain word reading differs";
  }
  for (std::size_t piece : {1u, 7u, 64u}) {
    ModelStore pieces = test::SampleStore();
    EXPECT_EQ(ReadStlFile(pieces, path, ReadChunking{piece, 1, 2, {}}).result, outcome.result)
        << "reading in pieces of " << piece;
    EXPECT_TRUE(SameModel(store, pieces)) << "reading in pieces of " << piece << " differs";
  }
  return store;
}

ModelStore ReadWith(LoadOutcome (*reader)(ModelStore&, const std::string&), const std::string& name,
                    const std::string& bytes) {
  test::TempFolder folder;
  ModelStore store = test::SampleStore();
  reader(store, folder.Write(name, bytes));
  return store;
}
ModelStore ReadStla(const std::string& bytes) { return ReadWith(ReadStlTextFile, "model.stla", bytes); }
ModelStore ReadStlb(const std::string& bytes) { return ReadWith(ReadStlBinaryFile, "model.stlb", bytes); }

// The seven-line form: a first line that begins with "solid" (after blanks), then groups of
// seven lines (facet, outer loop, three vertex lines with three values each, end loop, end
// facet), then at most an end-solid line; blanks alone separate fields, "endfacet" occurs
// once per group and nowhere else, and no keyword stands where a value or a name should.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      lines.push_back(line);
      line.clear();
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += bytes[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  for (const test::PlainWord& w : test::PlainWords(line)) fields.push_back(w.text);
  return fields;
}

bool LineIs(const std::string& line, std::size_t valueFields, const std::string& keyword) {
  const std::vector<std::string> f = Fields(line);
  if (f.empty() || f[0].rfind(keyword, 0) != 0) return false;
  if (keyword == "vertex" && f.size() < 4) return false;
  for (std::size_t i = 1; i < f.size(); ++i)
    if (test::IsKeyword(f[i])) return false;
  return valueFields == 0 || f.size() >= valueFields;
}

bool IsSevenLineForm(const std::string& bytes) {
  if (bytes.find_first_of(std::string("\t\v\f\x1a", 4)) != std::string::npos || IsBinaryBySize(bytes))
    return false;
  const std::vector<std::string> lines = Lines(bytes);
  if (lines.empty() || Fields(lines[0]).empty() || Fields(lines[0])[0].rfind("solid", 0) != 0) return false;
  std::size_t i = 1, groups = 0;
  static const char* const kGroup[] = {"facet", "outer", "vertex", "vertex", "vertex", "endloop", "endfacet"};
  while (i + 7 <= lines.size() && LineIs(lines[i], 0, "facet")) {
    for (std::size_t k = 0; k < 7; ++k)
      if (!LineIs(lines[i + k], k >= 2 && k <= 4 ? 4 : 0, kGroup[k])) return false;
    i += 7;
    ++groups;
  }
  if (i < lines.size() && LineIs(lines[i], 0, "endsolid")) ++i;
  for (; i < lines.size(); ++i)
    if (!Fields(lines[i]).empty()) return false;
  std::size_t endfacets = 0;
  const std::string lower = ToLowerAscii(bytes);
  for (std::size_t at = lower.find("endfacet"); at != std::string::npos; at = lower.find("endfacet", at + 8))
    ++endfacets;
  return groups > 0 && endfacets == groups;
}

struct FixtureCase {
  const char* file;
  bool sevenLineForm;
};

TEST(StlReader, EveryTextFixtureInTheSevenLineFormReadsAsTheStlaReaderReadsIt) {
  const std::vector<FixtureCase> fixtures = {
      {"sources_cube12.stla", true},
      {"sources_tetra.stla", true},
      {"sources_tetra_cr.stl", true},
      {"sources_tetra_upper.stl", true},
      {"sources_openscad_part.stl", true},
      {"sources_openscad_letter.stl", true},
      {"sources_admesh_part.stl", true},
      {"sources_tetra_blank_lines.stl", false},
      {"sources_tetra_two_solids.stl", false},
      {"sources_tetra_tabs.stl", false},
      {"sources_tetra_no_endsolid.stl", true},
      {"sources_tetra_binary_solid_header.stl", false},
      {"sources_openscad_part_binary.stl", false},
      {"sources_admesh_part_binary.stl", false},
      {"app_l_part.stla", true},
      {"sources_nonnumber_vertex.stl", true},
      {"sources_byte26.stl", false},
      {"sources_padded_binary_solid.stl", false},  // binary records after a "solid" header
      {"sources_damaged_binary.stl", false},
  };
  // Every fixture of the folder is in the table, so a new one is looked at too.
  std::size_t listed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VELTRA_TEST_DATA)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".stl" || ext == ".stla") ++listed;
  }
  EXPECT_EQ(listed, fixtures.size());
  for (const FixtureCase& c : fixtures) {
    SCOPED_TRACE(c.file);
    const std::string bytes = Fixture(c.file);
    ASSERT_EQ(IsSevenLineForm(bytes), c.sevenLineForm);
    const ModelStore stl = ReadStl(bytes);
    EXPECT_GT(stl.TriangleCount(), 0);
    if (c.sevenLineForm) {
      EXPECT_TRUE(SameModel(stl, ReadStla(bytes)));
    }
  }
}

// Seven-line files in the shapes the ".stla" reader's own tests use: every line end, case,
// indentation, field spacing and number notation it accepts.
TEST(StlReader, SevenLineVariantsReadAsTheStlaReaderReadsThem) {
  const std::string cube = Fixture("sources_cube12.stla");
  const std::string tetra = Fixture("sources_tetra.stla");
  const std::vector<std::pair<const char*, std::string>> variants = {
      {"CR LF", Replace(cube, "\n", "\r\n")},
      {"CR alone", Replace(cube, "\n", "\r")},
      {"no end on the last line", cube.substr(0, cube.size() - 1)},
      {"no end-solid line", cube.substr(0, cube.find("endsolid"))},
      {"capitals", ToUpperAscii(cube)},
      {"mixed case", Replace(Replace(tetra, "vertex", "VeRtEx"), "facet normal", "Facet Normal")},
      {"first line indented", "   SOLID NAME IN CAPITALS" + tetra.substr(tetra.find('\n'))},
      {"solidworks name", "solidworks export" + tetra.substr(tetra.find('\n'))},
      {"name with keywords", "solid facet vertex 9 9 9 endloop" + tetra.substr(tetra.find('\n'))},
      {"no indentation", Replace(cube, "  ", "")},
      {"wide fields", Replace(cube, " ", "    ")},
      {"trailing blanks", Replace(cube, "\n", "   \n")},
      {"other numbers", Replace(Replace(Replace(tetra, "1.000000e+01", "1.5D+01"), "7.500000e+00", "&H10"),
                                "-2.250000e+00", "-.5x")},
      {"huge and tiny", Replace(Replace(tetra, "1.000000e+01", "1e39"), "7.500000e+00", "-1e-50")},
      {"more fields than three", Replace(tetra, "0.000000e+00\n", "0.000000e+00 4 5 6\n")},
  };
  for (const auto& [name, bytes] : variants) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(IsSevenLineForm(bytes)) << "not a seven-line file";
    EXPECT_TRUE(SameModel(ReadStl(bytes), ReadStla(bytes)));
  }
}

// The shapes the seven-line reading gets wrong, and every other reader right: each fixture
// holds the tetrahedron of sources_tetra.stla, facet for facet.
TEST(StlReader, ReadsTheFilesOtherReadersRead) {
  const ModelStore tetra = ReadStla(Fixture("sources_tetra.stla"));
  ASSERT_EQ(tetra.TriangleCount(), 4);
  for (const char* file : {"sources_tetra_cr.stl", "sources_tetra_blank_lines.stl", "sources_tetra_two_solids.stl",
                           "sources_tetra_tabs.stl", "sources_tetra_upper.stl", "sources_tetra_no_endsolid.stl",
                           "sources_tetra_binary_solid_header.stl"}) {
    SCOPED_TRACE(file);
    LoadResult result;
    EXPECT_TRUE(SameModel(ReadStl(Fixture(file), &result), tetra));
    EXPECT_EQ(result, LoadResult::ReadWhole);
  }
  // The same files as ".stla" read shifted or not at all: the reason the extension exists.
  EXPECT_FALSE(SameModel(ReadStla(Fixture("sources_tetra_blank_lines.stl")), tetra));
  EXPECT_FALSE(SameModel(ReadStla(Fixture("sources_tetra_two_solids.stl")), tetra));
  EXPECT_FALSE(SameModel(ReadStla(Fixture("sources_tetra_tabs.stl")), tetra));
}

TEST(StlReader, BinaryExactlyWhenTheSizeMatchesTheCount) {
  const std::string withSolid = Fixture("sources_tetra_binary_solid_header.stl");
  for (const char* file : {"sources_tetra_binary_solid_header.stl", "sources_openscad_part_binary.stl",
                           "sources_admesh_part_binary.stl"}) {
    SCOPED_TRACE(file);
    const std::string bytes = Fixture(file);
    ASSERT_TRUE(IsBinaryBySize(bytes));
    EXPECT_TRUE(SameModel(ReadStl(bytes), ReadStlb(bytes)));
  }
  // admesh wrote the same facets in text with nine digits, which a 4-byte real survives.
  EXPECT_TRUE(SameModel(ReadStl(Fixture("sources_admesh_part.stl")), ReadStl(Fixture("sources_admesh_part_binary.stl"))));

  struct Case {
    const char* name;
    std::string bytes;
    LoadResult result;
    std::int32_t facets;  // when read
  };
  const std::string header84 = std::string("solid").append(75, ' ') + std::string(4, '\0');
  std::string text84 = "solid t\nfacet\nvertex 1 2 3\n";
  text84.resize(84, ' ');  // bytes 80..83 are blanks: a count far beyond 84 bytes
  const std::vector<Case> cases = {
      // No facet: no model (the model before stays).
      {"a header of 84 bytes and a count of 0", header84, LoadResult::NoTriangles, -1},
      // A "solid" text without a facet over binary records: the records, and a word on the rest.
      {"one byte more than the count says", withSolid + " ", LoadResult::ReadPartly, 4},
      {"one byte less: the complete records", withSolid.substr(0, withSolid.size() - 1), LoadResult::ReadPartly, 3},
      {"a binary header without solid, one byte more", Fixture("sources_openscad_part_binary.stl") + "x",
       LoadResult::ReadPartly, 72},
      {"text of 84 bytes", text84, LoadResult::ReadPartly, 1},  // it ends inside its facet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadResult result;
    const ModelStore store = ReadStl(c.bytes, &result);
    EXPECT_EQ(result, c.result);
    if (c.facets < 0) {
      EXPECT_TRUE(SameModel(store, test::SampleStore()));
    } else {
      EXPECT_EQ(store.TriangleCount(), c.facets);
    }
  }
}

// How words are taken: each line is one facet's words or a case of its own.
TEST(StlReader, FacetsFromTheirWords) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Xyz> points;  // every point of the model, in order
  };
  const std::vector<Case> cases = {
      {"all on one line after the name", "solid s\nfacet normal 0 0 1 outer loop vertex 1 2 3 vertex 4 5 6 vertex 7 8 9 endloop endfacet endsolid",
       {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
      {"missing values read 0", "solid\nfacet\nvertex 1\nvertex\nvertex 7 8\nendfacet\n",
       {{1, 0, 0}, {0, 0, 0}, {7, 8, 0}}},
      {"missing vertices read 0", "solid\nfacet\nvertex 1 2 3\nendfacet\nfacet\nendfacet\n",
       {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
      {"a fourth vertex is passed over", "solid\nfacet\nvertex 1 1 1\nvertex 2 2 2\nvertex 3 3 3\nvertex 4 4 4\nendfacet\n",
       {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}},
      {"values after the third are passed over", "solid\nfacet\nvertex 1 1 1 9 9\nvertex 2 2 2\nvertex 3 3 3\n",
       {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}},
      {"a vertex outside a facet is passed over", "solid\nvertex 5 5 5\nfacet\nvertex 1 1 1\nendfacet\nvertex 6 6 6\n",
       {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}}},
      {"the next facet ends one without endfacet", "solid\nfacet\nvertex 1 1 1\nfacet\nvertex 2 2 2\n",
       {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {0, 0, 0}, {0, 0, 0}}},
      {"keywords in any case", "SoLiD\nFACET\nVERTEX 1 2 3\nEndFacet\n", {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}}},
      {"names are not words", "solid facet vertex 1 1 1\nfacet\nvertex 2 2 2\nendfacet\nendsolid facet vertex 3 3 3\n",
       {{2, 2, 2}, {0, 0, 0}, {0, 0, 0}}},
      {"endsolid ends the facet", "solid\nfacet\nvertex 1 1 1\nendsolid\nvertex 2 2 2\n", {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}}},
      {"words that only begin like keywords", "solid\nfacets\nfacet\nvertexes 9 9 9\nvertex 1 e5 3\nendfacets\nvertex 2 2 2\n",
       {{1, 0, 3}, {2, 2, 2}, {0, 0, 0}}},
      {"numbers as the .stla reader reads them", "solid\nfacet\nvertex 1.5e+01 1x &H10\nvertex -.5 1D2 +7\n",
       {{15, 1, 16}, {-0.5f, 100, 7}, {0, 0, 0}}},
      {"tabs, form feeds and blank lines", "solid\n\n\tfacet\r\n\r\n\tvertex\t1\v2\f3\r\r\n", {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}}},
      {"Ctrl-Z ends the text", "solid\nfacet\nvertex 1 1 1\n\x1a facet\nvertex 2 2 2\n", {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}}},
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBF solid\nfacet\nvertex 1 1 1\n", {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ModelStore store = ReadStl(c.text);
    ASSERT_EQ(store.PointCount(), static_cast<std::int32_t>(c.points.size()));
    ASSERT_EQ(store.TriangleCount(), static_cast<std::int32_t>(c.points.size() / 3));
    for (std::size_t i = 0; i < c.points.size(); ++i) EXPECT_EQ(PointAt(store, i + 1), c.points[i]) << "point " << i + 1;
    for (std::int32_t j = 1; j <= store.TriangleCount(); ++j)
      EXPECT_EQ(test::CornersOf(store, j), (test::Corners{3 * j - 2, 3 * j - 1, 3 * j}));
  }
}

TEST(StlReader, RefusedFilesKeepThePreviousModel) {
  struct Case {
    const char* name;
    std::string bytes;
    LoadResult result = LoadResult::NotThisKind;
  };
  const std::vector<Case> cases = {
      {"empty", "", LoadResult::NoTriangles},  // "is empty"
      {"no facet", "solid nothing\nendsolid nothing\n", LoadResult::NoTriangles},
      {"blanks only", " \r\n\t "},
      {"a first word other than solid", "facet\nvertex 1 2 3\nendfacet\n"},
      {"sol id", "sol id\nfacet\n"},
      {"a TOV file", Fixture("sources_triangle.tov")},
      {"Ctrl-Z first", "\x1asolid\nfacet\n"},
      {"a mark of another encoding", "\xFF\xFEsolid\nfacet\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadResult result;
    const ModelStore store = ReadStl(c.bytes, &result);
    EXPECT_EQ(result, c.result);
    EXPECT_TRUE(SameModel(store, test::SampleStore()));
  }
}

TEST(StlReader, AFileThatEndsInsideItsLastFacetIsReadPartly) {
  const std::string tetra = Fixture("sources_tetra.stla");
  const std::size_t lastVertex = tetra.rfind("vertex");
  struct Case {
    std::string bytes;
    LoadResult result;
  };
  const std::vector<Case> cases = {
      {tetra.substr(0, lastVertex + 12), LoadResult::ReadPartly},  // inside the last vertex's values
      {tetra.substr(0, lastVertex), LoadResult::ReadPartly},       // before the last vertex
      {tetra.substr(0, tetra.rfind("endloop")), LoadResult::ReadWhole},  // every value there
      {tetra.substr(0, tetra.rfind("endsolid")), LoadResult::ReadWhole},
  };
  // Whole, and in pieces so small that the cut lies in a later piece than the first, on one
  // thread and on several.
  std::vector<ReadChunking> chunkings = {ReadChunking{}};
  for (const std::size_t piece : {7u, 64u})
    for (const std::size_t threads : testing::kWorkerCounts) chunkings.push_back({piece, 1, threads, {}});
  for (const Case& c : cases) {
    test::TempFolder folder;
    const std::string path = folder.Write("cut.stl", c.bytes);
    for (const ReadChunking& chunking : chunkings) {
      SCOPED_TRACE(::testing::Message() << c.bytes.size() << " bytes in pieces of " << chunking.textChunkBytes
                                        << " on " << chunking.threads << " threads");
      ModelStore store;
      const LoadOutcome outcome = ReadStlFile(store, path, chunking);
      EXPECT_EQ(outcome.result, c.result);
      EXPECT_EQ(store.TriangleCount(), 4);
      if (c.result == LoadResult::ReadPartly) {
        EXPECT_EQ(DescribeLoadOutcome(path, outcome), "cut.stl: the file ends inside facet 4; read 4 facets, the last one in part");
      }
    }
  }
}

TEST(LoadModelFile, ReadsStlInAnyCaseByContent) {
  test::TempFolder folder;
  for (const char* name : {"part.stl", "PART.STL", "Part.Stl"}) {
    ModelStore store;
    EXPECT_EQ(LoadModelFile(store, folder.Write(name, Fixture("sources_tetra_two_solids.stl"))).result,
              LoadResult::ReadWhole);
    EXPECT_EQ(store.TriangleCount(), 4) << name;
    EXPECT_EQ(LoadModelFile(store, folder.Write(name, Fixture("sources_admesh_part_binary.stl"))).result,
              LoadResult::ReadWhole);
    EXPECT_EQ(store.TriangleCount(), 72) << name;
  }
}

// Files with the words of an STL file mixed at random with every kind of damage: line ends
// of every kind, tabs, blank lines, names holding keywords, cut and stray words, Ctrl-Z.
std::string RandomStlWords(std::mt19937& random) {
  static const std::vector<std::string> words = {
      "facet", "FACET", "normal", "outer", "loop", "vertex", "Vertex", "endloop", "endfacet", "EndFacet",
      "solid", "endsolid", "solid name facet", "endsolid vertex 1 2 3", "1", "-2.5", "1e+01", ".5",
      "&H10", "1x", "abc", "facets", "vertexes", "1.234567e-03", "nan", "inf", "\x1a", "f", "s", "v"};
  static const std::vector<std::string> breaks = {" ", "  ", "\t", "\n", "\r\n", "\r", "\n\r", " \n "};
  std::uniform_int_distribution<std::size_t> word(0, words.size() - 1), brk(0, breaks.size() - 1);
  std::uniform_int_distribution<int> count(0, 120);
  std::string text = random() % 8 == 0 ? "\t Solid" : "solid r";
  text += breaks[brk(random)];
  for (int n = count(random); n > 0; --n) text += words[word(random)] + breaks[brk(random)];
  return text;
}

TEST(StlReader, PiecesAndPlainReadingAgreeOnRandomFiles) {
  std::mt19937 random(14);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    ReadStl(RandomStlWords(random));
  }
}

}  // namespace
}  // namespace veltra
