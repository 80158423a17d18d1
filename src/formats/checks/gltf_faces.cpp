/*
 * Works out how many faces the default scene of a glTF text states, from accessor counts alone and
 * without reading any geometry. StatedFields takes the parser's events and fills one Stated with
 * plain lists, in which entries refer to each other by position. Indices are not checked during
 * the parse, since one may name something that comes later; PlacedFaces, MeshFaces and At follow
 * them afterwards and give nullopt at the first one that leads nowhere.
 */
#include "formats/checks/gltf_faces.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "formats/checks/json_roles.h"
#include "text/quantity_text.h"

namespace veltra {
namespace {

// Beyond any real file; sums stop here rather than overflow.
constexpr std::int64_t kMost = std::int64_t{1} << 62;
// Stands for an index or count that is absent or negative; At answers it with nullptr, so a
// missing reference ends in nullopt.
constexpr std::int64_t kNone = -1;

std::int64_t Add(std::int64_t a, std::int64_t b) { return std::min(kMost, a + b); }

struct Primitive {
  std::int64_t mode = 4;  // triangles, when the file names none
  std::int64_t indices = kNone;
  std::int64_t position = kNone;
};

struct Node {
  std::int64_t mesh = kNone;
  std::vector<std::int64_t> children;
};

struct Stated {
  // Stays 0 when the text names no scene, so the first one is taken.
  std::int64_t scene = 0;
  std::vector<std::vector<std::int64_t>> scenes;  // the root nodes of each
  std::vector<Node> nodes;
  std::vector<std::vector<Primitive>> meshes;
  // Holds kNone until a count is read, which keeps an accessor without one in its place in the
  // numbering.
  std::vector<std::int64_t> accessorCounts;
};

// Other also covers containers such as a morph target inside a primitive, so a POSITION in there
// does not replace the primitive's own.
enum class FieldRole { Other, Root, Scenes, Scene, SceneNodes, Nodes, Node, Children, Meshes, Mesh, Primitives,
                       Primitive, Attributes, Accessors, Accessor };

// The JSON's events, keeping only the fields above.
class StatedFields : public JsonRoles<StatedFields, FieldRole> {
 public:
  explicit StatedFields(Stated& out) : out_(out) {}

  // A number written as 3.0 reaches none of these four but the base's Default, which drops it, so
  // such a count stays kNone.
  bool Uint(unsigned v) { return Number(v); }
  bool Int(int v) { return Number(v); }
  bool Uint64(std::uint64_t v) { return Number(v > static_cast<std::uint64_t>(kMost) ? kMost : static_cast<std::int64_t>(v)); }
  bool Int64(std::int64_t v) { return Number(v); }

 private:
  friend class JsonRoles<StatedFields, FieldRole>;
  using Role = FieldRole;

  std::optional<Role> RoleOf(bool object) { return object ? ObjectRole() : ArrayRole(); }
  // Runs before the new container is pushed, so Inside() is still the parent and KeyNow() the key
  // it stands under. The entry is appended here, which makes back() in Number the one being read.
  Role ObjectRole() {
    const Role parent = Inside();
    if (Depth() == 0) return Role::Root;
    if (parent == Role::Scenes) {
      out_.scenes.emplace_back();
      return Role::Scene;
    }
    if (parent == Role::Nodes) {
      out_.nodes.emplace_back();
      return Role::Node;
    }
    if (parent == Role::Meshes) {
      out_.meshes.emplace_back();
      return Role::Mesh;
    }
    if (parent == Role::Primitives) {
      out_.meshes.back().emplace_back();
      return Role::Primitive;
    }
    if (parent == Role::Accessors) {
      out_.accessorCounts.push_back(kNone);
      return Role::Accessor;
    }
    if (parent == Role::Primitive && KeyNow() == "attributes") return Role::Attributes;
    return Role::Other;
  }
  Role ArrayRole() const {
    const Role parent = Inside();
    if (parent == Role::Root) {
      if (KeyNow() == "scenes") return Role::Scenes;
      if (KeyNow() == "nodes") return Role::Nodes;
      if (KeyNow() == "meshes") return Role::Meshes;
      if (KeyNow() == "accessors") return Role::Accessors;
    }
    if (parent == Role::Scene && KeyNow() == "nodes") return Role::SceneNodes;
    if (parent == Role::Node && KeyNow() == "children") return Role::Children;
    if (parent == Role::Mesh && KeyNow() == "primitives") return Role::Primitives;
    return Role::Other;
  }
  bool Number(std::int64_t v) {
    if (v < 0) v = kNone;  // names nothing
    switch (Inside()) {
      case Role::Root:
        if (KeyNow() == "scene") out_.scene = v;
        break;
      case Role::SceneNodes:
        out_.scenes.back().push_back(v);
        break;
      case Role::Node:
        if (KeyNow() == "mesh") out_.nodes.back().mesh = v;
        break;
      case Role::Children:
        out_.nodes.back().children.push_back(v);
        break;
      case Role::Primitive:
        if (KeyNow() == "mode") out_.meshes.back().back().mode = v;
        if (KeyNow() == "indices") out_.meshes.back().back().indices = v;
        break;
      case Role::Attributes:
        if (KeyNow() == "POSITION") out_.meshes.back().back().position = v;
        break;
      case Role::Accessor:
        if (KeyNow() == "count") out_.accessorCounts.back() = v;
        break;
      default:
        break;
    }
    return true;
  }

