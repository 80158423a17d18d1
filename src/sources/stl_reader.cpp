// ".stl": binary or text by content. Many binary exporters begin the header with "solid", so
// the header decides nothing; a file whose size is exactly that of the count at bytes 80..83
// is binary, any other is text, read word by word (stl_words.h). A file that is no STL text
// (or a "solid" text without a facet) but holds binary records is a binary file whose size
// or count is off: its complete records are read, and the status says what did not fit.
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
#include "text/quantity_text.h"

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

void Join(std::string& text, const std::string& part) {
  if (!text.empty()) text += "; ";
  text += part;
}

std::string Counted(std::uint64_t n, const char* one, const char* many) {
  return GroupedNumber(static_cast<std::int64_t>(n)) + " " + (n == 1 ? one : many);
}

// `line 5: "blah" is no number, read as 0 (3 such words)`.
std::string NonNumberText(std::string_view text, const NonNumbers& words) {
  std::string_view word = text.substr(words.first);
  word = word.substr(0, std::min<std::size_t>(24, static_cast<std::size_t>(std::find_if(word.begin(), word.end(),
                                                                                         IsStlWordBreak) -
                                                                            word.begin())));
  std::string said = "line " + GroupedNumber(static_cast<std::int64_t>(CountLineEnds(text, 0, words.first) + 1)) +
                     ": \"" + std::string(word) + "\" is no number, read as 0";
  if (words.count > 1) said += " (" + Counted(words.count, "such word", "such words") + ")";
  return said;
}

// A byte 26 before the end of the bytes ends the text there.
std::string EarlyEndText(std::string_view bytes, std::size_t textEnd) {
  const std::uint64_t after = bytes.size() - textEnd - 1;
  if (textEnd >= bytes.size() || after == 0) return {};
  return "the text ends at a byte 26 on line " +
         GroupedNumber(static_cast<std::int64_t>(CountLineEnds(bytes, 0, textEnd) + 1)) + "; the " +
         Counted(after, "byte", "bytes") + " after it " + (after == 1 ? "was" : "were") + " ignored";
}

LoadOutcome NoTriangles(std::string reason) {
  LoadOutcome outcome = Outcome(LoadResult::NoTriangles);
  outcome.reason = std::move(reason);
  return outcome;
}

// The facets of a text STL file, counted piece by piece and then read piece by piece, each
// piece's facets numbered on from those of the pieces before it.
LoadOutcome ReadWords(ModelStore& store, std::string_view text, std::uint64_t held, const ReadChunking& chunking,
                      std::uint64_t shareUnits) {
  const std::vector<std::size_t> starts = PieceStarts(text, std::max<std::size_t>(chunking.textChunkBytes, 1));
  const std::size_t pieces = starts.size() - 1;
  const auto pieceBytesAt = [&](std::size_t k) { return starts[k + 1] > starts[k] ? starts[k + 1] - starts[k] : 0; };
  std::vector<std::uint64_t> before(pieces + 1, 0);
  // Two passes over the bytes, each counting the bytes of its pieces: the facet count of each
  // piece, then its facets.
  WorkShare counted(chunking.progress, shareUnits, text.size());
  RunPieces(pieces, chunking.threads, [&](std::size_t k) {
    before[k + 1] = CountStlFacets(text, starts[k], std::max(starts[k], starts[k + 1]));
    counted.Done(pieceBytesAt(k));
  }, chunking.progress, PieceUnits::CountedByTheWork);
  if (StopAsked(chunking.progress)) return StopReading(store, false, ModelFileKind::Stl);
  counted.Finish();
  for (std::size_t k = 0; k < pieces; ++k) before[k + 1] += before[k];
  const std::int64_t facets = static_cast<std::int64_t>(
      std::min<std::uint64_t>(before[pieces], static_cast<std::uint64_t>(kMaxFacetCount)));
  LoadOutcome outcome = Outcome(LoadResult::ReadWhole);
  if (facets == 0) return NoTriangles("no triangles (the text holds no facet)");
  if (RefuseTooLarge(store, {3 * facets, facets}, held, chunking, outcome)) return outcome;

  BeginModel(store, 3 * facets, facets, chunking.progress, shareUnits);
  if (StopAsked(chunking.progress)) return StopReading(store, true, ModelFileKind::Stl);
  std::vector<char> cut(pieces, 0);
  std::vector<NonNumbers> words(pieces);
  WorkShare read(chunking.progress, shareUnits, text.size());
  RunPieces(pieces, chunking.threads, [&](std::size_t k) {
    if (before[k + 1] > before[k] && before[k] < static_cast<std::uint64_t>(facets))
      cut[k] = ReadStlFacets(text, starts[k], starts[k + 1], before[k], static_cast<std::uint64_t>(facets),
                             store, &words[k])
                   ? 1
                   : 0;
    read.Done(pieceBytesAt(k));
  }, chunking.progress, PieceUnits::CountedByTheWork);
  if (StopAsked(chunking.progress)) return StopReading(store, true, ModelFileKind::Stl);
  read.Finish();
  FinishModel(store);

  if (std::find(cut.begin(), cut.end(), 1) != cut.end()) {
    // Only the facet the text ends in can be cut short: the last one.
    outcome.result = LoadResult::ReadPartly;
    outcome.stated = outcome.read = {3 * facets, facets};
    outcome.held = facets - 1;
  }
  NonNumbers all;
  for (const NonNumbers& w : words) {
    if (all.count == 0) all.first = w.first;
    all.count += w.count;
  }
  if (all.count > 0) {
    outcome.result = LoadResult::ReadPartly;
    outcome.reason = NonNumberText(text, all);
  }
  return outcome;
}

