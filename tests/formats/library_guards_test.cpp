// Files the library itself cannot be trusted with: node chains deep enough to run its
// recursion out of stack, and files a model names that are no regular files (a FIFO there
// made the library wait forever).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "formats/checks/gltf_nesting.h"
#include "sources/model_files.h"
#include "sources_test_support.h"

namespace veltra {
namespace {

// `levels` nodes, each the only child of the one before; the scene starts at node 0.
std::string NodeChain(int levels) {
  std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[)";
  for (int i = 0; i < levels; ++i) {
    if (i > 0) json += ",";
    json += i + 1 < levels ? R"({"children":[)" + std::to_string(i + 1) + "]}" : "{}";
  }
  return json + "]}";
}

std::string Word(std::uint32_t v) {
  std::string w(4, '\0');
  for (int i = 0; i < 4; ++i) w[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
  return w;
}

// A binary glTF of one JSON chunk; `claimed` is the length its chunk header states.
std::string Glb(std::string json, std::optional<std::uint32_t> claimed = std::nullopt) {
  while (json.size() % 4 != 0) json += ' ';
  const auto length = static_cast<std::uint32_t>(json.size());
  return "glTF" + Word(2) + Word(20 + length) + Word(claimed.value_or(length)) + "JSON" + json;
}

struct GuardCase {
  const char* name;
  std::string content;
  const char* message;  // the whole status text
};

void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

const GuardCase kGuarded[] = {
    // 20,000 levels ended the program inside the library.
    {"deep.gltf", NodeChain(20000), "deep.gltf: not read as glTF: its nodes nest 20,000 deep; at most 1,000 are read"},
    {"deep.glb", Glb(NodeChain(20000)), "deep.glb: not read as GLB: its nodes nest 20,000 deep; at most 1,000 are read"},
    {"just_deeper.gltf", NodeChain(1001),
     "just_deeper.gltf: not read as glTF: its nodes nest 1,001 deep; at most 1,000 are read"},
    // At the bound the library reads it: no mesh, so no triangles, but no refusal either.
    {"at_bound.gltf", NodeChain(1000), "at_bound.gltf: no triangles (0 vertices)"},
    {"at_bound.glb", Glb(NodeChain(1000)), "at_bound.glb: no triangles (0 vertices)"},
    // The library's JSON parser recurses per bracket as well.
    {"brackets.gltf", std::string(100000, '['), "brackets.gltf: not read as glTF: its JSON nests more than 1,000 deep"},
    {"lying_chunk.glb", Glb(NodeChain(2), 3724543172u),
     "lying_chunk.glb: not read as GLB: its first chunk claims 3,724,543,172 bytes; the file holds 92 after its headers"},
};

class GuardedFile : public ::testing::TestWithParam<GuardCase> {
 protected:
  test::TempFolder folder;
};

TEST_P(GuardedFile, KeepsTheModelAndSaysWhy) {
  const GuardCase& c = GetParam();
  const std::string path = folder.Write(c.name, c.content);
  ModelStore store = test::SampleStore();
  const LoadOutcome outcome = LoadModelFile(store, path);
  EXPECT_NE(outcome.result, LoadResult::ReadWhole);
  EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
  EXPECT_EQ(DescribeLoadOutcome(path, outcome), c.message);
}
INSTANTIATE_TEST_SUITE_P(Formats, GuardedFile, ::testing::ValuesIn(kGuarded), [](const auto& row) {
  std::string name = row.param.name;
  for (char& ch : name)
    if (ch == '.') ch = '_';
  return name;
});

struct NestingCase {
  const char* what;
  const char* json;
  std::uint64_t most;
  const char* problem;  // empty: none
};

// The longest chain counts, wherever it starts; a loop is not followed round; "nodes" counts
// only at the top of the file.
const NestingCase kNesting[] = {
    {"two branches, the longer counts", R"({"nodes":[{"children":[1,2]},{},{"children":[3]},{}]})", 2,
     "its nodes nest 3 deep; at most 2 are read"},
    {"a chain not listed in order", R"({"nodes":[{},{"children":[2]},{"children":[0]}]})", 2,
     "its nodes nest 3 deep; at most 2 are read"},
    {"a shared child", R"({"nodes":[{"children":[2]},{"children":[2]},{}]})", 2, ""},
    {"a loop", R"({"nodes":[{"children":[1]},{"children":[0]}]})", 2, ""},
    {"children beyond the nodes", R"({"nodes":[{"children":[7,-1,1]},{}]})", 2, ""},
    {"nodes inside a scene", R"({"scenes":[{"nodes":[{"children":[0]}]}],"nodes":[{},{}]})", 1, ""},
    {"no JSON", "not json at all", 1, ""},
};

TEST(GltfNesting, MeasuresTheLongestChainOfChildren) {
  for (const NestingCase& c : kNesting) {
    const std::optional<std::string> problem = GltfNestingProblem(c.json, c.most);
    EXPECT_EQ(problem.value_or(""), c.problem) << c.what;
  }
}

// A FIFO named inside a model: opening it would wait for a writer that never comes. The test
// ending at all is the check that nothing waits.
class NamedFifo : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0); }
  test::TempFolder folder;
};

TEST_F(NamedFifo, AsAnObjMaterialLibraryIsPassedOver) {
  const std::string path = folder.Write("part.obj", "mtllib fifo\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  ModelStore store;
  const LoadOutcome outcome = LoadModelFile(store, path);
  EXPECT_EQ(outcome.result, LoadResult::ReadWhole) << DescribeLoadOutcome(path, outcome);
  EXPECT_EQ(store.TriangleCount(), 1);
}

TEST_F(NamedFifo, AsAGltfBufferIsRefused) {
  const std::string path = folder.Write(
      "part.gltf", R"({"asset":{"version":"2.0"},"buffers":[{"uri":"fifo","byteLength":36}],)"
                   R"("bufferViews":[{"buffer":0,"byteLength":36}],)"
                   R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]}],)"
                   R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],"nodes":[{"mesh":0}],)"
                   R"("scenes":[{"nodes":[0]}],"scene":0})");
  ModelStore store = test::SampleStore();
  const LoadOutcome outcome = LoadModelFile(store, path);
  EXPECT_EQ(outcome.result, LoadResult::NotThisKind);
  EXPECT_TRUE(test::SameModel(store, test::SampleStore()));
  EXPECT_EQ(DescribeLoadOutcome(path, outcome).rfind("part.gltf: not read as glTF: ", 0), 0u)
      << DescribeLoadOutcome(path, outcome);
}

}  // namespace
}  // namespace veltra
