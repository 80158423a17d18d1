/*
 * Measures how deep the nodes of a glTF text nest, using loops and vectors in place of recursion.
 * NodeLinks turns the parser's events into a node count and a list of parent and child pairs;
 * MostLevels sorts those pairs by parent and walks them for the longest chain; GltfNestingProblem
 * words the result against the limit. For a binary file, ReadGlbJson first takes the JSON chunk
 * out, after comparing its claimed length with the file's size.
 */
#include "formats/checks/gltf_nesting.h"

#include <rapidjson/reader.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "formats/checks/json_roles.h"
#include "text/quantity_text.h"

namespace veltra {
namespace {

// The library's JSON parser recurses once per bracket too; a real glTF file nests ten deep.
constexpr std::size_t kMostJsonLevels = 1000;

// What a container is: the key it stands under, in which container depth.
enum class LinkRole { Other, NodeList, Node, Children };

// The JSON's events, keeping only which node names which as its child.
class NodeLinks : public JsonRoles<NodeLinks, LinkRole> {
 public:
  bool Uint(unsigned value) { return Index(value); }
  bool Int(int value) { return value < 0 || Index(static_cast<unsigned>(value)); }

  bool TooDeep() const { return tooDeep_; }
  std::uint64_t Nodes() const { return nodes_; }
  const std::vector<std::pair<std::uint64_t, std::uint64_t>>& Links() const { return links_; }

 private:
  friend class JsonRoles<NodeLinks, LinkRole>;
  using Role = LinkRole;

  std::optional<Role> RoleOf(bool object) {
    // Depth() does not count the container opening now: with 1,000 open the next one is refused,
    // and nullopt makes the parser stop there.
    if (Depth() >= kMostJsonLevels) {
      tooDeep_ = true;
      return std::nullopt;
    }
    const Role parent = Inside();
    // Depth 1 is inside the root object; the `nodes` list of a scene opens at depth 3 and is no
    // NodeList.
    if (!object && Depth() == 1 && KeyNow() == "nodes") return Role::NodeList;
    if (object && parent == Role::NodeList) {
      ++nodes_;
      return Role::Node;
    }
    if (!object && parent == Role::Node && KeyNow() == "children") return Role::Children;
    return Role::Other;
  }
  bool Index(unsigned child) {
    // The open node was counted as it opened, so its number is nodes_ - 1.
    if (Inside() == Role::Children) links_.emplace_back(nodes_ - 1, child);
    return true;
  }

