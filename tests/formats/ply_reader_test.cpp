// PLY files through their dedicated reader (CGAL's PLY reader): triangle strips, which assimp
// reads as one triangle a file; binary in either byte order; damaged files; and the reader
// against assimp on every PLY file of faces both read.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include "formats/dedicated/ply_header.h"
#include "formats/dedicated/ply_mesh.h"
#include "sources/model_files.h"
#include "support/forced_workers.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

using test::Corners;

// Six vertices of a strip two triangles wide and two long.
const char* const kSixVertices = "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 2 0\n1 2 0\n";

// The list lengths and indices are declared as int, so a row can write -1 as a restart. Each strip
// in lists begins with its own length, as in "6 0 1 2 3 4 5", and strips must match the number of
// strips written there. If vertices is replaced, vertexCount must be replaced with it.
std::string StripFile(const std::string& lists, int strips, const char* vertices = kSixVertices,
                      int vertexCount = 6) {
  return "ply\nformat ascii 1.0\nelement vertex " + std::to_string(vertexCount) +
         "\nproperty float x\nproperty float y\nproperty float z\nelement tristrips " + std::to_string(strips) +
         "\nproperty list int int vertex_indices\nend_header\n" + vertices + lists;
}

// The strip files count vertices from 0, while triangles holds corners counted from 1, as the
// store numbers them: the indices 0 1 2 in a file are {1, 2, 3} here. A row that expects
// NoTriangles has its triangles and note left unread, since the test returns before comparing
// them.
struct StripCase {
  const char* name;
  std::string file;
  LoadResult result;
  std::vector<Corners> triangles;
  const char* note;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StripCase. A failing row is then printed by its name rather than by its contents.
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

// Each three indices in a row make a triangle, the second of them with its first two corners
// swapped: 0 1 2 3 gives 0 1 2 and then 2 1 3, written here as {1, 2, 3} and {3, 2, 4}. A -1
// starts the alternation anew, so 3 2 4 after it stays {4, 3, 5}. A triangle naming index 9 among
// six vertices is dropped and makes the result ReadPartly, and the note counts just the triangles
// kept.
const StripCase kStrips[] = {
    // Every other triangle turned round, so all face the same way.
    {"one_strip", StripFile("6 0 1 2 3 4 5\n", 1), LoadResult::ReadWhole,
     {{1, 2, 3}, {3, 2, 4}, {3, 4, 5}, {5, 4, 6}}, "1 triangle strip split into 4 triangles"},
    {"restart", StripFile("9 0 1 2 3 -1 2 3 4 5\n", 1), LoadResult::ReadWhole,
     {{1, 2, 3}, {3, 2, 4}, {3, 4, 5}, {5, 4, 6}}, "1 triangle strip split into 4 triangles"},
    {"restart_keeps_the_facing_of_each_run", StripFile("7 0 1 2 -1 3 2 4\n", 1), LoadResult::ReadWhole,
     {{1, 2, 3}, {4, 3, 5}}, "1 triangle strip split into 2 triangles"},
    // A strip joined to the next by repeated indices: the joins have no area and are left out.
    {"degenerate_join", StripFile("8 0 1 2 3 3 2 2 4\n", 1), LoadResult::ReadWhole, {{1, 2, 3}, {3, 2, 4}},
     "1 triangle strip split into 2 triangles"},
    {"two_strips", StripFile("3 0 1 2\n4 2 3 4 5\n", 2), LoadResult::ReadWhole,
     {{1, 2, 3}, {3, 4, 5}, {5, 4, 6}}, "2 triangle strips split into 3 triangles"},
    {"index_past_the_vertices", StripFile("5 0 1 2 3 9\n", 1), LoadResult::ReadPartly, {{1, 2, 3}, {3, 2, 4}},
     "1 triangle strip split into 2 triangles"},
    {"short_strip", StripFile("2 0 1\n", 1), LoadResult::NoTriangles, {}, ""},
};

// GoogleTest builds a new fixture for each row, so each has its own folder member. The rows run as
// "Strips/PlyStrips"; the plain TEST(PlyStrips, ...) cases further down do not derive from this
// class and make their folders themselves.
class PlyStrips : public ::testing::TestWithParam<StripCase> {
 protected:
  test::TempFolder folder;
};

TEST_P(PlyStrips, GiveTheirTriangles) {
  const StripCase& c = GetParam();
  const std::string path = folder.Write("strips.ply", c.file);
  // The store starts with a model in it, so the test sees both outcomes: a refused file leaves
  // that model as it was, and a file that is read replaces it.
  ModelStore store = test::SampleStore();
  const LoadOutcome outcome = LoadModelFile(store, path);
  ASSERT_EQ(outcome.result, c.result) << DescribeLoadOutcome(path, outcome);
  // Two indices make no triangle, which counts as a load that failed, and the vertices the file
  // does hold must not reach the store either.
  if (c.result == LoadResult::NoTriangles) {
    EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
    return;
  }
  // Points no strip uses are kept: the row "0 1 2 -1 3 2 4" never names the sixth vertex, yet six
  // points are expected. The counts are asserted before points and triangles are looked up by
  // number.
  ASSERT_EQ(store.PointCount(), 6);
  EXPECT_EQ(test::PointAt(store, 6), (test::Xyz{1, 2, 0}));
  ASSERT_EQ(store.TriangleCount(), static_cast<std::int32_t>(c.triangles.size()));
  for (std::size_t j = 0; j < c.triangles.size(); ++j) EXPECT_EQ(test::CornersOf(store, j + 1), c.triangles[j]) << j;
  EXPECT_EQ(store.SourceNote, c.note);
  if (c.result == LoadResult::ReadPartly) {
    EXPECT_EQ(DescribeLoadOutcome(path, outcome),
              "strips.ply: 1 of 2 faces names a vertex the file does not have and is left out");
  }
}
// GoogleTest accepts just letters, digits and underscores in these suffixes and wants them unique,
// so a new row's name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Strips, PlyStrips, ::testing::ValuesIn(kStrips),
                         [](const auto& row) { return std::string(row.param.name); });

