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

// The whole file for a text reader; or nothing, with `outcome` saying why: NotOpened with the
// system's reason, or TooLarge when its bytes alone do not fit. `outcome.kind` is kept.
std::optional<AlignedBytes> ReadModelFileBytes(const ModelStore& store, const std::string& path,
                                               const ReadChunking& chunking, LoadOutcome& outcome);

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
