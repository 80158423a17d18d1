// ".stl": binary or text by content. Many binary exporters begin the header with "solid", so
// the header decides nothing; a file whose size is exactly that of the count at bytes 80..83
// is binary, any other is text, read word by word (stl_words.h).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/model_build.h"
#include "sources/file_bytes.h"
#include "sources/load_checks.h"
#include "sources/model_files.h"
#include "sources/parallel_pieces.h"
#include "sources/reader_tuning.h"
#include "sources/stl_binary_layout.h"
#include "sources/stl_words.h"
#include "sources/text_lines.h"

namespace veltra {
namespace {

LoadOutcome Outcome(LoadResult result) {
  LoadOutcome outcome;
  outcome.result = result;
  outcome.kind = ModelFileKind::Stl;
  return outcome;
}

std::size_t PieceCount(std::size_t bytes, std::size_t pieceBytes) {
  return std::max<std::size_t>(1, (bytes + pieceBytes - 1) / pieceBytes);
}

// Piece k of the text is [starts[k], starts[k + 1]); every piece begins at a line start.
std::vector<std::size_t> PieceStarts(std::string_view text, std::size_t pieceBytes) {
  const std::size_t pieces = PieceCount(text.size(), pieceBytes);
  std::vector<std::size_t> starts(pieces + 1, text.size());
  // Each search starts no earlier than the previous start, so a line longer than a piece is
  // crossed once, not once per piece.
  for (std::size_t k = 0, from = 0; k < pieces; ++k) {
    from = std::max(from, std::min(text.size(), k * pieceBytes));
    starts[k] = from = LineStartFrom(text, from);
  }
  return starts;
}

// The facets of a text STL file, counted piece by piece and then read piece by piece, each
// piece's facets numbered on from those of the pieces before it.
LoadOutcome ReadWords(ModelStore& store, std::string_view text, std::uint64_t held, const ReadChunking& chunking) {
  const std::vector<std::size_t> starts = PieceStarts(text, std::max<std::size_t>(chunking.textChunkBytes, 1));
  const std::size_t pieces = starts.size() - 1;
  std::vector<std::uint64_t> before(pieces + 1, 0);
  // Two passes over the bytes: the facet count of each piece, then its facets.
  AddWorkAhead(chunking.progress, 2 * pieces);
  RunPieces(pieces, chunking.threads, [&](std::size_t k) {
    before[k + 1] = CountStlFacets(text, starts[k], std::max(starts[k], starts[k + 1]));
  }, chunking.progress);
  if (StopAsked(chunking.progress)) return StopReading(store, false, ModelFileKind::Stl);
  for (std::size_t k = 0; k < pieces; ++k) before[k + 1] += before[k];
  const std::int64_t facets = static_cast<std::int64_t>(
      std::min<std::uint64_t>(before[pieces], static_cast<std::uint64_t>(kMaxFacetCount)));
  LoadOutcome outcome = Outcome(LoadResult::ReadWhole);
  if (RefuseTooLarge(store, {3 * facets, facets}, held, chunking, outcome)) return outcome;

  BeginModel(store, 3 * facets, facets, chunking.progress);
  if (StopAsked(chunking.progress)) return StopReading(store, true, ModelFileKind::Stl);
  std::vector<char> cut(pieces, 0);
  RunPieces(pieces, chunking.threads, [&](std::size_t k) {
    if (before[k + 1] > before[k] && before[k] < static_cast<std::uint64_t>(facets))
      cut[k] = ReadStlFacets(text, starts[k], starts[k + 1], before[k], static_cast<std::uint64_t>(facets),
                             store)
                   ? 1
                   : 0;
  }, chunking.progress);
  if (StopAsked(chunking.progress)) return StopReading(store, true, ModelFileKind::Stl);
  FinishModel(store);

  if (std::find(cut.begin(), cut.end(), 1) != cut.end()) {
    // Only the facet the text ends in can be cut short: the last one.
    outcome.result = LoadResult::ReadPartly;
    outcome.stated = outcome.read = {3 * facets, facets};
    outcome.held = facets - 1;
  }
  return outcome;
}

// True when the first bytes of a file already show that its text does not begin with "solid",
// so a large file of another kind is refused without being read (or weighed against the
// memory it would need).
bool SurelyNoStlText(ByteFile& file) {
  char head[4096];
  const std::size_t count = file.ReadAt(0, head, sizeof head);
  const std::string_view bytes(head, count);
  const std::string_view text = SkipByteOrderMark(TextPart(bytes));
  if (BeginsWithSolidWord(text)) return false;
  if (text.size() < bytes.size() || count == file.Size()) return true;  // the whole text
  std::size_t first = 0;
  while (first < text.size() && IsStlWordBreak(text[first])) ++first;
  return first + 5 <= text.size();
}

}  // namespace

LoadOutcome ReadStlFile(ModelStore& store, const std::string& path, const ReadChunking& chunking) {
  {
    ByteFile file(path);
    if (!file.IsOpen()) {
      LoadOutcome outcome = Outcome(LoadResult::NotOpened);
      outcome.reason = OpenFailureReason(file.OpenError());
      return outcome;
    }
    if (file.Size() >= kStlFirstRecord) {
      char head[kStlFirstRecord];
      file.ReadAt(0, head, sizeof head);
      if (file.ReadError() != 0) return ReadFailed(file.ReadError(), ModelFileKind::Stl);
      const std::uint32_t stated = LittleEndian32(head + kStlHeaderBytes);
      if (IsBinaryStlSize(stated, file.Size()))
        return ReadStlBinaryRecords(store, path, stated, file.Size(), chunking, ModelFileKind::Stl);
    }
    const bool notText = SurelyNoStlText(file);
    if (file.ReadError() != 0) return ReadFailed(file.ReadError(), ModelFileKind::Stl);
    if (notText) return Outcome(LoadResult::NotThisKind);
  }
  LoadOutcome outcome = Outcome(LoadResult::ReadWhole);
  const std::optional<AlignedBytes> bytes = ReadModelFileBytes(store, path, chunking, outcome);
  if (!bytes) return outcome;
  const std::string_view text = SkipByteOrderMark(TextPart(bytes->view()));
  if (!BeginsWithSolidWord(text)) return Outcome(LoadResult::NotThisKind);
  return ReadWords(store, text, bytes->capacity(), chunking);
}

LoadOutcome ReadStlFile(ModelStore& store, const std::string& path) {
  return ReadStlFile(store, path, ReadChunking{});
}

}  // namespace veltra
