#include <assimp/Importer.hpp>
#include <assimp/ProgressHandler.hpp>
#include <assimp/scene.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "formats/gltf_precheck.h"
#include "formats/import_budget.h"
#include "formats/child/import_child.h"
#include "formats/child_frame.h"
#include "formats/library_error.h"
#include "formats/mesh_files.h"
#include "formats/off_check.h"
#include "formats/plain_mesh_model.h"
#include "formats/ply_header.h"
#include "formats/ply_strips.h"
#include "model/model_memory.h"
#include "formats/regular_files_io.h"
#include "formats/scene_model.h"

namespace veltra {
namespace {

// The share of the progress bar the library's own reading takes, before the build's.
constexpr std::uint64_t kImportUnits = 1000;

struct StopReading : std::runtime_error {
  StopReading() : std::runtime_error("stopped") {}
};

// The library's reading tells how far it has come at a few points; a stop asked meanwhile
// ends it there (the library turns the exception into a failed reading, and frees the scene).
class ImportProgress : public Assimp::ProgressHandler {
 public:
  explicit ImportProgress(BuildProgress* progress) : progress_(progress) {}
  bool Update(float share) override {
    const auto reached = static_cast<std::uint64_t>(std::clamp(share, 0.0f, 1.0f) * kImportUnits);
    if (reached > shown_) {
      AddWorkDone(progress_, reached - shown_);
      shown_ = reached;
    }
    if (StopAsked(progress_)) throw StopReading();
    return true;
  }

