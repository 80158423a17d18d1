#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "formats/mesh_files.h"
#include "model/model_build.h"
#include "model/points_without_place.h"
#include "sources/file_bytes.h"
#include "sources/model_files.h"
#include "sources/reader_tuning.h"
#include "text/ascii_case.h"
#include "text/quantity_text.h"

namespace veltra {
namespace {

constexpr std::size_t kLongestPath = 260;

// STL and the exchange formats give right-handed coordinates with y up.
bool IsYUp(ModelFileKind kind) {
  return kind == ModelFileKind::StlText || kind == ModelFileKind::StlBinary ||
         kind == ModelFileKind::Stl || IsExchangeFormat(kind);
}


ModelFileKind KindOf(MeshFormat format) {
  switch (format) {
    case MeshFormat::Obj: return ModelFileKind::Obj;
    case MeshFormat::Ply: return ModelFileKind::Ply;
    case MeshFormat::Off: return ModelFileKind::Off;
    case MeshFormat::ThreeMf: return ModelFileKind::ThreeMf;
    case MeshFormat::Gltf: return ModelFileKind::Gltf;
    case MeshFormat::Glb: return ModelFileKind::Glb;
  }
  return ModelFileKind::None;
}

LoadResult ResultOf(MeshResult result) {
  switch (result) {
    case MeshResult::Read: return LoadResult::ReadWhole;
    case MeshResult::ReadPartly: return LoadResult::ReadPartly;
    case MeshResult::NotRead: return LoadResult::NotThisKind;
    case MeshResult::NoTriangles: return LoadResult::NoTriangles;
    case MeshResult::TooLarge: return LoadResult::TooLarge;
    case MeshResult::Cancelled: return LoadResult::Cancelled;
    case MeshResult::OutOfMemory: return LoadResult::OutOfMemory;
  }
  return LoadResult::NotThisKind;
}

// The file is opened here, as every reader of this folder opens it, and the library's outcome
// is put as a LoadOutcome. Only ReadWhole and ReadPartly replace the model.
LoadOutcome ReadExchangeFile(ModelStore& store, const std::string& path, MeshFormat format,
                             const ReadChunking& chunking) {
  LoadOutcome outcome;
  outcome.kind = KindOf(format);
  MeshReading reading;
  {
    const ByteFile file(path);
    if (!file.IsOpen()) {
      outcome.result = LoadResult::NotOpened;
      outcome.reason = OpenFailureReason(file.OpenError());
      return outcome;
    }
    reading.fileBytes = file.Size();
  }
  reading.availableMemory = chunking.availableMemory;
  reading.progress = chunking.progress;
  const MeshOutcome read = ReadMeshFile(store, path, format, reading);
  outcome.result = ResultOf(read.result);
  outcome.reason = read.reason;
  outcome.read = outcome.stated = {read.points, read.triangles};
  outcome.bytesNeeded = read.bytesNeeded;
  outcome.bytesAvailable = read.bytesAvailable;
  return outcome;
}


LoadOutcome ReadByExtension(ModelStore& store, const std::string& path, BuildProgress* progress);

// A model file whose points with a place make no triangle would show nothing that is its own:
// it is no model. The store is emptied and its listing version put back, so the caller, who
// built into a store of its own, keeps the model it shows.
LoadOutcome NoModel(ModelStore& store, std::uint64_t listingBefore, const LoadOutcome& read, std::string reason) {
  LoadOutcome outcome;
  outcome.kind = read.kind;
  outcome.result = LoadResult::NoTriangles;
  outcome.reason = std::move(reason);
  BeginModel(store, -1, -1);
  store.Listing.reset();
  store.ListingVersion = listingBefore;
  return outcome;
}

std::string NoPointPlaced(std::int32_t points) {
  if (points == 1) return "no triangles (its 1 point has a coordinate that is not a finite number)";
  return "no triangles (each of its " + GroupedNumber(points) + " points has a coordinate that is not a finite number)";
}

std::string NoTrianglePlaced(std::int32_t triangles) {
  if (triangles == 1) return "no triangles (its 1 triangle has a corner with a coordinate that is not a finite number)";
  return "no triangles (each of its " + GroupedNumber(triangles) +
         " triangles has a corner with a coordinate that is not a finite number)";
}

}  // namespace

std::string ModelFileExtension(const std::string& path) {
  if (path.size() > kLongestPath) return {};
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t point = path.rfind('.');
  // A point before the file name belongs to a folder ("../models/part", "v1.2/part").
  if (point == std::string::npos || point < nameStart) return {};
  return ToLowerAscii(std::string_view(path).substr(point + 1));
}

// An STL or exchange-format file that built a model shows it with y up the screen, as its
// frame defines.
LoadOutcome LoadModelFile(ModelStore& store, const std::string& path) {
  return LoadModelFile(store, path, nullptr);
}

LoadOutcome LoadModelFile(ModelStore& store, const std::string& path, BuildProgress* progress) {
  const std::uint64_t before = store.ListingVersion;
  LoadOutcome outcome = ReadByExtension(store, path, progress);
  if (store.ListingVersion == before) return outcome;
  if (store.PointsWithoutPlace > 0) {
    const std::int32_t points = store.PointCount();
    const std::int32_t triangles = store.TriangleCount();
    if (points == store.PointsWithoutPlace) return NoModel(store, before, outcome, NoPointPlaced(points));
    const LeftOut left = LeaveOutPointsWithoutPlace(store);
    outcome.leftOut = {left.points, left.triangles};
    if (triangles > 0 && store.TriangleCount() == 0)
      return NoModel(store, before, outcome, NoTrianglePlaced(triangles));
  }
  if (IsYUp(outcome.kind)) store.YUp = true;
  return outcome;
}

namespace {

LoadOutcome ReadByExtension(ModelStore& store, const std::string& path, BuildProgress* progress) {
  ReadChunking chunking;
  chunking.progress = progress;
  const std::string extension = ModelFileExtension(path);
  if (extension == "tov") return ReadTovFile(store, path, chunking);
  if (extension == "stl") return ReadStlFile(store, path, chunking);
  if (extension == "stla") return ReadStlTextFile(store, path, chunking);
  if (extension == "stlb") return ReadStlBinaryFile(store, path, chunking);
  if (const std::optional<MeshFormat> format = MeshFormatOf(extension))
    return ReadExchangeFile(store, path, *format, chunking);
  LoadOutcome outcome;
  outcome.result = LoadResult::NoReader;
  return outcome;
}

}  // namespace

bool ModelFileExists(const std::string& path) {
  if (path.empty() || path.back() == ':' || path.find_first_of("?*") != std::string::npos)
    return false;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // Only a regular file (or a link to one) holds a model: a named pipe would hold the program
  // waiting for a writer, and a device such as /dev/zero never ends.
  return !ec && std::filesystem::is_regular_file(status);
}

}  // namespace veltra
