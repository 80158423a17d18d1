#pragma once
// assimp 5.2's glTF reader drops, without a word, every face whose indices name a vertex the
// primitive does not have. What the file states is worked out here from its JSON alone (the
// index and position accessors' counts under each primitive's mode), so that the faces the
// library left out can be told as the other formats tell theirs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltra {

// The faces the default scene places, every placement of a mesh counted, as the file states
// them; nullopt when the JSON does not say (no scene, an accessor or mesh it does not have,
// a mode the library does not know, nodes in a loop): the library then has its own words.
// Text that is no JSON sets `jsonProblem`, when given, to where and why in one line ("its JSON
// text ends before it is complete (after 1,500 bytes)"): the library calls such a file one it
// has no reader for.
std::optional<std::int64_t> StatedSceneFaces(std::string_view json, std::string* jsonProblem = nullptr);

}  // namespace veltra
