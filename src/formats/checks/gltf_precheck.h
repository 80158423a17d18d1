#pragma once
// What a glTF file (.gltf, or the JSON chunk of a .glb) is checked for before the library reads
// it: a nesting the library's recursion cannot take, a GLB chunk longer than the file
// (gltf_nesting.h), and the faces it states, against which the library's scene is held
// (gltf_faces.h).
#include <cstdint>
#include <optional>
#include <string>

namespace veltra {

struct GltfPrecheck {
  std::optional<std::string> problem;       // why the file goes no further
  std::optional<std::int64_t> statedFaces;  // StatedSceneFaces of its JSON
};

GltfPrecheck CheckGltfFile(const std::string& path, bool binary);

}  // namespace veltra
