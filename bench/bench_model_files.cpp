// Loading large model files from the page cache into a ready model, build protocol included
// (sources, drawing copies, end markers, colours, listing): a 1,000,000-facet binary STL file
// (50 MB) and the same facets as text STL written the way exporters do ("%e" numbers, about
// 250 MB). Both files are generated once into a temporary folder and read once before timing.
// Each is also linked under the name ".stl", which the reader of that extension tells apart by
// content: the same bytes through the ".stl" and the ".stla"/".stlb" readers.
// The same triangles, their 500,000 corners shared as an export of a mesh shares them, as a
// binary PLY file (19 MB) and an OBJ file ("%.6f" numbers, 38 MB), read into a ready model by
// their dedicated readers (CGAL's PLY reader, tinyobjloader); those readers alone, without the
// build; and assimp's own import of each, the peer figure (a general library's reading).
//
//   bench_model_files                          all processors
//   taskset -c 0,1 bench_model_files           two processors
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include "formats/dedicated/obj_mesh.h"
#include "formats/dedicated/ply_header.h"
#include "formats/dedicated/ply_mesh.h"
#include "model/build_progress.h"
#include "model/model_build.h"
#include "sources/model_files.h"

namespace veltra {
namespace {

constexpr int kAround = 1000;
constexpr int kAcross = 500;
constexpr std::int64_t kFacets = std::int64_t{2} * kAround * kAcross;

struct Vec {
  float x, y, z;
};

// A torus of a few hundred units, facet after facet as an export lists it.
Vec TorusPoint(int u, int v) {
  const double a = 6.283185307179586 * u / kAround, b = 6.283185307179586 * v / kAcross;
  const double ring = 250 + 80 * std::cos(b);
  return {static_cast<float>(ring * std::cos(a)), static_cast<float>(ring * std::sin(a)),
          static_cast<float>(80 * std::sin(b))};
}

// The corners of the torus once each: corner (u, v) is vertex u * kAcross + v (from 0).
template <class Emit>
void ForEachCorner(Emit&& emit) {
  for (int u = 0; u < kAround; ++u)
    for (int v = 0; v < kAcross; ++v) emit(TorusPoint(u, v));
}

// The facets of ForEachFacet, by the numbers (from 0) of their corners.
template <class Emit>
void ForEachIndexedFacet(Emit&& emit) {
  auto at = [](int u, int v) { return static_cast<std::uint32_t>((u % kAround) * kAcross + v % kAcross); };
  for (int u = 0; u < kAround; ++u)
    for (int v = 0; v < kAcross; ++v) {
      emit(at(u, v), at(u + 1, v), at(u + 1, v + 1));
      emit(at(u, v), at(u + 1, v + 1), at(u, v + 1));
    }
}

template <class Emit>
void ForEachFacet(Emit&& emit) {
  for (int u = 0; u < kAround; ++u)
    for (int v = 0; v < kAcross; ++v) {
      emit(TorusPoint(u, v), TorusPoint(u + 1, v), TorusPoint(u + 1, v + 1));
      emit(TorusPoint(u, v), TorusPoint(u + 1, v + 1), TorusPoint(u, v + 1));
    }
}

void Put(std::string& out, float v) {
  char buffer[32];
  // What printf's "%e" writes: six digits after the point, an exponent of two digits or more.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(v),
                               std::chars_format::scientific, 6);
  out.append(buffer, r.ptr);
}

void PutTriple(std::string& out, const char* prefix, Vec p) {
  out += prefix;
  Put(out, p.x);
  out += ' ';
  Put(out, p.y);
  out += ' ';
  Put(out, p.z);
  out += '\n';
}

void Append32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void AppendVec(std::string& out, Vec p) {
  for (float c : {p.x, p.y, p.z}) {
    std::uint32_t bits;
    std::memcpy(&bits, &c, 4);
    Append32(out, bits);
  }
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

void PutFixed(std::string& out, float v) {
  char buffer[48];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(v), std::chars_format::fixed, 6);
  out.append(buffer, r.ptr);
}

std::string PlyBytes() {
  std::string b = "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(kAround * kAcross) +
                  "\nproperty float x\nproperty float y\nproperty float z\nelement face " + std::to_string(kFacets) +
                  "\nproperty list uchar int vertex_indices\nend_header\n";
  ForEachCorner([&](Vec p) { AppendVec(b, p); });
  ForEachIndexedFacet([&](std::uint32_t a, std::uint32_t c, std::uint32_t d) {
    b.push_back(3);
    for (std::uint32_t i : {a, c, d}) Append32(b, i);
  });
  return b;
}

std::string ObjText() {
  std::string t = "# bench torus\no torus\n";
  ForEachCorner([&](Vec p) {
    t += "v ";
    PutFixed(t, p.x);
    t += ' ';
    PutFixed(t, p.y);
    t += ' ';
    PutFixed(t, p.z);
    t += '\n';
  });
  ForEachIndexedFacet([&](std::uint32_t a, std::uint32_t c, std::uint32_t d) {
    t += "f " + std::to_string(a + 1) + ' ' + std::to_string(c + 1) + ' ' + std::to_string(d + 1) + '\n';
  });
  return t;
}

struct BenchFiles {
  std::filesystem::path folder;
  std::string binary, text, binaryStl, textStl, ply, obj;
  std::uint64_t binaryBytes = 0, textBytes = 0, plyBytes = 0, objBytes = 0;

