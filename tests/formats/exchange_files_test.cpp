// The exchange formats through the model file dispatch: what each file gives as points and
// triangles (the file's vertices kept shared, polygons as fans), and what a file that gives
// no model, or only part of one, says.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "formats/mesh_files.h"
#include "model/build_progress.h"
#include "model/model_memory.h"

#include "sources/model_files.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

using test::Corners;
using test::Xyz;

// A file name as a test name: "part.obj" -> "part_obj".
std::string FileCaseName(std::string name) {
  for (char& ch : name)
    if (ch == '.') ch = '_';
  return name;
}

struct FileCase {
  const char* name;     // written into a fresh folder under this name
  std::string content;  // empty: the file of tests/data of that name
  std::int32_t points;
  std::int32_t triangles;
  Corners first;  // triangle 1
  Corners last;   // triangle M
  Xyz lastPoint;  // point N
  const char* note;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

std::string PlyAscii(const std::string& vertexProperties, const std::string& faceProperty, const std::string& body,
                     const std::string& extra = "") {
  return "ply\nformat ascii 1.0\ncomment made by hand\nelement vertex 4\n" + vertexProperties + extra +
         "element face 2\n" + faceProperty + "end_header\n" + body;
}

const char* const kFourVertices = "v 0 0 0\nv 10 0 0\nv 10 10 0\nv 0 10 0\n";

const FileCase kFiles[] = {
    {"quad.obj", std::string(kFourVertices) + "f 1 2 3 4\n", 4, 2, {1, 2, 3}, {1, 3, 4}, {0, 10, 0},
     "1 quad split into 2 triangles"},
    // Every vertex of the file is a point, in the file's order, whether a face uses it or not.
    {"upper.OBJ", std::string(kFourVertices) + "f 1 2 3\n", 4, 1, {1, 2, 3}, {1, 2, 3}, {0, 10, 0}, ""},
    // Negative indices count back from the last vertex defined so far.
    {"negative.obj", std::string(kFourVertices) + "f -4 -3 -2\nf -4 -2 -1\n", 4, 2, {1, 2, 3}, {1, 3, 4},
     {0, 10, 0}, ""},
    // Texture coordinates and normals beside the vertices leave the vertices shared.
    {"forms.obj",
     std::string(kFourVertices) + "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\nvn 0 0 -1\n"
                                  "f 1/1/1 2/2/1 3/3/1\nf 1//2 3//2 4//2\nf 2/1 3/2 4/3\n",
     4, 3, {1, 2, 3}, {2, 3, 4}, {0, 10, 0}, ""},
    {"pentagon.obj", std::string(kFourVertices) + "v 5 15 0\nf 1 2 3 5 4\n", 5, 3, {1, 2, 3}, {1, 5, 4},
     {5, 15, 0}, "1 polygon split into 3 triangles"},
    // Objects and groups are one model; a vertex two objects share is one point.
    {"groups.obj",
     std::string(kFourVertices) + "o first\ng a\nf 1 2 3\ng b\nusemtl red\nf 1 3 4\no second\nv 20 0 0\nf 2 5 3\n",
     5, 3, {1, 2, 3}, {2, 5, 3}, {20, 0, 0}, ""},
    {"lines_beside.obj", std::string(kFourVertices) + "l 1 2\nf 1 2 3\n", 4, 1, {1, 2, 3}, {1, 2, 3}, {0, 10, 0},
     "1 line or point ignored"},
    // A polyline of three vertices is two lines; leading blanks and tabs are allowed.
    {"polyline.obj", std::string(kFourVertices) + "  l 1 2 3\n\tp 4 1\nf 1 2 3\n", 4, 1, {1, 2, 3}, {1, 2, 3},
     {0, 10, 0}, "4 lines and points ignored"},
    // A face may name a vertex defined after it; the triangles keep the file's order.
    {"later_vertex.obj", "v 0 0 0\nv 10 0 0\nf 1 2 3\nv 10 10 0\nf 3 2 1\n", 3, 2, {1, 2, 3}, {3, 2, 1},
     {10, 10, 0}, ""},
    // Lines that end in a carriage return alone (old Mac files).
    {"returns.obj", "v 0 0 0\rv 10 0 0\rv 10 10 0\rf 1 2 3\r", 3, 1, {1, 2, 3}, {1, 2, 3}, {10, 10, 0}, ""},
    // Other properties and elements are skipped; any scalar type and any list types.
    {"typed.ply",
     PlyAscii("property double x\nproperty uchar red\nproperty short y\nproperty float z\n",
              "property list ushort uint vertex_indices\n",
              "0 255 0 0\n10 0 0 0\n10 0 10 0\n0 7 10 0.5\n4 0 1 2 3\n3 0 2 3\n1 7 7\n",
              ""),
     4, 3, {1, 2, 3}, {1, 3, 4}, {0, 10, 0.5f}, "1 quad split into 2 triangles"},
    {"other_elements.ply",
     "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
     "element face 1\nproperty list uchar int vertex_index\nelement edge 1\nproperty int vertex1\n"
     "property int vertex2\nelement camera 1\nproperty float view\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n0 1\n9\n",
     3, 1, {1, 2, 3}, {1, 2, 3}, {0, 1, 0}, ""},
    {"square.off", "OFF\n# a square\n4 1 0\n0 0 0\n10 0 0\n10 10 0\n0 10 0\n4 0 1 2 3\n", 4, 2, {1, 2, 3},
     {1, 3, 4}, {0, 10, 0}, "1 quad split into 2 triangles"},
    {"app_l_part.ply", "", 8, 4, {1, 2, 3}, {5, 7, 8}, {10, 10, 0}, "2 quads split into 4 triangles"},
    {"app_l_part_binary.ply", "", 8, 4, {1, 2, 3}, {5, 7, 8}, {10, 10, 0}, "2 quads split into 4 triangles"},
    {"app_l_part.3mf", "", 7, 4, {1, 2, 3}, {2, 6, 7}, {10, 10, 0}, ""},
    {"app_l_part.glb", "", 7, 4, {}, {}, {}, ""},
    // Only the default scene (the second of two), each node's transform applied to its mesh:
    // one copy moved by 5 in x, one scaled by 2 and then moved by 10 in y.
    {"formats_two_scenes.gltf", "", 6, 2, {1, 2, 3}, {4, 5, 6}, {0, 22, 0}, ""},
};

class ExchangeFile : public ::testing::TestWithParam<FileCase> {
 protected:
  test::TempFolder folder;
};

TEST_P(ExchangeFile, GivesThePointsAndTrianglesItHolds) {
  const FileCase& c = GetParam();
  const std::string path = c.content.empty() ? test::DataFile(c.name) : folder.Write(c.name, c.content);
  ModelStore store = test::SampleStore();
  const LoadOutcome outcome = LoadModelFile(store, path);
  ASSERT_EQ(outcome.result, LoadResult::ReadWhole) << DescribeLoadOutcome(path, outcome);
  EXPECT_EQ(DescribeLoadOutcome(path, outcome), "");
  ASSERT_EQ(store.PointCount(), c.points);
  ASSERT_EQ(store.TriangleCount(), c.triangles);
  EXPECT_TRUE(store.YUp);
  EXPECT_EQ(store.SourceNote, c.note);
  if (c.first.v1 != 0) {
    EXPECT_EQ(test::CornersOf(store, 1), c.first);
    EXPECT_EQ(test::CornersOf(store, static_cast<std::size_t>(c.triangles)), c.last);
    EXPECT_EQ(test::PointAt(store, static_cast<std::size_t>(c.points)), c.lastPoint);
  }
  for (std::int32_t j = 1; j <= store.TriangleCount(); ++j) {
    const Corners t = test::CornersOf(store, static_cast<std::size_t>(j));
    for (std::int32_t v : {t.v1, t.v2, t.v3}) EXPECT_TRUE(IsModelPoint(store, v)) << "triangle " << j;
  }
}
INSTANTIATE_TEST_SUITE_P(Formats, ExchangeFile, ::testing::ValuesIn(kFiles), [](const auto& row) { return FileCaseName(row.param.name); });

TEST(ExchangeFile, DefaultSceneTransformsEveryNode) {
  ModelStore store;
  ASSERT_EQ(LoadModelFile(store, test::DataFile("formats_two_scenes.gltf")).result, LoadResult::ReadWhole);
  ASSERT_EQ(store.PointCount(), 6);
  const std::vector<Xyz> expected = {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {0, 20, 0}, {2, 20, 0}, {0, 22, 0}};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(test::PointAt(store, i + 1), expected[i]) << i + 1;
}

// The header of a little-endian binary PLY of float vertices and faces with byte counts.
std::string BinaryPlyHead(std::uint64_t vertices, std::uint64_t faces) {
  return "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(vertices) +
         "\nproperty float x\nproperty float y\nproperty float z\nelement face " + std::to_string(faces) +
         "\nproperty list uchar int vertex_indices\nend_header\n";
}

struct RefusedCase {
  const char* name;
  std::string content;  // empty with `data`: the file of tests/data
  LoadResult result;
  const char* message;  // the whole status text
  bool data = false;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

const RefusedCase kRefused[] = {
    {"empty.obj", "", LoadResult::NoTriangles, "empty.obj: is empty"},
    {"empty.glb", "", LoadResult::NoTriangles, "empty.glb: is empty"},
    // Lines that are no OBJ statement are passed over: nothing is left.
    {"words.obj", "hello world\n", LoadResult::NoTriangles, "words.obj: no triangles (0 vertices)"},
    // A face naming a vertex the file does not have is left out, as in every format.
    {"far.obj", "v 0 0 0\nv 1 0 0\nf 1 2 9\n", LoadResult::NoTriangles,
     "far.obj: no triangles (2 vertices, 1 face naming vertices it does not have)"},
    // Index 0 names no vertex, nor does a negative one reaching back before the first.
    {"zero.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\nf -4 -2 -1\n", LoadResult::NoTriangles,
     "zero.obj: no triangles (3 vertices, 2 faces naming vertices it does not have)"},
    // A coordinate that is no number is no vertex of the file's: the file is refused.
    {"word.obj", "v 0 0 0\nv 1 0 0\nv 0 1 blah\nf 1 2 3\n", LoadResult::NotThisKind,
     "word.obj: not read as OBJ: line 3: \"blah\" is no number"},
    {"points.obj", "v 0 0 0\nv 1 0 0\np 1\np 2\n", LoadResult::NoTriangles,
     "points.obj: no triangles (2 vertices, 2 lines and points)"},
    {"formats_lines_only.obj", "", LoadResult::NoTriangles,
     "formats_lines_only.obj: no triangles (3 vertices, 3 lines and points)", true},
    {"formats_cut.ply", "", LoadResult::NotThisKind,
     "formats_cut.ply: not read as PLY: the file ends inside vertex 3 of 4", true},
    {"no_faces.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\n"
                     "property float z\nend_header\n1 2 3\n",
     LoadResult::NoTriangles, "no_faces.ply: no triangles (1 vertex)"},
    // A face list shorter than its count, the file ending there: once read as 254 triangles
    // of vertex 1 filled in for the indices it lacks. No vertex is made up.
    {"short_list.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                       "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
                       "0 0 0\n1 0 0\n0 1 0\n255 0 1 2\n",
     LoadResult::NotThisKind, ""},
    // Counts a file of a few dozen bytes cannot hold: a damaged file, not a shortage of memory.
    {"vertex_count.ply", BinaryPlyHead(4000000000, 1) + std::string(36, '\0') + '\3' + std::string(12, '\0'),
     LoadResult::NotThisKind, "vertex_count.ply: not read as PLY: the file ends inside vertex 5 of 4,000,000,000"},
    {"face_count.ply", BinaryPlyHead(3, 2000000000) + std::string(36, '\0') + '\3' + std::string(12, '\0'),
     LoadResult::NotThisKind, "face_count.ply: not read as PLY: the file ends inside face 2 of 2,000,000,000"},
    {"noise.3mf", "PK but no zip at all", LoadResult::NotThisKind,
     "noise.3mf: not read as 3MF: it is no zip package, which a 3MF file is"},
    // A list count of a hundred digits: the library asked for gigabytes.
    {"formats_huge_list_count.ply", "", LoadResult::NotThisKind,
     "formats_huge_list_count.ply: not read as PLY: the text ends, or holds no number, inside face 1 of 2", true},
    // OFF files the library would run past its arrays on (it ended the program) are refused first.
    {"formats_face_short_of_its_corners.off", "", LoadResult::NotThisKind,
     "formats_face_short_of_its_corners.off: not read as OFF: face 1 of 2 names 1 of 4 of its corners", true},
    {"far.off", "OFF\n3 2 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n3 0 1 7\n", LoadResult::NotThisKind,
     "far.off: not read as OFF: face 2 of 2 names a vertex the file does not have"},
    {"short.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n", LoadResult::NotThisKind,
     "short.off: not read as OFF: vertex 3 of 3 is not three numbers"},
    {"no_word.off", "3 1 0\n0 0 0\n", LoadResult::NotThisKind, "no_word.off: not read as OFF: the file does not begin with \"OFF\""},
    // The library's own check of the package fails; it used to end the program.
    {"formats_package_without_its_part.3mf", "", LoadResult::NotThisKind,
     "formats_package_without_its_part.3mf: not read as 3MF: the library's own check failed (mRootStream != nullptr)",
     true},
    // The library calls a glTF file whose JSON is broken one it has no reader for.
    {"brace.gltf", "{", LoadResult::NotThisKind,
     "brace.gltf: not read as glTF: its JSON text ends before it is complete (after 1 byte)"},
    {"cut.gltf", R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],"mes)",
     LoadResult::NotThisKind, "cut.gltf: not read as glTF: its JSON text ends before it is complete (after 87 bytes)"},
    {"nan_matrix.gltf", R"({"asset":{"version":"2.0"},"nodes":[{"matrix":[NaN,0,0,0]}]})", LoadResult::NotThisKind,
     "nan_matrix.gltf: not read as glTF: its JSON text is not valid at byte 48: invalid value"},
    {"blank.gltf", "  \n ", LoadResult::NotThisKind, "blank.gltf: not read as glTF: its JSON text is empty"},
    {"cut_chunk.glb", std::string("glTF\x02\x00\x00\x00\x1c\x00\x00\x00\x08\x00\x00\x00JSON{\"asset\"", 28),
     LoadResult::NotThisKind, "cut_chunk.glb: not read as GLB: its JSON text ends before it is complete (after 8 bytes)"},
    {"noise.glb", "glTF\x02\x00\x00\x00 and nothing", LoadResult::NotThisKind, ""},
    {"no_mesh.gltf", R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{}]})",
     LoadResult::NoTriangles, "no_mesh.gltf: no triangles (0 vertices)"},
};

