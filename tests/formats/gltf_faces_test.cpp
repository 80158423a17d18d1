// The library's glTF reader drops a face whose indices name a vertex the primitive does not
// have, without a word; the faces the file states are worked out from its JSON so that those
// it left out are told, as the other formats tell theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/checks/gltf_faces.h"
#include "sources/model_files.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

// One table row: the whole JSON text handed to StatedSceneFaces and the answer it must give, with
// `what` printed when the two differ.
struct StatedCase {
  const char* what;
  std::string json;
  // An empty optional means the count cannot be told from the JSON, which is a different answer
  // from 0, a scene that states no face.
  std::optional<std::int64_t> faces;
};

// Accessor 0 counts 4 (the positions), 1 counts 6, 2 counts 7 and 3 counts 2.
std::string WithAccessors(const std::string& rest) {
  // `rest` follows the accessor array's comma, so it must hold at least one member and must not
  // end in a comma.
  return R"({"asset":{"version":"2.0"},"accessors":[{"count":4},{"count":6},{"count":7},{"count":2}],)" + rest +
         "}";
}

TEST(StatedSceneFaces, CountsWhatTheDefaultSceneStates) {
  // Names no default scene, so these cases also check that the sole scene is counted then. The
  // trailing comma lets "meshes" follow directly.
  const std::string oneNode = R"("scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)";
  const StatedCase cases[] = {
      {"triangles by index", WithAccessors(oneNode + R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}])"), 2},
      {"a count short of a triangle", WithAccessors(oneNode + R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":2}]}])"), 2},
      {"no indices: the vertices", WithAccessors(oneNode + R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}])"), 1},
      {"strip and fan", WithAccessors(oneNode + R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":2,"mode":5},)"
                                                R"({"attributes":{"POSITION":0},"indices":1,"mode":6}]}])"), 5 + 4},
      {"points and lines", WithAccessors(oneNode + R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":2,"mode":0},)"
                                                   R"({"attributes":{"POSITION":0},"indices":2,"mode":1},)"
                                                   R"({"attributes":{"POSITION":0},"indices":2,"mode":2},)"
                                                   R"({"attributes":{"POSITION":0},"indices":2,"mode":3}]}])"), 7 + 3 + 7 + 6},
      {"a strip too short for a face", WithAccessors(oneNode + R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":3,"mode":5}]}])"), 0},
      // Node 0 holds mesh 1 and has node 1, holding mesh 0, as its child twice over.
      {"children and a mesh placed twice",
       WithAccessors(R"("scenes":[{"nodes":[0,1]}],"nodes":[{"mesh":1,"children":[1,1]},{"mesh":0}],)"
                     R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]},)"
                     R"({"primitives":[{"attributes":{"POSITION":0},"indices":2}]}])"), 2 + 3 * 2},
      {"the scene the file names",
       WithAccessors(R"("scene":1,"scenes":[{"nodes":[0]},{"nodes":[1]}],"nodes":[{"mesh":0},{"mesh":1}],)"
                     R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]},)"
                     R"({"primitives":[{"attributes":{"POSITION":0},"indices":2,"mode":5}]}])"), 5},
      {"a mesh no node names", WithAccessors(oneNode + R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]},)"
                                                       R"({"primitives":[{"attributes":{"POSITION":0},"indices":2}]}])"), 2},
      // What the file does not say leaves the library's reading unquestioned.
      {"no scenes", WithAccessors(R"("nodes":[{"mesh":0}],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}])"), std::nullopt},
      {"an accessor it does not have", WithAccessors(oneNode + R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":9}]}])"), std::nullopt},
      {"a mesh it does not have", WithAccessors(oneNode + R"("meshes":[])"), std::nullopt},
      {"a mode the library does not know", WithAccessors(oneNode + R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"mode":7}]}])"), std::nullopt},
      {"nodes in a loop", WithAccessors(R"("scenes":[{"nodes":[0]}],"nodes":[{"children":[1]},{"children":[0],"mesh":0}],)"
                                        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}])"), std::nullopt},
      {"no JSON", "{\"scenes\":[", std::nullopt},
  };
  // Comparing the optionals tells an unknown count from zero. The looped nodes also check that the
  // walk through the children comes to an end.
  for (const StatedCase& c : cases) EXPECT_EQ(StatedSceneFaces(c.json), c.faces) << c.what;
}

