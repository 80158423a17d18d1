// Writes the benchmarks' torus (1,000,000 facets) as a binary STL file, for measuring the real
// program's start-up with a large model (bench/startup.sh).
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/model_build.h"
#include "torus_mesh.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_torus_stl OUT.stl\n");
    return 2;
  }
  veltra::ModelStore store;
  veltra::BeginModel(store, veltra::bench::kTorusPoints, veltra::bench::kTorusTriangles);
  veltra::bench::FillTorus(store);
  std::vector<unsigned char> bytes(84 + 50 * static_cast<std::size_t>(veltra::bench::kTorusTriangles));
  std::memcpy(bytes.data(), "binary torus", 12);
  const auto count = static_cast<std::uint32_t>(veltra::bench::kTorusTriangles);
  std::memcpy(bytes.data() + 80, &count, 4);  // little-endian on this machine
  for (std::size_t j = 0; j < count; ++j) {
    unsigned char* record = bytes.data() + 84 + 50 * j + 12;
    for (std::size_t k = 0; k < 3; ++k) {
      const veltra::ModelPoint& p = store.Points[3 * j + k + 1];
      const float xyz[3] = {p.x, p.y, p.z};
      std::memcpy(record + 12 * k, xyz, 12);
    }
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
      std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