// A binary PLY file's bytes: the header, then each value in the byte order asked for.
class BinaryPly {
 public:
  // The text in elements is the header between the format line and "end_header", with a line break
  // after its last line. Nothing checks the values put later against it: the caller must put them
  // in the declared order and types.
  BinaryPly(bool bigEndian, const std::string& elements) : big_(bigEndian) {
    bytes_ = std::string("ply\nformat ") + (big_ ? "binary_big_endian" : "binary_little_endian") + " 1.0\n" +
             elements + "end_header\n";
  }
  // The argument's type decides how many bytes are written, which is why callers spell out
  // std::uint8_t{3} or std::int32_t{0}: where the header declares uchar, a bare 3 would add four
  // bytes and shift all that follows.
  template <class T>
  BinaryPly& Put(T value) {
    char b[sizeof(T)];
    std::memcpy(b, &value, sizeof(T));
    // The bytes are reversed just when the order wanted differs from the machine's. On a
    // little-endian machine big_ is compared with true, so big-endian files are swapped; on a
    // big-endian one it is compared with false, so little-endian files are. A value of one byte
    // makes no swap.
    if (big_ == (std::endian::native == std::endian::little))
      for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
    // The length is passed because the bytes may hold zeros, at which a plain C string would end.
    bytes_.append(b, sizeof(T));
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  bool big_;
  std::string bytes_;
};

// A vertex takes 25 bytes, three doubles and a colour byte, so the vertices after the first do not
// start on multiples of eight within the data. The data is 100 bytes of vertices, a 4-byte count
// and 16 bytes of indices.
std::string BinaryStrips(bool bigEndian) {
  BinaryPly ply(bigEndian,
                "element vertex 4\nproperty double x\nproperty double y\nproperty double z\nproperty uchar red\n"
                "element tristrips 1\nproperty list uint int vertex_indices\n");
  // The one fraction, 0.5, is exact in float as in double, so the point read back can be compared
  // without a tolerance.
  const double xyz[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5}};
  for (const auto& v : xyz) ply.Put(v[0]).Put(v[1]).Put(v[2]).Put(std::uint8_t{200});
  ply.Put(std::uint32_t{4});
  for (std::int32_t i : {0, 1, 2, 3}) ply.Put(i);
  return ply.Bytes();
}