class RefusedExchangeFile : public ::testing::TestWithParam<RefusedCase> {
 protected:
  test::TempFolder folder;
};

// A file that gives no triangle leaves the model shown as it was, and says why in one line.
TEST_P(RefusedExchangeFile, KeepsTheModelAndSaysWhy) {
  const RefusedCase& c = GetParam();
  const std::string path = c.data ? test::DataFile(c.name) : folder.Write(c.name, c.content);
  ModelStore store = test::SampleStore();
  const LoadOutcome outcome = LoadModelFile(store, path);
  EXPECT_EQ(outcome.result, c.result);
  EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
  EXPECT_FALSE(store.YUp);
  const std::string text = DescribeLoadOutcome(path, outcome);
  if (c.message[0] != '\0') {
    EXPECT_EQ(text, c.message);
  } else {
    // The library's own words, in one line after the file's name.
    EXPECT_EQ(text.rfind(std::string(c.name) + ": not read as ", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string(c.name).size() + 20) << text;
  }
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
}
INSTANTIATE_TEST_SUITE_P(Formats, RefusedExchangeFile, ::testing::ValuesIn(kRefused), [](const auto& row) { return FileCaseName(row.param.name); });

// Faces that name vertices the file does not have are left out, and the status says so.
TEST(ExchangeFile, FacesOutsideTheVerticesAreLeftOutAndTold) {
  const std::pair<const char*, const char*> files[] = {
      {"far.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
                  "element face 3\nproperty list uchar int vertex_indices\nend_header\n"
                  "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n3 0 1 7\n3 2 1 0\n"},
      {"far.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 8\nf 3 2 1\n"},
  };
  for (const auto& [name, content] : files) {
    test::TempFolder folder;
    const std::string path = folder.Write(name, content);
    ModelStore store;
    const LoadOutcome outcome = LoadModelFile(store, path);
    ASSERT_EQ(outcome.result, LoadResult::ReadPartly) << name;
    EXPECT_EQ(DescribeLoadOutcome(path, outcome),
              std::string(name) + ": 1 of 3 faces names a vertex the file does not have and is left out");
    ASSERT_EQ(store.TriangleCount(), 2) << name;
    EXPECT_EQ(test::CornersOf(store, 2), (Corners{3, 2, 1})) << name;
  }
}

TEST(ExchangeFile, NotOpenedSaysTheSystemsReason) {
  ModelStore store = test::SampleStore();
  const LoadOutcome outcome = LoadModelFile(store, "/no/such/folder/part.ply");
  EXPECT_EQ(outcome.result, LoadResult::NotOpened);
  EXPECT_EQ(DescribeLoadOutcome("/no/such/folder/part.ply", outcome),
            "Cannot open part.ply: no such file or directory");
  EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
}

}  // namespace
}  // namespace veltra