// The complete records of a binary file whose size is not that of its count: all `stated`
// ones when the file holds them (the bytes after them said to be ignored), else those it
// holds. None: no model.
LoadOutcome ReadOddBinary(ModelStore& store, const std::string& path, std::uint32_t stated, std::uint64_t size,
                          const ReadChunking& chunking) {
  const std::uint64_t held = (size - kStlFirstRecord) / kStlRecordBytes;
  const std::uint64_t facets = std::min<std::uint64_t>({stated, held, static_cast<std::uint64_t>(kMaxFacetCount)});
  if (facets == 0) return NoTriangles("no triangles (the header says 0 facets)");
  LoadOutcome outcome = Outcome(LoadResult::ReadPartly);
  if (held >= stated) {
    const std::uint64_t after = size - kStlFirstRecord - kStlRecordBytes * facets;
    outcome.reason = "read as binary STL; the " + Counted(after, "byte", "bytes") + " after its " +
                     Counted(facets, "facet", "facets") + (after == 1 ? " was" : " were") + " ignored";
  } else {
    outcome.reason = "a damaged binary STL file: the header says " + Counted(stated, "facet", "facets") +
                     ", the file holds " + GroupedNumber(static_cast<std::int64_t>(held)) + "; read " +
                     GroupedNumber(static_cast<std::int64_t>(facets));
  }
  return ReadStlBinaryFacets(store, path, static_cast<std::int64_t>(facets), chunking, outcome);
}

// A file of at least one record's size, whose count is not 0 and whose first records hold
// bytes no text has (the zeros of small numbers and of the attribute counts), may be binary.
bool MayBeOddBinary(ByteFile& file, std::uint32_t stated) {
  if (stated == 0 || file.Size() < kStlFirstRecord + kStlRecordBytes) return false;
  char records[4 * kStlRecordBytes];
  const std::size_t count = file.ReadAt(kStlHeaderBytes, records, sizeof records);
  return std::any_of(records, records + count, [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 9 || (b > 13 && b < 32 && b != 26) || b == 127;
  });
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
  std::uint64_t size = 0;
  std::uint32_t stated = 0;
  bool oddBinary = false;
  {
    ByteFile file(path);
    if (!file.IsOpen()) {
      LoadOutcome outcome = Outcome(LoadResult::NotOpened);
      outcome.reason = OpenFailureReason(file.OpenError());
      return outcome;
    }
    if (file.Size() == 0) {
      // A file of the system's (such as /proc/self/mem) says 0 bytes and fails its reads.
      char probe;
      file.ReadAt(0, &probe, 1);
      if (file.ReadError() != 0) return ReadFailed(file.ReadError(), ModelFileKind::Stl);
      return NoTriangles("is empty");
    }
    size = file.Size();
    if (size >= kStlFirstRecord) {
      char head[kStlFirstRecord];
      file.ReadAt(0, head, sizeof head);
      if (file.ReadError() != 0) return ReadFailed(file.ReadError(), ModelFileKind::Stl);
      stated = LittleEndian32(head + kStlHeaderBytes);
      if (IsBinaryStlSize(stated, size)) {
        if (stated == 0) return NoTriangles("no triangles (the header says 0 facets)");
        return ReadStlBinaryRecords(store, path, stated, size, chunking, ModelFileKind::Stl);
      }
    }
    oddBinary = MayBeOddBinary(file, stated);
    const bool notText = SurelyNoStlText(file);
    if (file.ReadError() != 0) return ReadFailed(file.ReadError(), ModelFileKind::Stl);
    if (notText)
      return oddBinary ? ReadOddBinary(store, path, stated, size, chunking) : Outcome(LoadResult::NotThisKind);
  }
  LoadOutcome outcome = Outcome(LoadResult::ReadWhole);
  // The read, the facet count, making the model's memory ready, the facets.
  ReadShares shares{3};
  const std::optional<AlignedBytes> bytes = ReadModelFileBytes(store, path, chunking, outcome, shares);
  if (!bytes) return outcome;
  const std::string_view part = TextPart(bytes->view());
  const std::string_view text = SkipByteOrderMark(part);
  if (!BeginsWithSolidWord(text))
    return oddBinary ? ReadOddBinary(store, path, stated, size, chunking) : Outcome(LoadResult::NotThisKind);
  outcome = ReadWords(store, text, bytes->capacity(), chunking, shares.each);
  // A "solid" header over binary records: its text holds no facet.
  if (outcome.result == LoadResult::NoTriangles && oddBinary) return ReadOddBinary(store, path, stated, size, chunking);
  const std::string early = EarlyEndText(bytes->view(), part.size());
  if (!early.empty() && (outcome.result == LoadResult::ReadWhole || outcome.result == LoadResult::ReadPartly)) {
    outcome.result = LoadResult::ReadPartly;
    Join(outcome.reason, early);
  }
  return outcome;
}

LoadOutcome ReadStlFile(ModelStore& store, const std::string& path) {
  return ReadStlFile(store, path, ReadChunking{});
}

}  // namespace veltra
