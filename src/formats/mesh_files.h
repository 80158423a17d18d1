#pragma once
// The exchange formats: OBJ, PLY, OFF, 3MF, glTF and GLB, read through the assimp library into
// the model store as points and triangles that index them, as TOV does: the file's vertices
// stay shared. Polygons are split into triangles as a fan from their first corner; points,
// lines, normals, texture coordinates and materials are ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/build_progress.h"
#include "model/model_store.h"

namespace veltra {

enum class MeshFormat { Obj, Ply, Off, ThreeMf, Gltf, Glb };

// The format of a lower-case extension ("obj", "ply", "off", "3mf", "gltf", "glb").
std::optional<MeshFormat> MeshFormatOf(std::string_view extension);
// Its name in messages: "OBJ", "PLY", "OFF", "3MF", "glTF", "GLB".
const char* MeshFormatName(MeshFormat format);

enum class MeshResult {
  Read,         // every face is in the model
  ReadPartly,   // the model was built, but some faces were left out (`reason` says which)
  NotRead,      // the library could not read the file (`reason`: its error in one line); the model stays
  NoTriangles,  // the file gives no triangle (`reason` says what it held); the model stays
  TooLarge,     // the model, or the reading, needs more memory than there is; the model stays
  Cancelled,    // asked to stop: the model stays when the stop came before the build began
  OutOfMemory,  // an allocation failed in spite of the check; the model stays
};

struct MeshOutcome {
  MeshResult result = MeshResult::Read;
  std::string reason;
  // The model built, or for TooLarge the one that was weighed (zero: the reading itself).
  std::int64_t points = 0;
  std::int64_t triangles = 0;
  std::uint64_t bytesNeeded = 0;
  std::uint64_t bytesAvailable = 0;
};

struct MeshReading {
  std::uint64_t fileBytes = 0;  // the size of the file, which bounds what reading it may take
  // The memory the checks may assume the process can still take; unset: what the system says.
  std::optional<std::uint64_t> availableMemory;
  BuildProgress* progress = nullptr;  // null: no one watches
};

// Reads the file at `path`, which the caller has opened already, as `format`. Only Read and
// ReadPartly replace the model; the store's SourceNote then tells how polygons were split.
MeshOutcome ReadMeshFile(ModelStore& store, const std::string& path, MeshFormat format,
                         const MeshReading& reading);

}  // namespace veltra