// Encodes three bytes at a time as four digits and fills a short last group with '='. The single
// byte 'M' (77) gives digits 19 and 16, so "TQ==".
std::string Base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = 0;
    // The cast to an unsigned byte keeps one of 0x80 or above from being sign-extended over the
    // bits already gathered. Bytes missing from the last group enter as zeros, so `v` holds 24
    // bits and the shifts below stay the same.
    for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
    // A group of n bytes fills n + 1 digits, hence `k <= n`: one byte gives two digits and two
    // '=', three bytes give four digits.
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// Copies the values as they lie in memory, so T must be a plain number type. The order is the
// machine's own, and it matches glTF's only where that is little-endian.
template <class T>
std::string Bytes(const std::vector<T>& values) {
  return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// Four vertices of a unit square, the given 16-bit indices, and `nodes` nodes that each place
// the one mesh. Its buffer is the JSON's own (base64) in a .gltf, the BIN chunk in a .glb.
struct Square {
  std::string json;
  // Filled in both forms. Gltf drops it because the JSON already carries it, while Glb appends it
  // as the second chunk.
  std::string buffer;
};

Square SquareGltf(const std::vector<std::uint16_t>& indices, int mode, int nodes, bool binary) {
  Square square;
  // Three indices take 6 bytes and are padded to 8. Glb relies on this: it pads its JSON but takes
  // the buffer's length as it is, and a GLB chunk must be a multiple of 4 bytes long.
  std::string index = Bytes(indices);
  while (index.size() % 4 != 0) index += '\0';
  square.buffer = Bytes(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}) + index;
  std::string sceneNodes, nodeList;
  // The nodes carry no transform, so the copies coincide, yet each adds the mesh's faces to the
  // scene's count.
  for (int n = 0; n < nodes; ++n) {
    if (n > 0) {
      sceneNodes += ',';
      nodeList += ',';
    }
    sceneNodes += std::to_string(n);
    nodeList += R"({"mesh":0})";
  }
  // Without a uri, the buffer stands for the GLB's binary chunk. The text starts with a comma
  // because it goes right after the byteLength value.
  const std::string uri =
      binary ? std::string() : R"(,"uri":"data:application/octet-stream;base64,)" + Base64(square.buffer) + "\"";
  // The positions take 4 * 3 * 4 = 48 bytes, which is where the index view starts. That view's
  // length and the accessor's count come from the unpadded indices, so padding is not read as an
  // index.
  square.json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[)" + sceneNodes + R"(]}],"nodes":[)" +
                nodeList + R"(],"meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1,"mode":)" +
                std::to_string(mode) + R"(}]}],"buffers":[{"byteLength":)" + std::to_string(square.buffer.size()) + uri +
                R"(}],"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":48},{"buffer":0,"byteOffset":48,"byteLength":)" +
                std::to_string(indices.size() * 2) +
                R"(}],"accessors":[{"bufferView":0,"componentType":5126,"count":4,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
                R"({"bufferView":1,"componentType":5123,"count":)" +
                std::to_string(indices.size()) + R"(,"type":"SCALAR"}]})";
  return square;
}

std::string Word(std::uint32_t v) { return Bytes(std::vector<std::uint32_t>{v}); }

std::string Gltf(const std::vector<std::uint16_t>& indices, int mode, int nodes = 1) {
  return SquareGltf(indices, mode, nodes, false).json;
}

// Spaces pad the JSON because they are still valid JSON after its end. Both lengths are taken
// after the padding.
std::string Glb(const std::vector<std::uint16_t>& indices, int mode, int nodes = 1) {
  Square square = SquareGltf(indices, mode, nodes, true);
  while (square.json.size() % 4 != 0) square.json += ' ';
  const auto json = static_cast<std::uint32_t>(square.json.size());
  const auto bin = static_cast<std::uint32_t>(square.buffer.size());
  // The total covers the 12-byte file header and an 8-byte header before each chunk. The zero
  // after "BIN" is added as a string of its own, since a zero inside the literal would end it
  // there.
  return "glTF" + Word(2) + Word(12 + 8 + json + 8 + bin) + Word(json) + "JSON" + square.json + Word(bin) + "BIN" +
         std::string(1, '\0') + square.buffer;
}

// `triangles` counts what the model holds afterwards over all nodes, and `message` is the whole
// status text, empty for a file read whole.
struct LeftOutCase {
  const char* name;
  std::string content;
  LoadResult result;
  std::int32_t triangles;
  const char* message;
};

// Stated faces are counted per placement: two faces, one naming vertex 7, placed by two nodes give
// 4 stated, 2 left out and 2 kept. The whole files check that nothing is reported when no face is
// missing.
TEST(GltfFaces, ThoseTheLibraryLeavesOutAreTold) {
  const LeftOutCase cases[] = {
      {"whole.gltf", Gltf({0, 1, 2, 1, 3, 2}, 4), LoadResult::ReadWhole, 2, ""},
      {"first_index_out.gltf", Gltf({60000, 1, 2, 1, 3, 2}, 4), LoadResult::ReadPartly, 1,
       "first_index_out.gltf: 1 of 2 faces names a vertex the file does not have and is left out"},
      {"first_index_out.glb", Glb({60000, 1, 2, 1, 3, 2}, 4), LoadResult::ReadPartly, 1,
       "first_index_out.glb: 1 of 2 faces names a vertex the file does not have and is left out"},
      // Index 4 is in three of the strip's four triangles.
      {"strip.gltf", Gltf({0, 1, 2, 4, 2, 3}, 5), LoadResult::ReadPartly, 1,
       "strip.gltf: 3 of 4 faces name a vertex the file does not have and are left out"},
      {"placed_twice.gltf", Gltf({0, 1, 7, 1, 3, 2}, 4, 2), LoadResult::ReadPartly, 2,
       "placed_twice.gltf: 2 of 4 faces name a vertex the file does not have and are left out"},
      {"whole_placed_twice.glb", Glb({0, 1, 2, 1, 3, 2}, 4, 2), LoadResult::ReadWhole, 4, ""},
      {"part.gltf", test::ReadBytes(test::DataFile("app_l_part.gltf")), LoadResult::ReadWhole, 4, ""},
  };
  for (const LeftOutCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    // The bin file must be in the folder before the load, because the glTF copy is loaded from
    // there and not from tests/data. It keeps its own name although the copy is renamed.
    if (std::string(c.name) == "part.gltf") folder.Write("app_l_part.bin", test::ReadBytes(test::DataFile("app_l_part.bin")));
    const std::string path = folder.Write(c.name, c.content);
    ModelStore store;
    const LoadOutcome outcome = LoadModelFile(store, path);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(store.TriangleCount(), c.triangles);
    EXPECT_EQ(DescribeLoadOutcome(path, outcome), c.message);
  }
}

}  // namespace
}  // namespace veltra
