/*
 * Guards a reader's work with memory checks and turns failures into LoadOutcome values. A text
 * reader first obtains its bytes here, which also announces its whole progress total, then asks
 * again once the model's counts are known. Failed or cancelled readings are worded by the last
 * helpers.
 */
#include "sources/load_checks.h"

#include "model/model_build.h"
#include "model/model_memory.h"

namespace veltra {
namespace {

// Leaves outcome.kind alone. Zero counts mean that the file's bytes alone do not fit, and
// DescribeLoadOutcome words that case differently.
void SetTooLarge(LoadOutcome& outcome, ModelCounts counts, const MemoryCheck& check) {
  outcome.result = LoadResult::TooLarge;
  outcome.stated = counts;
  outcome.bytesNeeded = check.needed;
  outcome.bytesAvailable = check.available;
}

}  // namespace

std::optional<AlignedBytes> ReadModelFileBytes(const ModelStore& store, const std::string& path,
                                               const ReadChunking& chunking, LoadOutcome& outcome,
                                               ReadShares& shares) {
  std::uint64_t size = 0;
  {
    // This handle serves only to learn the size and closes with the block; ReadWholeFile opens the
    // path again.
    const ByteFile file(path);
    if (!file.IsOpen()) {
      outcome.result = LoadResult::NotOpened;
      outcome.reason = OpenFailureReason(file.OpenError());
      return std::nullopt;
    }
    size = file.Size();
  }
  // The bytes are held in a buffer one byte larger than the file.
  const MemoryCheck check = CheckModelMemory(store, 0, 0, size + 1, chunking.availableMemory);
  if (!check.fits) {
    SetTooLarge(outcome, {}, check);
    return std::nullopt;
  }
  shares.each = size;
  // With later = 2, a 10 MB file announces 30 MB of work: the read and two further shares.
  AddWorkAhead(chunking.progress, size * (1 + shares.later));
  WorkShare read(chunking.progress, size, size);
  ReadFailure failure;
  WholeFileReading how;
  how.progress = chunking.progress;
  how.bytesRead = &read;
  std::optional<AlignedBytes> bytes = ReadWholeFile(path, how, &failure);
  if (bytes) {
    read.Finish();
    return bytes;
  }
  // The check said the bytes fit: an allocation that failed all the same is the memory running
  // out, not a file too large for it.
  if (failure.stopped) {
    outcome.result = LoadResult::Cancelled;
  } else if (failure.readFailed) {
    outcome.result = LoadResult::NotRead;
  } else if (failure.outOfMemory) {
    outcome.result = LoadResult::OutOfMemory;
  } else {
    // Reached when the second open fails although the first succeeded, for instance because the
    // file was removed in between.
    outcome.result = LoadResult::NotOpened;
  }
  outcome.reason = failure.reason;
  return bytes;
}

LoadOutcome ReadFailed(int error, ModelFileKind kind) {
  LoadOutcome outcome;
  outcome.result = LoadResult::NotRead;
  outcome.kind = kind;
  outcome.reason = OpenFailureReason(error);
  return outcome;
}

LoadOutcome StopReading(ModelStore& store, bool begun, ModelFileKind kind) {
  // Without `begun` the store is not touched, so the earlier model survives the stop.
  if (begun) {
    BeginModel(store, 0, 0);
    FinishModel(store);
  }
  LoadOutcome outcome;
  outcome.result = LoadResult::Cancelled;
  outcome.kind = kind;
  return outcome;
}

bool RefuseTooLarge(const ModelStore& store, ModelCounts counts, std::uint64_t held,
                    const ReadChunking& chunking, LoadOutcome& outcome) {
  const MemoryCheck check = CheckModelMemory(store, counts.points, counts.triangles, held, chunking.availableMemory);
  // When the model fits, `outcome` is left unchanged and the reader can go on.
  if (check.fits) return false;
  SetTooLarge(outcome, counts, check);
  return true;
}

}  // namespace veltra