  Stated& out_;
};

template <class T>
const T* At(const std::vector<T>& items, std::int64_t i) {
  return i >= 0 && static_cast<std::uint64_t>(i) < items.size() ? &items[static_cast<std::size_t>(i)] : nullptr;
}

// The faces a primitive of `count` indices (or vertices) gives in the library's reading.
std::optional<std::int64_t> ModeFaces(std::int64_t mode, std::int64_t count) {
  // Integer division drops an incomplete last face: 7 indices in mode 4 give 2 triangles. Strips
  // and fans need the max, as 1 index in mode 5 would give -1.
  switch (mode) {
    case 0: return count;                            // points
    case 1: return count / 2;                        // lines
    case 2: return count;                            // line loop
    case 3: return std::max<std::int64_t>(0, count - 1);  // line strip
    case 4: return count / 3;                        // triangles
    case 5:                                          // triangle strip
    case 6: return std::max<std::int64_t>(0, count - 2);  // triangle fan
    default: return std::nullopt;
  }
}

std::optional<std::int64_t> MeshFaces(const Stated& s, const std::vector<Primitive>& mesh) {
  std::int64_t faces = 0;
  for (const Primitive& p : mesh) {
    // A primitive with neither accessor looks up kNone, gets nullptr and makes the whole mesh
    // unknown; a mesh without primitives gives 0.
    const std::int64_t* count = At(s.accessorCounts, p.indices != kNone ? p.indices : p.position);
    if (count == nullptr || *count < 0) return std::nullopt;
    const std::optional<std::int64_t> f = ModeFaces(p.mode, *count);
    if (!f) return std::nullopt;
    faces = Add(faces, *f);
  }
  return faces;
}

// The faces below each node, its own mesh's and its children's, found without recursion; a
// node reached twice counts twice, as the library places it twice.
std::optional<std::int64_t> PlacedFaces(const Stated& s, const std::vector<std::int64_t>& roots) {
  enum : unsigned char { kUnseen, kOpen, kDone };
  // kOpen marks the nodes on `path`, kDone those whose `below` is final.
  std::vector<unsigned char> state(s.nodes.size(), kUnseen);
  std::vector<std::int64_t> below(s.nodes.size(), 0);
  std::vector<std::pair<std::size_t, std::size_t>> path;  // node, next child
  std::int64_t total = 0;
  for (const std::int64_t root : roots) {
    if (At(s.nodes, root) == nullptr) return std::nullopt;
    const auto r = static_cast<std::size_t>(root);
    if (state[r] == kUnseen) {
      state[r] = kOpen;
      path.emplace_back(r, 0);
    }
    while (!path.empty()) {
      // These are references into `path`, and the emplace_back further down may move its storage,
      // so the loop continues right after it without touching them again.
      auto& [n, next] = path.back();
      const Node& node = s.nodes[n];
      if (next < node.children.size()) {
        const std::int64_t child = node.children[next++];
        if (At(s.nodes, child) == nullptr) return std::nullopt;
        const auto c = static_cast<std::size_t>(child);
        if (state[c] == kOpen) return std::nullopt;  // a loop: the library refuses it
        if (state[c] == kUnseen) {
          state[c] = kOpen;
          path.emplace_back(c, 0);
        }
        continue;
      }
      std::int64_t faces = 0;
      if (node.mesh != kNone) {
        const std::vector<Primitive>* mesh = At(s.meshes, node.mesh);
        if (mesh == nullptr) return std::nullopt;
        const std::optional<std::int64_t> own = MeshFaces(s, *mesh);
        if (!own) return std::nullopt;
        faces = *own;
      }
      // The children are all done by now, so their sums are final. With node 0 listing node 1
      // twice and node 1 holding 12 faces, below[1] is 12 and below[0] is 24, though node 1 was
      // walked once.
      for (const std::int64_t child : node.children) faces = Add(faces, below[static_cast<std::size_t>(child)]);
      below[n] = faces;
      state[n] = kDone;
      path.pop_back();
    }
    // Added outside the walk, so a root that is already done, being listed twice or also a child
    // of another root, counts again.
    total = Add(total, below[r]);
  }
  return total;
}

// The parser's reason in the program's words: where, and what it found there.
std::string JsonProblem(const rapidjson::Reader& reader, std::size_t size) {
  const rapidjson::ParseErrorCode code = reader.GetParseErrorCode();
  const std::size_t at = reader.GetErrorOffset();
  if (code == rapidjson::kParseErrorDocumentEmpty) return "its JSON text is empty";
  // A failure at or past the end means the parser wanted more text. An earlier one is counted from
  // 1 below, so offset 41 is told as byte 42.
  if (at >= size)
    return "its JSON text ends before it is complete (after " + GroupedNumber(static_cast<std::int64_t>(size)) +
           (size == 1 ? " byte)" : " bytes)");
  std::string why = rapidjson::GetParseError_En(code);
  if (!why.empty() && why.back() == '.') why.pop_back();
  if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
  return "its JSON text is not valid at byte " + GroupedNumber(static_cast<std::int64_t>(at) + 1) + ": " + why;
}

}  // namespace

std::optional<std::int64_t> StatedSceneFaces(std::string_view json, std::string* jsonProblem) {
  Stated stated;
  StatedFields fields(stated);
  rapidjson::Reader reader;
  rapidjson::MemoryStream stream(json.data(), json.size());
  // The iterative flag keeps nesting off the call stack, and kParseStopWhenDoneFlag ends after the
  // root value, so bytes that follow it are no error.
  reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(stream, fields);
  if (reader.HasParseError()) {
    // Set for broken JSON alone; the other nullopt returns leave it untouched, which is how a
    // caller tells the two apart.
    if (jsonProblem != nullptr) *jsonProblem = JsonProblem(reader, json.size());
    return std::nullopt;
  }
  const std::vector<std::int64_t>* roots = At(stated.scenes, stated.scene);
  if (roots == nullptr) return std::nullopt;
  return PlacedFaces(stated, *roots);
}

}  // namespace veltra
