#include <assimp/Importer.hpp>
#include <assimp/ProgressHandler.hpp>
#include <assimp/scene.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "formats/dedicated_readers.h"
#include "formats/checks/gltf_precheck.h"
#include "formats/import_budget.h"
#include "formats/child/import_child.h"
#include "formats/child_frame.h"
#include "formats/library_error.h"
#include "formats/mesh_files.h"
#include "formats/checks/off_check.h"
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

MeshOutcome Import(ModelStore& store, const std::string& path, MeshFormat format, const BuildLimits& limits) {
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
  if (scene == nullptr) {
    const std::string error = importer.GetErrorString();
    if (IsOutOfMemoryError(error)) return Ended(MeshResult::OutOfMemory);
    return Ended(MeshResult::NotRead, LibraryErrorLine(error, path));
  }
  return BuildFromScene(store, *scene, limits, statedFaces);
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
  // The dedicated readers of PLY and OBJ read in this process (fuzzed with the program's own
  // targets); assimp's readings run in a child.
  std::optional<MeshOutcome> dedicated = ReadWithDedicatedReader(store, path, format, limits);
  MeshOutcome outcome = dedicated ? std::move(*dedicated) : ImportContained(store, path, format, reading);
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