  std::uint64_t nodes_ = 0;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> links_;
  bool tooDeep_ = false;
};

// The most levels any chain of children has (a node alone is one level). A node that is its
// own descendant is not followed round again: the library refuses such files itself.
std::uint64_t MostLevels(std::uint64_t nodes, const std::vector<std::pair<std::uint64_t, std::uint64_t>>& links) {
  // first[n] to first[n + 1] will bound the children of node n. Links (0,1), (0,2), (1,2) among 3
  // nodes give first = 0, 2, 3, 3 and children = 1, 2, 2. A child number past the last node is
  // left out of both passes alike, which keeps the ranges exactly filled.
  std::vector<std::uint64_t> first(nodes + 1, 0);
  for (const auto& [parent, child] : links)
    if (child < nodes) ++first[parent + 1];
  for (std::uint64_t n = 0; n < nodes; ++n) first[n + 1] += first[n];
  std::vector<std::uint64_t> children(first[nodes]);
  std::vector<std::uint64_t> fill(first.begin(), first.end() - 1);
  for (const auto& [parent, child] : links)
    if (child < nodes) children[fill[parent]++] = child;

  enum : unsigned char { kUnseen, kOpen, kDone };
  std::vector<unsigned char> state(nodes, kUnseen);
  std::vector<std::uint64_t> levels(nodes, 1);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> path;  // node, next child to look at
  std::uint64_t most = 0;
  // Starts from each node, not just a scene's roots, so a chain outside all scenes counts as well.
  for (std::uint64_t start = 0; start < nodes; ++start) {
    if (state[start] != kUnseen) continue;
    state[start] = kOpen;
    path.emplace_back(start, first[start]);
    while (!path.empty()) {
      auto& [node, next] = path.back();
      if (next == first[node + 1]) {
        state[node] = kDone;
        most = std::max(most, levels[node]);
        // Copied before pop_back, which ends the entry `node` refers to. In the example above node
        // 2 has 1 level, node 1 gets 2 and node 0 gets 3.
        const std::uint64_t below = levels[node];
        path.pop_back();
        if (!path.empty()) levels[path.back().first] = std::max(levels[path.back().first], below + 1);
        continue;
      }
      const std::uint64_t child = children[next++];
      // A child still open is an ancestor or the node itself; its link matches neither branch, so
      // a loop cannot keep the walk going.
      if (state[child] == kUnseen) {
        state[child] = kOpen;
        path.emplace_back(child, first[child]);
      } else if (state[child] == kDone) {
        levels[node] = std::max(levels[node], levels[child] + 1);
      }
    }
  }
  return most;
}

std::uint32_t Word(const char* at) {
  const auto* b = reinterpret_cast<const unsigned char*>(at);
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

}  // namespace

std::optional<std::string> GltfNestingProblem(std::string_view json, std::uint64_t mostLevels) {
  NodeLinks links;
  rapidjson::Reader reader;
  rapidjson::MemoryStream stream(json.data(), json.size());
  reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(stream, links);
  // The parse error is not looked at: the links read up to there are measured. TooDeep comes
  // first, as the links are then incomplete.
  if (links.TooDeep())
    return "its JSON nests more than " + GroupedNumber(static_cast<std::int64_t>(kMostJsonLevels)) + " deep";
  const std::uint64_t levels = MostLevels(links.Nodes(), links.Links());
  if (levels <= mostLevels) return std::nullopt;
  return "its nodes nest " + GroupedNumber(static_cast<std::int64_t>(levels)) + " deep; at most " +
         GroupedNumber(static_cast<std::int64_t>(mostLevels)) + " are read";
}

GlbJson ReadGlbJson(const std::string& path) {
  GlbJson out;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return out;
  const auto fileBytes = static_cast<std::uint64_t>(in.tellg());
  char head[20];
  in.seekg(0);
  if (fileBytes < sizeof head || !in.read(head, sizeof head) || std::memcmp(head, "glTF", 4) != 0)
    return out;  // the library says what is wrong with these
  // Version 1 names its content's length and form where version 2 names its first chunk's.
  const std::uint32_t version = Word(head + 4);
  const std::uint64_t chunkBytes = Word(head + 12);
  const bool json = version == 1 ? Word(head + 16) == 0 : std::memcmp(head + 16, "JSON", 4) == 0;
  // The file has at least 20 bytes by now, so the subtraction cannot wrap: 1,000 bytes leave 980
  // for the chunk. Testing this before `text` is made keeps a false length from allocating up to 4
  // GiB.
  if (chunkBytes > fileBytes - sizeof head) {
    out.problem = "its first chunk claims " + GroupedNumber(static_cast<std::int64_t>(chunkBytes)) +
                  " bytes; the file holds " + GroupedNumber(static_cast<std::int64_t>(fileBytes - sizeof head)) +
                  " after its headers";
    return out;
  }
  if (!json) return out;
  std::string text(chunkBytes, '\0');
  // Reading goes on at byte 20, where the head ended; a short read leaves `json` unset.
  if (in.read(text.data(), static_cast<std::streamsize>(chunkBytes))) out.json = std::move(text);
  return out;
}

std::optional<std::string> GlbNestingProblem(const std::string& path, std::uint64_t mostLevels) {
  const GlbJson glb = ReadGlbJson(path);
  if (glb.problem || !glb.json) return glb.problem;
  return GltfNestingProblem(*glb.json, mostLevels);
}

}  // namespace veltra