// The second triangle is the one checked, as it depends on all four indices being read rightly and
// on the turn: 1 2 3 comes out as {3, 2, 4}.
TEST(PlyStrips, BinaryInEitherByteOrder) {
  for (bool big : {false, true}) {
    test::TempFolder folder;
    const std::string path = folder.Write("strips.ply", BinaryStrips(big));
    ModelStore store;
    ASSERT_EQ(LoadModelFile(store, path).result, LoadResult::ReadWhole) << big;
    ASSERT_EQ(store.PointCount(), 4);
    EXPECT_EQ(test::PointAt(store, 4), (test::Xyz{1, 1, 0.5f})) << big;
    ASSERT_EQ(store.TriangleCount(), 2);
    EXPECT_EQ(test::CornersOf(store, 2), (Corners{3, 2, 4})) << big;
  }
}

TEST(PlyStrips, ADamagedStripFileSaysWhereItEnds) {
  test::TempFolder folder;
  const std::string whole = BinaryStrips(false);
  // Six bytes off the end take the last index and half of the one before it, so the strip's count
  // still says 4 while 10 of its 16 index bytes are left.
  const std::string path = folder.Write("cut.ply", whole.substr(0, whole.size() - 6));
  ModelStore store = test::SampleStore();
  const LoadOutcome outcome = LoadModelFile(store, path);
  EXPECT_EQ(outcome.result, LoadResult::NotThisKind);
  EXPECT_EQ(DescribeLoadOutcome(path, outcome), "cut.ply: not read as PLY: the file ends inside triangle strip 1 of 1");
  EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
}

// PLY files of faces, in every form, which both the dedicated reader and assimp read: the same
// points and the same triangles.
std::vector<std::string> PlyFilesWithFaces() {
  // Five files come out: two fixtures, a binary file in each byte order and a text file. The
  // comparison test expects that number, so adding a file here means changing it there.
  std::vector<std::string> files;
  for (const char* name : {"app_l_part.ply", "app_l_part_binary.ply"}) files.push_back(test::ReadBytes(test::DataFile(name)));
  for (bool big : {false, true}) {
    BinaryPly ply(big,
                  "element vertex 5\nproperty short x\nproperty float y\nproperty int8 z\nproperty float nx\n"
                  "element face 3\nproperty list uchar ushort vertex_indices\nproperty uchar flags\n");
    const float y[5] = {0, 0, 10, 10, 15};
    // A vertex is 11 bytes of mixed types, with x running -4, -1, 2, 5, 8 and z at -2, so signed
    // values of one and two bytes are covered. The property nx lies after the coordinates and has
    // to be stepped over to reach the next vertex.
    for (int v = 0; v < 5; ++v) ply.Put(static_cast<std::int16_t>(v * 3 - 4)).Put(y[v]).Put(std::int8_t{-2}).Put(0.5f);
    // Each face ends with its flags byte after the list, so a reader that skipped it would take
    // the flags for the next face's corner count.
    ply.Put(std::uint8_t{3}).Put(std::uint16_t{0}).Put(std::uint16_t{1}).Put(std::uint16_t{2}).Put(std::uint8_t{0});
    ply.Put(std::uint8_t{4}).Put(std::uint16_t{0}).Put(std::uint16_t{2}).Put(std::uint16_t{3}).Put(std::uint16_t{4});
    ply.Put(std::uint8_t{0});
    // A pentagon naming its vertices backwards: both readers must fan it from its first corner,
    // giving {5, 4, 3}, {5, 3, 2} and {5, 2, 1}.
    ply.Put(std::uint8_t{5});
    for (int i : {4, 3, 2, 1, 0}) ply.Put(static_cast<std::uint16_t>(i));
    ply.Put(std::uint8_t{1});
    files.push_back(ply.Bytes());
  }
  // This file names its list vertex_index where the others say vertex_indices, and writes a
  // coordinate with an exponent, 1.5e1 for 15.
  files.push_back("ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
                  "element face 2\nproperty list uchar int vertex_index\nend_header\n"
                  "0 0 0\n1.5e1 0 0\n15 -2.25 3\n0 1 1\n3 0 1 2\n4 0 2 3 1\n");
  return files;
}

