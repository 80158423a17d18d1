/*
 * Gathers the JSON of a text or binary glTF file and runs the nesting check and the face count on
 * it, stopping at the first problem.
 */
#include "formats/checks/gltf_precheck.h"

#include <fstream>
#include <iterator>

#include "formats/checks/gltf_faces.h"
#include "formats/checks/gltf_nesting.h"

namespace veltra {

GltfPrecheck CheckGltfFile(const std::string& path, bool binary) {
  GltfPrecheck check;
  std::optional<std::string> json;
  if (binary) {
    GlbJson glb = ReadGlbJson(path);
    check.problem = std::move(glb.problem);
    json = std::move(glb.json);
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      check.problem = "the file cannot be read";
      return check;
    }
    json = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A binary file without a JSON chunk returns here with both fields empty.
  if (check.problem || !json) return check;
  check.problem = GltfNestingProblem(*json);
  if (check.problem) return check;
  std::string broken;
  check.statedFaces = StatedSceneFaces(*json, &broken);
  // `broken` stays empty unless the JSON could not be parsed, so unknown faces alone are no
  // problem.
  if (!broken.empty()) check.problem = std::move(broken);
  return check;
}

}  // namespace veltra