  BenchFiles() {
    folder = std::filesystem::temp_directory_path() /
             ("veltra-bench-model-files-" + std::to_string(std::filesystem::file_time_type::clock::now()
                                                              .time_since_epoch()
                                                              .count()));
    std::filesystem::create_directories(folder);
    binary = (folder / "torus.stlb").string();
    text = (folder / "torus.stla").string();
    binaryStl = (folder / "torus-binary.stl").string();
    textStl = (folder / "torus-text.stl").string();

    std::string b(80, ' ');
    b.replace(0, 12, "bench torus ");
    Append32(b, static_cast<std::uint32_t>(kFacets));
    b.reserve(84 + 50 * kFacets);
    ForEachFacet([&](Vec p1, Vec p2, Vec p3) {
      AppendVec(b, {0, 0, 1});
      AppendVec(b, p1);
      AppendVec(b, p2);
      AppendVec(b, p3);
      b += std::string(2, '\0');
    });
    WriteFile(binary, b);
    binaryBytes = b.size();

    std::string t = "solid torus\n";
    t.reserve(260 * kFacets);
    ForEachFacet([&](Vec p1, Vec p2, Vec p3) {
      PutTriple(t, "  facet normal ", {0, 0, 1});
      t += "    outer loop\n";
      PutTriple(t, "      vertex ", p1);
      PutTriple(t, "      vertex ", p2);
      PutTriple(t, "      vertex ", p3);
      t += "    endloop\n  endfacet\n";
    });
    t += "endsolid torus\n";
    WriteFile(text, t);
    textBytes = t.size();
    std::filesystem::create_hard_link(binary, binaryStl);
    std::filesystem::create_hard_link(text, textStl);

    ply = (folder / "torus.ply").string();
    const std::string p = PlyBytes();
    WriteFile(ply, p);
    plyBytes = p.size();
    obj = (folder / "torus.obj").string();
    const std::string o = ObjText();
    WriteFile(obj, o);
    objBytes = o.size();
  }
  ~BenchFiles() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

const BenchFiles& Files() {
  static const BenchFiles files;
  return files;
}

// Every STL facet has three points of its own; the PLY and OBJ files share the corners.
bool SharedCorners(const ModelStore& store) { return store.PointCount() == kAround * kAcross; }

void CheckModel(benchmark::State& state, const ModelStore& store) {
  if (store.TriangleCount() != kFacets || (store.PointCount() != 3 * kFacets && !SharedCorners(store)) ||
      store.ModelListing().empty())
    state.SkipWithError("the model read is not the one written");
}

void Report(benchmark::State& state, std::uint64_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["facets/s"] = benchmark::Counter(static_cast<double>(kFacets * state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

// A model store that held the cube before, as when the user opens a file: the arrays of the
// large model are new memory every time.
template <class Read>
void LoadFresh(benchmark::State& state, const std::string& path, std::uint64_t bytes, Read read) {
  {
    ModelStore warm;
    read(warm, path);  // the file into the page cache
    CheckModel(state, warm);
  }
  for (auto _ : state) {
    auto* store = new ModelStore;
    read(*store, path);
    state.PauseTiming();
    CheckModel(state, *store);
    delete store;
    state.ResumeTiming();
  }
  Report(state, bytes);
}

// The same file loaded again into the store that holds it: the arrays' memory is reused.
template <class Read>
void LoadAgain(benchmark::State& state, const std::string& path, std::uint64_t bytes, Read read) {
  ModelStore store;
  read(store, path);
  for (auto _ : state) {
    read(store, path);
    benchmark::DoNotOptimize(store.Points.data());
  }
  CheckModel(state, store);
  Report(state, bytes);
}

void BM_LoadBinaryStl(benchmark::State& state) {
  LoadFresh(state, Files().binary, Files().binaryBytes, ReadStlBinaryFile);
}
void BM_LoadTextStl(benchmark::State& state) {
  LoadFresh(state, Files().text, Files().textBytes, ReadStlTextFile);
}
void BM_LoadStlByContentBinary(benchmark::State& state) {
  LoadFresh(state, Files().binaryStl, Files().binaryBytes, ReadStlFile);
}
void BM_LoadStlByContentText(benchmark::State& state) {
  LoadFresh(state, Files().textStl, Files().textBytes, ReadStlFile);
}
// As the window loads them: with a progress, counted and looked at between pieces.
LoadOutcome LoadWatched(ModelStore& store, const std::string& path) {
  BuildProgress progress;
  return LoadModelFile(store, path, &progress);
}
void BM_LoadBinaryStlWatched(benchmark::State& state) {
  LoadFresh(state, Files().binary, Files().binaryBytes, LoadWatched);
}
void BM_LoadTextStlWatched(benchmark::State& state) {
  LoadFresh(state, Files().text, Files().textBytes, LoadWatched);
}
void BM_ReloadBinaryStl(benchmark::State& state) {
  LoadAgain(state, Files().binary, Files().binaryBytes, ReadStlBinaryFile);
}
void BM_ReloadTextStl(benchmark::State& state) {
  LoadAgain(state, Files().text, Files().textBytes, ReadStlTextFile);
}

LoadOutcome LoadPlain(ModelStore& store, const std::string& path) { return LoadModelFile(store, path); }
void BM_LoadBinaryPly(benchmark::State& state) { LoadFresh(state, Files().ply, Files().plyBytes, LoadPlain); }
void BM_LoadObj(benchmark::State& state) { LoadFresh(state, Files().obj, Files().objBytes, LoadPlain); }
void BM_LoadBinaryPlyWatched(benchmark::State& state) {
  LoadFresh(state, Files().ply, Files().plyBytes, LoadWatched);
}
void BM_LoadObjWatched(benchmark::State& state) { LoadFresh(state, Files().obj, Files().objBytes, LoadWatched); }

// The library alone, as a program that uses it would read the file: its scene, nothing built.
void AssimpImport(benchmark::State& state, const std::string& path, std::uint64_t bytes) {
  for (auto _ : state) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    if (scene == nullptr || scene->mNumMeshes != 1 || scene->mMeshes[0]->mNumFaces != kFacets)
      state.SkipWithError("the library did not read the file written");
    benchmark::DoNotOptimize(scene);
  }
  Report(state, bytes);
}
void BM_AssimpImportBinaryPly(benchmark::State& state) { AssimpImport(state, Files().ply, Files().plyBytes); }
void BM_AssimpImportObj(benchmark::State& state) { AssimpImport(state, Files().obj, Files().objBytes); }

// The dedicated readers alone, from the file's bytes in memory to their plain mesh.
std::string FileContent(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::string bytes;
  char buffer[1 << 16];
  for (std::size_t n; f != nullptr && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  if (f != nullptr) std::fclose(f);
  return bytes;
}
void BM_ReadPlyMeshAlone(benchmark::State& state) {
  const std::string bytes = FileContent(Files().ply);
  for (auto _ : state) {
    std::string error;
    const std::optional<PlyHeader> header = ParsePlyHeader(bytes, error);
    const std::optional<PlainMesh> mesh = header ? ReadPlyMesh(bytes, *header, error) : std::nullopt;
    if (!mesh || mesh->corners.size() != 3 * kFacets) state.SkipWithError("the mesh read is not the one written");
    benchmark::DoNotOptimize(mesh);
  }
  Report(state, Files().plyBytes);
}
void BM_ReadObjMeshAlone(benchmark::State& state) {
  const std::string bytes = FileContent(Files().obj);
  for (auto _ : state) {
    std::string error;
    const std::optional<PlainMesh> mesh = ReadObjMesh(bytes, error);
    if (!mesh || mesh->corners.size() != 3 * kFacets) state.SkipWithError("the mesh read is not the one written");
    benchmark::DoNotOptimize(mesh);
  }
  Report(state, Files().objBytes);
}

// The parts of the protocol the readers do not control, on the same 3,000,000 points.
void BM_BeginModelFresh(benchmark::State& state) {
  for (auto _ : state) {
    auto* store = new ModelStore;
    BeginModel(*store, 3 * kFacets, kFacets);
    benchmark::DoNotOptimize(store->Points.data());
    state.PauseTiming();
    delete store;
    state.ResumeTiming();
  }
}
void BM_FinishModel(benchmark::State& state) {
  ModelStore store;
  ReadStlBinaryFile(store, Files().binary);
  for (auto _ : state) {
    FinishModel(store);
    benchmark::DoNotOptimize(store.ModelListing().data());
  }
}

// The machine these run on is shared, so each benchmark is repeated and its best repetition
// reported beside the mean: the best one is the closest to the cost of the work itself.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void Configure(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(5);
  b->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_LoadBinaryStl)->Apply(Configure);
BENCHMARK(BM_LoadTextStl)->Apply(Configure);
BENCHMARK(BM_LoadStlByContentBinary)->Apply(Configure);
BENCHMARK(BM_LoadStlByContentText)->Apply(Configure);
BENCHMARK(BM_LoadBinaryStlWatched)->Apply(Configure);
BENCHMARK(BM_LoadTextStlWatched)->Apply(Configure);
BENCHMARK(BM_LoadBinaryPly)->Apply(Configure);
BENCHMARK(BM_LoadObj)->Apply(Configure);
BENCHMARK(BM_LoadBinaryPlyWatched)->Apply(Configure);
BENCHMARK(BM_LoadObjWatched)->Apply(Configure);
BENCHMARK(BM_ReadPlyMeshAlone)->Apply(Configure);
BENCHMARK(BM_ReadObjMeshAlone)->Apply(Configure);
BENCHMARK(BM_AssimpImportBinaryPly)->Apply(Configure);
BENCHMARK(BM_AssimpImportObj)->Apply(Configure);
BENCHMARK(BM_ReloadBinaryStl)->Apply(Configure);
BENCHMARK(BM_ReloadTextStl)->Apply(Configure);
BENCHMARK(BM_BeginModelFresh)->Apply(Configure);
BENCHMARK(BM_FinishModel)->Apply(Configure);

}  // namespace
}  // namespace veltra

BENCHMARK_MAIN();
