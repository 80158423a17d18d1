// Writes the benchmarks' torus as a model file, for measuring the real program with a large
// model (bench/startup.sh, scripts/memory_peaks.sh, scripts/soak.sh):
//   write_torus_stl OUT.stl                    the 1,000,000 facets as a binary STL file
//   write_torus_stl OUT FACETS [stlb|stla|tov] that many facets of a torus as fine, as a
//                                              binary or text STL file or a TOV file
// The facets are those of a torus of 1,000 x 500 quads (two facets each) as far as FACETS
// goes, and on along further turns around it beyond 1,000,000.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "torus_mesh.h"

namespace {

struct Xyz {
  float x, y, z;
};

using veltra::bench::kTorusAcross;
using veltra::bench::kTorusAround;

Xyz TorusPoint(int u, int v) {
  const double a = 6.283185307179586 * u / kTorusAround;
  const double b = 6.283185307179586 * v / kTorusAcross;
  const double ring = 250 + 80 * std::cos(b);
  return {static_cast<float>(ring * std::cos(a)), static_cast<float>(ring * std::sin(a)),
          static_cast<float>(80 * std::sin(b))};
}

// The three corners of facet j (from 0): quad j / 2 of the grid, its first or second half.
void FacetCorners(std::int64_t j, Xyz out[3]) {
  const std::int64_t quad = j / 2;
  const int u = static_cast<int>(quad / kTorusAcross), v = static_cast<int>(quad % kTorusAcross);
  const int corners[2][3][2] = {{{u, v}, {u + 1, v}, {u + 1, v + 1}}, {{u, v}, {u + 1, v + 1}, {u, v + 1}}};
  for (int k = 0; k < 3; ++k) out[k] = TorusPoint(corners[j % 2][k][0], corners[j % 2][k][1]);
}

bool WriteBinary(std::FILE* out, std::int64_t facets) {
  unsigned char head[84] = {};
  std::memcpy(head, "binary torus", 12);
  const auto count = static_cast<std::uint32_t>(facets);
  for (int k = 0; k < 4; ++k) head[80 + k] = static_cast<unsigned char>(count >> (8 * k));
  if (std::fwrite(head, 1, sizeof head, out) != sizeof head) return false;
  std::vector<unsigned char> records;
  for (std::int64_t j = 0; j < facets; ++j) {
    unsigned char record[50] = {};
    Xyz c[3];
    FacetCorners(j, c);
    std::memcpy(record + 12, c, sizeof c);  // little-endian on this machine
    records.insert(records.end(), record, record + sizeof record);
    if (records.size() >= (1u << 20) || j + 1 == facets) {
      if (std::fwrite(records.data(), 1, records.size(), out) != records.size()) return false;
      records.clear();
    }
  }
  return true;
}

bool WriteStlText(std::FILE* out, std::int64_t facets) {
  if (std::fprintf(out, "solid torus\n") < 0) return false;
  for (std::int64_t j = 0; j < facets; ++j) {
    Xyz c[3];
    FacetCorners(j, c);
    std::fprintf(out, "  facet normal 0 0 0\n    outer loop\n");
    for (const Xyz& p : c) std::fprintf(out, "      vertex %.6g %.6g %.6g\n", p.x, p.y, p.z);
    if (std::fprintf(out, "    endloop\n  endfacet\n") < 0) return false;
  }
  return std::fprintf(out, "endsolid torus\n") >= 0;
}

// A TOV file shares its points: the grid's points as far as the facets reach, then the
// facets naming them ("p" and "t" fill the field before the numbers, which is not read).
bool WriteTov(std::FILE* out, std::int64_t facets) {
  const std::int64_t rows = (facets / 2 + kTorusAcross) / kTorusAcross;  // quad rows begun
  const std::int64_t points = facets == 0 ? 0 : (rows + 1) * kTorusAcross;
  if (std::fprintf(out, "zq3DModel\n%lld %lld\n", static_cast<long long>(points), static_cast<long long>(facets)) < 0)
    return false;
  for (std::int64_t i = 0; i < points; ++i) {
    const Xyz p = TorusPoint(static_cast<int>(i / kTorusAcross), static_cast<int>(i % kTorusAcross));
    std::fprintf(out, "p %.6g %.6g %.6g\n", p.x, p.y, p.z);
  }
  const auto index = [](std::int64_t u, std::int64_t v) { return u * kTorusAcross + v % kTorusAcross + 1; };
  for (std::int64_t j = 0; j < facets; ++j) {
    const std::int64_t u = j / 2 / kTorusAcross, v = j / 2 % kTorusAcross;
    const std::int64_t a = index(u, v), b = index(u + 1, v), c = index(u + 1, v + 1), d = index(u, v + 1);
    const bool first = j % 2 == 0;
    if (std::fprintf(out, "t %lld %lld %lld\n", static_cast<long long>(a), static_cast<long long>(first ? b : c),
                     static_cast<long long>(first ? c : d)) < 0)
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: write_torus_stl OUT [FACETS [stlb|stla|tov]]\n");
    return 2;
  }
  const std::int64_t facets = argc >= 3 ? std::atoll(argv[2]) : veltra::bench::kTorusTriangles;
  const std::string kind = argc == 4 ? argv[3] : "stlb";
  if (facets < 0 || facets > (std::int64_t{1} << 31) / 3 || (kind != "stlb" && kind != "stla" && kind != "tov")) {
    std::fprintf(stderr, "write_torus_stl: FACETS from 0 to 715,827,882; the kind stlb, stla or tov\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  const bool written = out != nullptr && (kind == "stlb"   ? WriteBinary(out, facets)
                                          : kind == "stla" ? WriteStlText(out, facets)
                                                           : WriteTov(out, facets));
  if (!written || std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
