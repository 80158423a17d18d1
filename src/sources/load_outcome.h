#pragma once
// What became of a model file: every reader and LoadModelFile says it, and the window shows it
// in one line. The store's state after each outcome is the reader's own affair; the outcome
// only names it.
#include <cstdint>
#include <string>

#include "text/quantity_text.h"

namespace veltra {

enum class LoadResult {
  ReadWhole,    // the file held everything it states
  ReadPartly,   // it states more than it holds: read as far as it goes, the rest as zeros
  NotOpened,    // missing, a folder, a pipe or a device, or refused by the system
  // Opened, but the system failed a read of its bytes (an input/output error): nothing of it
  // is taken, and the model stays.
  NotRead,
  NotThisKind,  // opened, but it is no file of the kind its name says; the model stays
  NoReader,     // the name has no model file extension; the model stays
  TooLarge,     // the model would not fit in the memory the program can have; the model stays
  // Asked to stop (BuildProgress) before it was done: the model stays when the stop came
  // before the build began, otherwise the store holds an empty model.
  Cancelled,
  // The memory ran out while the file was read (an allocation failed in spite of the check);
  // the caller, which built into a store of its own, keeps the model before.
  OutOfMemory,
  // The file gives no triangle at all (`reason` may say what it held): the model stays.
  NoTriangles,
};

// The reader an outcome comes from, which decides how its numbers are put into words.
enum class ModelFileKind { None, Tov, StlText, StlBinary, Stl, Obj, Ply, Off, ThreeMf, Gltf, Glb };

// The exchange formats read through the library (formats/): their outcomes carry their words
// in `reason`.
bool IsExchangeFormat(ModelFileKind kind);

struct ModelCounts {
  std::int64_t points = 0;
  std::int64_t triangles = 0;  // for STL files: the facets
};

struct LoadOutcome {
  LoadResult result = LoadResult::ReadWhole;
  ModelFileKind kind = ModelFileKind::None;
  // NotOpened and NotRead: the system's reason in lower case ("no such file or directory").
  // NotThisKind, ReadPartly and NoTriangles of an exchange format, and of ".stl" (beside its
  // counts): what the reading found, in one line.
  std::string reason;
  // ReadPartly and TooLarge: the counts the file states (TOV line 2, the binary header, the
  // facets of a text file). Zero counts with TooLarge: the file's bytes themselves do not fit.
  ModelCounts stated;
  // ReadPartly: what the bytes hold in full (STL: facets; TOV: lines for the two lists).
  std::int64_t held = 0;
  // ReadPartly: what the model was built with.
  ModelCounts read;
  // ReadPartly on a binary file: it ends inside its 84-byte header, after `held` bytes.
  bool headerCut = false;
  // TooLarge: bytes the model would need, and bytes the program could still have.
  std::uint64_t bytesNeeded = 0;
  std::uint64_t bytesAvailable = 0;
  // ReadWhole and ReadPartly: the points with a coordinate that is no finite number and the
  // triangles that use them, left out of the model (LeaveOutPointsWithoutPlace), told after
  // whatever else there is to say.
  ModelCounts leftOut;
};

// The one-line status text: empty for ReadWhole (unless points were left out), otherwise the
// file-name part of the path and what happened, numbers with thousands separators, e.g.
//   Cannot open part.stl: permission denied
//   Cannot read part.stl: input/output error
//   part.stlb: the header says 1,702,240,288 facets, the file holds 31; read 1,055
//   part.stl: loading cancelled
//   part.obj: 12 points have a coordinate that is not a finite number; they and the 20 triangles
//     that use them were left out
std::string DescribeLoadOutcome(const std::string& path, const LoadOutcome& outcome);

}  // namespace veltra
