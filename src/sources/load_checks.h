#pragma once
// The checks every reader makes before it builds: that the file opens, and that the model it
// would build (and the file's bytes it holds meanwhile) fits in the memory the process can
// still take. A refusal leaves the store as it was.
#include <cstdint>
#include <optional>
#include <string>

#include "model/model_store.h"
#include "sources/file_bytes.h"
#include "sources/load_outcome.h"
#include "sources/reader_tuning.h"

namespace veltra {

// How a text reader's work moves the progress bar, in the bytes of its file: the read and each
// of the shares that follow it (a pass over the bytes, making the model's memory ready) count
// as many units as the file has bytes, all put ahead when the file is opened, so that the
// bar's total is known from the start and its share follows the bytes gone over.
struct ReadShares {
  std::size_t later = 0;  // the reader's shares after the read
  std::uint64_t each = 0; // set by ReadModelFileBytes: the units of each share
};

// The whole file for a text reader; or nothing, with `outcome` saying why: NotOpened with the
// system's reason, or TooLarge when its bytes alone do not fit. `outcome.kind` is kept.
// The read counts its share of `shares` as the bytes arrive.
std::optional<AlignedBytes> ReadModelFileBytes(const ModelStore& store, const std::string& path,
                                               const ReadChunking& chunking, LoadOutcome& outcome,
                                               ReadShares& shares);

// True, with `outcome` set to TooLarge for these counts, when the model does not fit beside
// the `held` bytes of the file.
bool RefuseTooLarge(const ModelStore& store, ModelCounts counts, std::uint64_t held,
                    const ReadChunking& chunking, LoadOutcome& outcome);

// A read the system failed (error: its number): NotRead, nothing of the file taken. A reader
// returns it before it finishes the model, so whoever built into a store of its own keeps the
// model before.
LoadOutcome ReadFailed(int error, ModelFileKind kind);

// A reader asked to stop (chunking.progress): Cancelled. Once BeginModel has given up the
// arrays of the model before (`begun`), the store is left holding an empty model.
LoadOutcome StopReading(ModelStore& store, bool begun, ModelFileKind kind);

}  // namespace veltra
