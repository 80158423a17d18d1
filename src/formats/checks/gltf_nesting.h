#pragma once
// assimp 5.2's glTF reader reads a node's children by calling itself once per level, so a
// chain of nodes nested deep enough runs the reading thread out of stack and ends the program
// (20,000 levels did on an 8 MB stack). The nesting is measured here first, without recursion.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltra {

// Deeper than this is refused. 10,000 levels read on an 8 MB stack and 20,000 did not, so a
// level takes well under 800 bytes there; 1,000 levels stay below 1 MB, which leaves room on
// the smallest stack a thread here gets (2 MB when the stack limit is unlimited) and under
// the sanitizers' larger frames. Real scenes nest a few dozen levels.
inline constexpr std::uint64_t kMostNodeLevels = 1000;

// Nothing when the glTF text (.gltf) may go to the library; otherwise why not
// ("its nodes nest 20,000 deep; at most 1,000 are read"). Text that is no JSON, or nodes the
// library refuses on its own, are left to the library's words.
std::optional<std::string> GltfNestingProblem(std::string_view json, std::uint64_t mostLevels = kMostNodeLevels);

// The JSON chunk of the binary glTF file (.glb) at `path`, read after its 12-byte header and the
// first chunk's length are checked against the file's size: `problem` when they do not fit,
// no `json` when the file is no such file or its first chunk is not the JSON one (the library
// has its own words for those).
struct GlbJson {
  std::optional<std::string> problem;
  std::optional<std::string> json;
};
GlbJson ReadGlbJson(const std::string& path);

// The same for the binary glTF file (.glb) at `path`: its 12-byte header and the first chunk's
// length are checked against the file's size, and that chunk, when it is the JSON one, is
// measured. Only the headers and that chunk are read.
std::optional<std::string> GlbNestingProblem(const std::string& path, std::uint64_t mostLevels = kMostNodeLevels);

}  // namespace veltra