// Assimp's scene of one mesh as points and fans of triangles (vertex numbers from 1).
struct AssimpMesh {
  std::vector<test::Xyz> points;
  std::vector<Corners> triangles;
};

// Gives nothing if assimp fails or makes other than one mesh. The importer owns the scene and
// frees it on return, so points and triangles are copied out.
std::optional<AssimpMesh> ReadWithAssimp(const std::string& path) {
  Assimp::Importer importer;
  // Zero asks for no post-processing: polygons arrive whole and vertices are not merged, so the
  // numbering can be compared with the file's.
  const aiScene* scene = importer.ReadFile(path, 0);
  if (scene == nullptr || scene->mNumMeshes != 1) return std::nullopt;
  const aiMesh& mesh = *scene->mMeshes[0];
  AssimpMesh out;
  for (unsigned i = 0; i < mesh.mNumVertices; ++i)
    out.points.push_back({mesh.mVertices[i].x, mesh.mVertices[i].y, mesh.mVertices[i].z});
  for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
    const aiFace& face = mesh.mFaces[f];
    // The fan turns about corner 0: the face 0 2 3 1 gives {1, 3, 4} and {1, 4, 2}. Writing k + 1
    // < mNumIndices avoids a subtraction that would wrap round for an empty face.
    for (unsigned k = 1; k + 1 < face.mNumIndices; ++k)
      out.triangles.push_back({static_cast<std::int32_t>(face.mIndices[0] + 1), static_cast<std::int32_t>(face.mIndices[k] + 1),
                               static_cast<std::int32_t>(face.mIndices[k + 1] + 1)});
  }
  return out;
}

// Points and triangles are compared by position and without a tolerance, so the dedicated reader
// must keep the file's order and split polygons as the fan above does.
TEST(PlyReader, AgreesWithAssimpOnEveryFileBothRead) {
  int compared = 0;
  for (const std::string& bytes : PlyFilesWithFaces()) {
    test::TempFolder folder;
    const std::string path = folder.Write("faces.ply", bytes);
    ModelStore store;
    ASSERT_EQ(LoadModelFile(store, path).result, LoadResult::ReadWhole) << compared;
    const std::optional<AssimpMesh> assimp = ReadWithAssimp(path);
    ASSERT_TRUE(assimp) << compared;
    ASSERT_EQ(assimp->points.size(), static_cast<std::size_t>(store.PointCount())) << compared;
    for (std::size_t i = 0; i < assimp->points.size(); ++i)
      EXPECT_EQ(test::PointAt(store, i + 1), assimp->points[i]) << compared << " point " << i + 1;
    ASSERT_EQ(assimp->triangles.size(), static_cast<std::size_t>(store.TriangleCount())) << compared;
    for (std::size_t j = 0; j < assimp->triangles.size(); ++j)
      EXPECT_EQ(test::CornersOf(store, j + 1), assimp->triangles[j]) << compared << " triangle " << j + 1;
    ++compared;
  }
  // Guards against a list that has lost files, with which the loop would pass having compared
  // less.
  EXPECT_EQ(compared, 5);
}

struct HeaderCase {
  const char* name;
  std::string head;
  const char* error;
};

