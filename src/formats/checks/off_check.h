#pragma once
// assimp 5.2's OFF reader runs past its arrays on a face line that lists fewer corners than
// its count says (the process dies), so every OFF file is checked here first, line by line,
// and one the library would misread is refused with where it goes wrong.
#include <optional>
#include <string>
#include <string_view>

namespace veltra {

// Nothing when the file is an OFF file the library may read: a header word ending in "OFF",
// the vertex and face counts, that many vertex lines of three numbers at least, and face
// lines whose corner count is followed by that many vertex numbers in range. Otherwise why not
// ("face 2 of 2 names 1 of its 4 corners").
std::optional<std::string> OffProblem(std::string_view text);

}  // namespace veltra
