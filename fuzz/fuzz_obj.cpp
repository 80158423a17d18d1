// The OBJ reader (tinyobjloader through its callbacks) on arbitrary bytes: a text refused says
// why; otherwise the triangles name only vertices the file gave, as many as the tally says,
// and the mesh holds no more vertices than the text has lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/dedicated/obj_mesh.h"
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<veltra::PlainMesh> mesh = veltra::ReadObjMesh(bytes, error);
  // With no stop to ask, only a word that is no number ends the reading without a mesh.
  FUZZ_CHECK(mesh.has_value() == error.empty());
  if (!mesh) return 0;
  FUZZ_CHECK(mesh->xyz.size() % 3 == 0);
  FUZZ_CHECK(mesh->corners.size() % 3 == 0);
  FUZZ_CHECK(static_cast<std::int64_t>(mesh->corners.size() / 3) == mesh->tally.Built());
  const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n') +
                                              std::count(bytes.begin(), bytes.end(), '\r') + 1);
  FUZZ_CHECK(mesh->xyz.size() / 3 <= lines);
  for (std::int32_t c : mesh->corners) FUZZ_CHECK(c >= 0 && static_cast<std::size_t>(c) < mesh->xyz.size() / 3);
  return 0;
}
