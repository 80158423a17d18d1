// The PLY reader (this program's header parser, then CGAL's PLY reader) on arbitrary bytes: a
// header it accepts and data it reads give triangles that name only vertices the data gave,
// as many as the tally says, and nothing is sized beyond the data; a refusal always says why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/dedicated/ply_header.h"
#include "formats/dedicated/ply_mesh.h"
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<veltra::PlyHeader> header = veltra::ParsePlyHeader(bytes, error);
  if (!header) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(header->dataStart <= size);
  const std::optional<veltra::PlainMesh> mesh = veltra::ReadPlyMesh(bytes, *header, error);
  if (!mesh) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(mesh->xyz.size() % 3 == 0);
  FUZZ_CHECK(mesh->corners.size() % 3 == 0);
  FUZZ_CHECK(static_cast<std::int64_t>(mesh->corners.size() / 3) == mesh->tally.Built());
  // Each vertex takes a value of at least one byte, or two characters.
  FUZZ_CHECK(mesh->xyz.size() / 3 <= size);
  for (std::int32_t c : mesh->corners) FUZZ_CHECK(c >= 0 && static_cast<std::size_t>(c) < mesh->xyz.size() / 3);
  return 0;
}