 private:
  BuildProgress* progress_;
  std::uint64_t shown_ = 0;
};

MeshOutcome Ended(MeshResult result, std::string reason = {}) {
  MeshOutcome outcome;
  outcome.result = result;
  outcome.reason = std::move(reason);
  return outcome;
}

std::optional<std::string> FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The start of a PLY file, enough for any header a real file has (64 KiB).
std::string PlyHead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(std::size_t{1} << 16, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

// The vertices the library read against the strip reader's: the same count, the same places.
bool SameVertices(const aiScene& scene, const PlainMesh& mesh, std::string& error) {
  std::size_t v = 0;
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh& am = *scene.mMeshes[m];
    for (unsigned i = 0; i < am.mNumVertices; ++i, ++v) {
      if (3 * v + 2 >= mesh.xyz.size() || am.mVertices[i].x != mesh.xyz[3 * v] ||
          am.mVertices[i].y != mesh.xyz[3 * v + 1] || am.mVertices[i].z != mesh.xyz[3 * v + 2]) {
        error = "the library reads vertex " + std::to_string(v + 1) + " otherwise than the strip reader";
        return false;
      }
    }
  }
  if (3 * v == mesh.xyz.size()) return true;
  error = "the library reads " + std::to_string(v) + " vertices, the strip reader " + std::to_string(mesh.xyz.size() / 3);
  return false;
}

// The library says only that a PLY file is damaged; the strip reader, which reads every PLY
// file, can tell where: "the file ends inside vertex 20,417 of 35,947".
std::optional<std::string> WherePlyFails(const std::string& path) {
  const std::optional<std::string> bytes = FileText(path);
  if (!bytes) return std::nullopt;
  std::string error;
  const std::optional<PlyHeader> header = ParsePlyHeader(*bytes, error);
  if (header) ReadPlyStrips(*bytes, *header, error);
  if (error.empty()) return std::nullopt;
  return error;
}

// Text counts, or binary counts wider than a byte: what a list may claim is unbounded there.
bool MayStateHugeLists(const PlyHeader& header) {
  if (header.form == PlyForm::Ascii) return true;
  for (const PlyElement& e : header.elements)
    for (const PlyProperty& p : e.properties)
      if (p.list && p.countType != PlyType::Uint8 && p.countType != PlyType::Int8) return true;
  return false;
}

MeshOutcome ReadStrips(ModelStore& store, const std::string& path, const PlyHeader& header,
                       const aiScene* scene, const BuildLimits& limits) {
  const std::optional<std::string> bytes = FileText(path);
  if (!bytes) return Ended(MeshResult::NotRead, "the file cannot be read");
  std::string error;
  std::optional<PlainMesh> mesh = ReadPlyStrips(*bytes, header, error);
  if (mesh && scene != nullptr && !SameVertices(*scene, *mesh, error)) mesh.reset();
  if (!mesh) return Ended(MeshResult::NotRead, error);
  return BuildFromPlainMesh(store, *mesh, bytes->size(), limits);
}

MeshOutcome Import(ModelStore& store, const std::string& path, MeshFormat format, const BuildLimits& limits) {
  std::optional<PlyHeader> strips;
  if (format == MeshFormat::Ply) {
    // The library's PLY reader never ends on a header without "end_header", so the header is
    // read here first, and one that is not whole goes no further.
    std::string error;
    strips = ParsePlyHeader(PlyHead(path), error);
    if (!strips) return Ended(MeshResult::NotRead, error);
    // The library sizes its lists from the counts it reads (a text count of a hundred digits
    // took gigabytes), so a file whose counts can be large is read through first.
    if (!HasTriangleStrips(*strips) && MayStateHugeLists(*strips))
      if (std::optional<std::string> where = WherePlyFails(path)) return Ended(MeshResult::NotRead, *where);
    if (!HasTriangleStrips(*strips)) strips.reset();
  }
  if (format == MeshFormat::Off) {
    const std::optional<std::string> text = FileText(path);
    if (!text) return Ended(MeshResult::NotRead, "the file cannot be read");
    if (std::optional<std::string> problem = OffProblem(*text)) return Ended(MeshResult::NotRead, *problem);
  }
  std::optional<std::int64_t> statedFaces;  // glTF: the faces its JSON states
  if (format == MeshFormat::Gltf || format == MeshFormat::Glb) {
    const GltfPrecheck check = CheckGltfFile(path, format == MeshFormat::Glb);
    if (check.problem) return Ended(MeshResult::NotRead, *check.problem);
    statedFaces = check.statedFaces;
  }
  Assimp::Importer importer;
  importer.SetIOHandler(new RegularFilesIO);  // the importer owns it, and the next one
  importer.SetProgressHandler(new ImportProgress(limits.progress));
  AddWorkAhead(limits.progress, kImportUnits);
  const aiScene* scene = nullptr;
  {
    const InLibraryCall inLibrary;
    scene = importer.ReadFile(path, 0);
  }
  if (StopAsked(limits.progress)) return Ended(MeshResult::Cancelled);
  if (strips) return ReadStrips(store, path, *strips, scene, limits);
  if (scene == nullptr) {
    const std::string error = importer.GetErrorString();
    if (IsOutOfMemoryError(error)) return Ended(MeshResult::OutOfMemory);
    if (format == MeshFormat::Ply)
      if (std::optional<std::string> where = WherePlyFails(path)) return Ended(MeshResult::NotRead, *where);
    return Ended(MeshResult::NotRead, LibraryErrorLine(error, path));
  }
  // The library reads some damaged PLY files without a word, as faces that name vertices
  // it does not have: the strip reader then tells where the file ends.
  if (format == MeshFormat::Ply) {
    const FaceTally faces = SceneFaces(*scene);
    if (faces.badFaces > 0 || faces.Built() == 0)
      if (std::optional<std::string> where = WherePlyFails(path)) return Ended(MeshResult::NotRead, *where);
  }
  // Assimp's OBJ reader gives each corner of each face a vertex of its own.
  return BuildFromScene(store, *scene, format == MeshFormat::Obj, limits, statedFaces);
}

// The library's faults (crashes, readings without end, runaway allocations) end a child
// process, not this one: the child reads into its copy of the store and sends the model back.
MeshOutcome ImportContained(ModelStore& store, const std::string& path, MeshFormat format, const MeshReading& reading) {
  const ChildLimits child = ChildLimitsFor(reading.fileBytes, ModelArrayBytes(store), reading.availableMemory);
  const ChildEnd end = RunInChild(child, reading.progress, [&](int fd, BuildProgress* progress) {
    BuildLimits inChild;
    inChild.availableMemory = child.available;
    inChild.progress = progress;
    inChild.inChild = true;
    return WriteChildFrame(fd, Import(store, path, format, inChild), store);
  });
  if (end.stopped) return Ended(MeshResult::Cancelled);
  if (end.failure != ChildFailure::None)
    return Ended(MeshResult::NotRead, ChildFailureReason(end.failure, child, end.inLibrary));
  std::optional<MeshOutcome> built =
      BuildFromChildFrame(store, end.result.Bytes(), BuildLimits{child.available, reading.progress});
  if (!built) return Ended(MeshResult::NotRead, ChildFailureReason(ChildFailure::DamagedResult, child, false));
  // The library gives up on an allocation that fails under the child's limit.
  if (built->result == MeshResult::OutOfMemory)
    return Ended(MeshResult::NotRead, ChildFailureReason(ChildFailure::RanOutOfMemory, child, true));
  return *built;
}

}  // namespace

std::optional<MeshFormat> MeshFormatOf(std::string_view extension) {
  if (extension == "obj") return MeshFormat::Obj;
  if (extension == "ply") return MeshFormat::Ply;
  if (extension == "off") return MeshFormat::Off;
  if (extension == "3mf") return MeshFormat::ThreeMf;
  if (extension == "gltf") return MeshFormat::Gltf;
  if (extension == "glb") return MeshFormat::Glb;
  return std::nullopt;
}

const char* MeshFormatName(MeshFormat format) {
  switch (format) {
    case MeshFormat::Obj: return "OBJ";
    case MeshFormat::Ply: return "PLY";
    case MeshFormat::Off: return "OFF";
    case MeshFormat::ThreeMf: return "3MF";
    case MeshFormat::Gltf: return "glTF";
    case MeshFormat::Glb: return "GLB";
  }
  return "";
}

MeshOutcome ReadMeshFile(ModelStore& store, const std::string& path, MeshFormat format,
                         const MeshReading& reading) {
  const BuildLimits limits{reading.availableMemory, reading.progress};
  if (reading.fileBytes == 0) return Ended(MeshResult::NoTriangles, "is empty");
  const std::optional<MeshOutcome> refused = format == MeshFormat::ThreeMf
                                                 ? RefusePackage(store, path, reading.fileBytes, limits)
                                                 : RefuseReading(store, format, reading.fileBytes, limits);
  if (refused) return *refused;
  if (StopAsked(reading.progress)) return Ended(MeshResult::Cancelled);
  const std::uint64_t ahead = reading.progress ? reading.progress->total.load() : 0;
  const std::uint64_t done = reading.progress ? reading.progress->done.load() : 0;
  MeshOutcome outcome = ImportContained(store, path, format, reading);
  // The library tells of its reading only at a few points, the build every 65,536 items: what
  // they did not tell is done now.
  if (reading.progress != nullptr) {
    const std::uint64_t added = reading.progress->total.load() - ahead;
    const std::uint64_t told = reading.progress->done.load() - done;
    if (told < added) AddWorkDone(reading.progress, added - told);
  }
  return outcome;
}

}  // namespace veltra

// Debian builds assimp with its internal checks on, and a failed one ends the process (a 3MF
// package whose relationships name no part, for one). Defined here, where every program that
// reads through the library links, this takes the library's place and ends the reading
// instead: the library turns the exception into a failed import and its message.
// (Its header declares it only for builds without NDEBUG.)
namespace Assimp {
void aiAssertViolation(const char* expression, const char* file, int line);
void aiAssertViolation(const char* expression, const char* /*file*/, int /*line*/) {
  throw std::runtime_error(std::string("the library's own check failed (") + expression + ")");
}
}  // namespace Assimp