namespace veltra {
namespace {

// A stop asked while a reader reads ends its reading at its next look, and the model before
// stays.
TEST(ExchangeFile, AStopAskedDuringTheReadingEndsIt) {
  constexpr int kVertices = 200000;
  std::string obj, plyVertices, plyFaces;
  for (int i = 0; i < kVertices; ++i) {
    obj += "v " + std::to_string(i) + " 1 2\n";
    plyVertices += std::to_string(i) + " 1 2\n";
  }
  for (int i = 1; i + 2 <= kVertices; i += 3) {
    obj += "f " + std::to_string(i) + " " + std::to_string(i + 1) + " " + std::to_string(i + 2) + "\n";
    plyFaces += "3 " + std::to_string(i - 1) + " " + std::to_string(i) + " " + std::to_string(i + 1) + "\n";
  }
  const std::string ply = "ply\nformat ascii 1.0\nelement vertex " + std::to_string(kVertices) +
                          "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                          std::to_string(kVertices / 3) + "\nproperty list uchar int vertex_indices\nend_header\n" +
                          plyVertices + plyFaces;
  for (const auto& [name, content] : {std::pair{"large.obj", obj}, std::pair{"large.ply", ply}}) {
    test::TempFolder folder;
    const std::string path = folder.Write(name, content);
    BuildProgress progress;
    std::atomic<bool> done{false};
    // The watcher asks to stop as soon as the reading has said how much it has ahead.
    std::thread watcher([&] {
      while (!done && progress.total.load() == 0) std::this_thread::yield();
      progress.stop = true;
    });
    ModelStore store = test::SampleStore();
    const LoadOutcome outcome = LoadModelFile(store, path, &progress);
    done = true;
    watcher.join();
    EXPECT_EQ(outcome.result, LoadResult::Cancelled) << name;
    EXPECT_EQ(DescribeLoadOutcome(path, outcome), std::string(name) + ": loading cancelled");
    EXPECT_TRUE(test::SameModel(store, test::SampleStore())) << name;
  }
}

// A model that fits is read: the check before the reading weighs what the reading holds, and
// the model is weighed once its counts are known. (Guessed from the file's size, the model
// came out at several times what a text file's model takes, and a model that fitted was
// refused.) With a byte less than its model needs, it is refused.
TEST(ExchangeFile, AModelThatFitsIsReadAndOneThatDoesNotIsRefused) {
  constexpr int kSide = 150;  // a grid of shared vertices, two triangles a square
  std::string obj, plyVertices, plyFaces;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      obj += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
      plyVertices += std::to_string(x) + " " + std::to_string(y) + " 0\n";
    }
  int faces = 0;
  for (int y = 0; y + 1 < kSide; ++y)
    for (int x = 0; x + 1 < kSide; ++x) {
      const int a = y * kSide + x, b = a + 1, c = a + kSide, d = c + 1;
      for (const auto& [p, q, r] : {std::tuple{a, b, d}, std::tuple{a, d, c}}) {
        obj += "f " + std::to_string(p + 1) + " " + std::to_string(q + 1) + " " + std::to_string(r + 1) + "\n";
        plyFaces += "3 " + std::to_string(p) + " " + std::to_string(q) + " " + std::to_string(r) + "\n";
        ++faces;
      }
    }
  const std::string ply = "ply\nformat ascii 1.0\nelement vertex " + std::to_string(kSide * kSide) +
                          "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                          std::to_string(faces) + "\nproperty list uchar int vertex_indices\nend_header\n" +
                          plyVertices + plyFaces;
  for (const auto& [name, content, format] :
       {std::tuple{"grid.obj", obj, MeshFormat::Obj}, std::tuple{"grid.ply", ply, MeshFormat::Ply}}) {
    test::TempFolder folder;
    const std::string path = folder.Write(name, content);
    ModelStore store;
    ASSERT_EQ(ReadMeshFile(store, path, format, {content.size(), std::nullopt, nullptr}).result, MeshResult::Read)
        << name;
    const std::uint64_t modelNeeds = NeedsChecked().last;
    ModelStore fits;
    EXPECT_EQ(ReadMeshFile(fits, path, format, {content.size(), modelNeeds, nullptr}).result, MeshResult::Read)
        << name;
    EXPECT_EQ(fits.Triangles.size(), static_cast<std::size_t>(faces) + 1) << name;
    ModelStore short_of;
    const MeshOutcome refused = ReadMeshFile(short_of, path, format, {content.size(), modelNeeds - 1, nullptr});
    EXPECT_EQ(refused.result, MeshResult::TooLarge) << name;
    EXPECT_EQ(refused.triangles, faces) << name;  // refused with the counts the file holds
  }
}

}  // namespace
}  // namespace veltra