TEST(PlyHeader, RefusesWhatIsNoPlyHeader) {
  const HeaderCase cases[] = {
      {"no_magic", "plx\nformat ascii 1.0\nend_header\n", "the file does not begin with \"ply\""},
      {"no_end", "ply\nformat ascii 1.0\nelement vertex 3\n", "the header has no line \"end_header\""},
      {"no_format", "ply\nelement vertex 3\nend_header\n", "the header has no \"format\" line"},
      {"bad_type", "ply\nformat ascii 1.0\nelement vertex 3\nproperty real x\nend_header\n",
       "header line 4 is not one of PLY's"},
      {"real_count", "ply\nformat ascii 1.0\nelement face 1\nproperty list float int v\nend_header\n",
       "header line 4 is not one of PLY's"},
      {"huge_count", "ply\nformat ascii 1.0\nelement vertex 99999999999999999999999\nend_header\n",
       "header line 3 is not one of PLY's"},
  };
  for (const HeaderCase& c : cases) {
    std::string error;
    EXPECT_FALSE(ParsePlyHeader(c.head, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

// Counts far beyond what the data holds end with the data: nothing is sized from them.
TEST(PlyStrips, HugeCountsEndWithTheData) {
  // A vertex is one 4-byte float and 40 bytes follow the header, so ten vertices are there and the
  // eleventh is missing. The count of the element without properties still fits 64 bits, so the
  // header itself is accepted.
  const std::string bytes =
      "ply\nformat binary_little_endian 1.0\nelement vertex 4000000000\nproperty float x\nelement nothing "
      "18000000000000000000\nelement tristrips 1\nproperty list uint int vertex_indices\nend_header\n" +
      std::string(40, '\0');
  std::string error;
  const std::optional<PlyHeader> header = ParsePlyHeader(bytes, error);
  ASSERT_TRUE(header) << error;
  EXPECT_FALSE(ReadPlyMesh(bytes, *header, error));
  EXPECT_EQ(error, "the file ends inside vertex 11 of 4,000,000,000");
}

// A binary file whose elements of one item size (vertices, edges, a second set of vertices)
// come before the faces and strips: each may be read on a thread of its own.
std::string ElementsOfKnownSize(bool bigEndian) {
  // The vertices take 12 bytes each, the edges 8 and the second vertices 24, so the faces start 60
  // + 16 + 48 = 124 bytes into the data, known from the header alone. Faces and strips have lists,
  // whose lengths show only as they are read.
  BinaryPly ply(bigEndian,
                "element vertex 5\nproperty float x\nproperty float y\nproperty float z\n"
                "element edge 2\nproperty int vertex1\nproperty int vertex2\n"
                "element vertex 2\nproperty double x\nproperty double y\nproperty double z\n"
                "element face 3\nproperty list uchar int vertex_indices\n"
                "element tristrips 1\nproperty list int int vertex_indices\n");
  // With y as the square of the vertex number each vertex differs from the others, so one out of
  // its place shows.
  for (int v = 0; v < 5; ++v) ply.Put(static_cast<float>(v)).Put(static_cast<float>(v * v)).Put(0.5f);
  ply.Put(std::int32_t{0}).Put(std::int32_t{1}).Put(std::int32_t{1}).Put(std::int32_t{2});
  // These two vertices follow on from the first five and are numbers 5 and 6.
  ply.Put(7.0).Put(8.0).Put(9.0).Put(-1.0).Put(-2.0).Put(-3.0);
  ply.Put(std::uint8_t{3}).Put(std::int32_t{0}).Put(std::int32_t{1}).Put(std::int32_t{2});
  // This quad uses vertices of both elements, 6 and 5 from the second, 4 and 3 from the first, so
  // it comes out right only if the second set is numbered after the first.
  ply.Put(std::uint8_t{4}).Put(std::int32_t{6}).Put(std::int32_t{5}).Put(std::int32_t{4}).Put(std::int32_t{3});
  // Index 9 is past the seven vertices, so the whole face is dropped.
  ply.Put(std::uint8_t{3}).Put(std::int32_t{0}).Put(std::int32_t{9}).Put(std::int32_t{2});
  // The count of 7 takes in the -1, which parts the strip into the runs 0 1 2 and 3 4 2.
  ply.Put(std::int32_t{7});
  for (std::int32_t i : {0, 1, 2, -1, 3, 4, 2}) ply.Put(i);
  return ply.Bytes();
}

TEST(PlyReader, ElementsReadOnThreadsOfTheirOwnGiveTheSameMesh) {
  for (bool big : {false, true}) {
    const std::string bytes = ElementsOfKnownSize(big);
    std::string error;
    const std::optional<PlyHeader> header = ParsePlyHeader(bytes, error);
    ASSERT_TRUE(header) << error;
    std::optional<PlainMesh> one;
    {
      // The reading by one worker is the measure for the rest; its block ends the forcing before
      // the loop below forces other counts.
      const testing::ForcedWorkers forced(1);
      one = ReadPlyMesh(bytes, *header, error);
    }
    ASSERT_TRUE(one) << error;
    // 7 vertices in the file's order; a triangle, a quad, one face left out, a strip's two.
    ASSERT_EQ(one->xyz.size(), 3u * 7);
    // The coordinates lie flat, three to a vertex: 3 * 4 + 1 is the y of vertex 4, which is 4 * 4
    // = 16.
    EXPECT_EQ(one->xyz[3 * 4 + 1], 16.0f);
    EXPECT_EQ(one->xyz[3 * 6 + 2], -3.0f);
    // Corners in a PlainMesh count from 0, unlike those the store gives. The quad 6 5 4 3 has
    // become 6 5 4 and 6 4 3, and the strip's two runs come last.
    EXPECT_EQ(one->corners, (std::vector<std::int32_t>{0, 1, 2, 6, 5, 4, 6, 4, 3, 0, 1, 2, 3, 4, 2}));
    EXPECT_EQ(one->tally.badFaces, 1);
    for (const std::size_t workers : testing::kWorkerCounts) {
      const testing::ForcedWorkers forced(workers);
      const std::optional<PlainMesh> mesh = ReadPlyMesh(bytes, *header, error, nullptr, 16);
      ASSERT_TRUE(mesh) << workers << " workers: " << error;
      // Whole vectors are compared, so the order of vertices and triangles may not depend on which
      // thread ends first.
      EXPECT_EQ(mesh->xyz, one->xyz) << workers;
      EXPECT_EQ(mesh->corners, one->corners) << workers;
      EXPECT_EQ(SplitNote(mesh->tally), SplitNote(one->tally)) << workers;
      EXPECT_EQ(LeftOutReason(mesh->tally), LeftOutReason(one->tally)) << workers;
      // Cut short anywhere, the file says where it ends as one reading says it.
      for (std::size_t cut = header->dataStart; cut < bytes.size(); cut += 7) {
        // The header parsed from the whole file serves each cut, as no cut falls before dataStart.
        // Steps of seven bytes share no factor with the 4- and 8-byte values, so the cuts fall at
        // varying places within them.
        std::string alone, apart;
        {
          const testing::ForcedWorkers single(1);
          // The result is not looked at here, just the error text, which the reading by several
          // workers has to match word for word. This block lies inside the outer forcing, whose
          // count the second reading needs in force again.
          ReadPlyMesh(std::string_view(bytes).substr(0, cut), *header, alone);
        }
        EXPECT_FALSE(ReadPlyMesh(std::string_view(bytes).substr(0, cut), *header, apart, nullptr, 16))
            << workers << " at " << cut;
        EXPECT_EQ(apart, alone) << workers << " workers, cut at " << cut;
      }
    }
  }
}

// A vertex element without properties gives no vertex: a face naming one is left out.
TEST(PlyReader, AVertexElementWithoutPropertiesGivesNoVertex) {
  // The second face tells the two counts apart: index 5 would be valid if the empty element's 4
  // vertices were added to the 3 real ones, but is out of range with 3.
  const std::string bytes =
      "ply\nformat ascii 1.0\nelement vertex 4\nelement vertex 3\nproperty float x\nproperty float y\n"
      "property float z\nelement face 2\nproperty list uchar int vertex_indices\nend_header\n"
      "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n3 0 1 5\n";
  std::string error;
  const std::optional<PlyHeader> header = ParsePlyHeader(bytes, error);
  ASSERT_TRUE(header) << error;
  const std::optional<PlainMesh> mesh = ReadPlyMesh(bytes, *header, error);
  ASSERT_TRUE(mesh) << error;
  EXPECT_EQ(mesh->xyz.size(), 3u * 3);
  EXPECT_EQ(mesh->corners, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(mesh->tally.badFaces, 1);
}

// Every count type a list may have: a count no data can hold ends the reading where it stands,
// before the library sizes the list from it.
TEST(PlyReader, ListCountsBeyondTheDataEndTheReading) {
  struct CountCase {
    const char* type;
    std::string count;  // the count's bytes, little-endian
  };
  // The strings are given their lengths because some hold zero bytes, at which a bare literal
  // would end. A count of -1 must end the reading just as one too large does.
  const CountCase cases[] = {
      {"char", std::string(1, '\xff')},                           // -1
      {"short", std::string(2, '\xff')},                          // -1
      {"ushort", std::string(2, '\xff')},                         // 65,535
      {"int", std::string("\xff\xff\xff\x7f", 4)},             // 2,147,483,647
      {"uint", std::string(4, '\xff')},                           // 4,294,967,295
      {"int", std::string("\x04\x00\x00\x00", 4)},             // 4, one index short
  };
  for (const CountCase& c : cases) {
    // Twelve zero bytes follow the count, room for three indices. The last case asks for four, 16
    // bytes, and so fails by a single index.
    const std::string bytes = std::string("ply\nformat binary_little_endian 1.0\nelement vertex 1\nproperty float x\n") +
                              "property float y\nproperty float z\nelement face 1\nproperty list " + c.type +
                              " int vertex_indices\nend_header\n" + std::string(12, '\0') + c.count +
                              std::string(12, '\0');
    test::TempFolder folder;
    const std::string path = folder.Write("lying.ply", bytes);
    ModelStore store = test::SampleStore();
    const LoadOutcome outcome = LoadModelFile(store, path);
    EXPECT_EQ(outcome.result, LoadResult::NotThisKind) << c.type;
    EXPECT_EQ(DescribeLoadOutcome(path, outcome), "lying.ply: not read as PLY: the file ends inside face 1 of 1") << c.type;
    EXPECT_TRUE(test::SameModel(store, test::SampleStore())) << c.type;
  }
}

// The library reads the header itself as well, from its second line on as the format; a header
// it reads otherwise than this program's parser is refused rather than read wrongly.
TEST(PlyReader, AHeaderTheLibraryReadsOtherwiseIsRefused) {
  test::TempFolder folder;
  // The comment pushes the format to the third line; the rest describes a plain triangle, so the
  // refusal comes from the header's layout and not from the data.
  const std::string path =
      folder.Write("comment_first.ply", "ply\ncomment made by hand\nformat ascii 1.0\nelement vertex 3\n"
                                        "property float x\nproperty float y\nproperty float z\nelement face 1\n"
                                        "property list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
  ModelStore store = test::SampleStore();
  const LoadOutcome outcome = LoadModelFile(store, path);
  EXPECT_EQ(outcome.result, LoadResult::NotThisKind);
  EXPECT_EQ(DescribeLoadOutcome(path, outcome),
            "comment_first.ply: not read as PLY: the library reads its header otherwise (the format must be its "
            "second line, without blank lines)");
  EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
}

// Numbers in text files are read with a decimal point whatever the program's locale is: under
// a German one (decimal comma, a point between thousands) "1.5" would read as 15.
TEST(TextNumbers, ReadTheSameUnderAGermanLocale) {
  std::locale german;
  try {
    german = std::locale("de_DE.UTF-8");
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "no German locale on this machine";
  }
  // Both files hold the same three points, one for each reader's way of parsing numbers. The
  // values 1.5, 1234.25 and -0.5 are exact in float, so they are compared without a tolerance.
  const std::pair<const char*, const char*> files[] = {
      {"decimals.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty double y\nproperty float z\n"
                       "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
                       "0 0 0\n1.5 0 0\n0 1234.25 -0.5\n3 0 1 2\n"},
      {"decimals.obj", "v 0 0 0\nv 1.5 0 0\nv 0 1234.25 -0.5\nf 1 2 3\n"},
  };
  // Making a named locale global sets the C library's locale too, so parsing by strtod is put to
  // the test as well as parsing by streams. The call returns the locale that was in force, kept to
  // be set again after the loop.
  const std::locale before = std::locale::global(german);
  for (const auto& [name, content] : files) {
    test::TempFolder folder;
    const std::string path = folder.Write(name, content);
    ModelStore store;
    ASSERT_EQ(LoadModelFile(store, path).result, LoadResult::ReadWhole) << name;
    EXPECT_EQ(test::PointAt(store, 2), (test::Xyz{1.5f, 0, 0})) << name;
    EXPECT_EQ(test::PointAt(store, 3), (test::Xyz{0, 1234.25f, -0.5f})) << name;
  }
  std::locale::global(before);
}

}  // namespace
}  // namespace veltra
