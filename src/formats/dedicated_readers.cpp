#include "formats/dedicated_readers.h"

#include <fstream>

#include "formats/dedicated/obj_mesh.h"
#include "formats/plain_mesh_model.h"
#include "formats/dedicated/ply_header.h"
#include "formats/dedicated/ply_mesh.h"

namespace veltra {
namespace {

MeshOutcome Ended(MeshResult result, std::string reason = {}) {
  MeshOutcome outcome;
  outcome.result = result;
  outcome.reason = std::move(reason);
  return outcome;
}

// The whole file in one read: as many bytes as it holds when it is read.
std::optional<std::string> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  in.read(bytes.data(), size);
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// The file's bytes are let go before the model is built: the mesh holds all the build needs.
MeshOutcome Built(ModelStore& store, std::optional<PlainMesh> mesh, std::string bytes, const std::string& error,
                  const BuildLimits& limits) {
  std::string().swap(bytes);
  if (StopAsked(limits.progress)) return Ended(MeshResult::Cancelled);
  if (!mesh) return Ended(MeshResult::NotRead, error);
  return BuildFromPlainMesh(store, *mesh, 0, limits);
}

MeshOutcome ReadPly(ModelStore& store, std::string bytes, const BuildLimits& limits) {
  std::string error;
  // The header is read by this program first, so that a file whose header is not whole, or
  // states a type PLY does not have, goes no further.
  const std::optional<PlyHeader> header = ParsePlyHeader(bytes, error);
  if (!header) return Ended(MeshResult::NotRead, error);
  std::optional<PlainMesh> mesh = ReadPlyMesh(bytes, *header, error, limits.progress);
  return Built(store, std::move(mesh), std::move(bytes), error, limits);
}

MeshOutcome ReadObj(ModelStore& store, std::string bytes, const BuildLimits& limits) {
  std::string error;
  std::optional<PlainMesh> mesh = ReadObjMesh(bytes, error, limits.progress);
  return Built(store, std::move(mesh), std::move(bytes), error, limits);
}

}  // namespace

std::optional<MeshOutcome> ReadWithDedicatedReader(ModelStore& store, const std::string& path, MeshFormat format,
                                                   const BuildLimits& limits) {
  if (format != MeshFormat::Ply && format != MeshFormat::Obj) return std::nullopt;
  std::optional<std::string> bytes = FileBytes(path);
  if (!bytes) return Ended(MeshResult::NotRead, "the file cannot be read");
  return format == MeshFormat::Ply ? ReadPly(store, std::move(*bytes), limits) : ReadObj(store, std::move(*bytes), limits);
}

}  // namespace veltra
