#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/check.h"
#include "model/model_build.h"
#include "sources/endfacet_count.h"
#include "sources/file_bytes.h"
#include "sources/load_checks.h"
#include "sources/model_files.h"
#include "sources/parallel_pieces.h"
#include "sources/reader_tuning.h"
#include "sources/text_lines.h"
#include "sources/vertex_fields.h"
#include "text/ascii_case.h"
#include "text/blanks.h"

namespace veltra {
namespace {

constexpr std::size_t kLinesPerFacet = 7;

bool IsSolidLine(std::string_view firstLine) {
  const std::string trimmed = TrimBlanks(firstLine);
  return ToLowerAscii(std::string_view(trimmed).substr(0, 5)) == "solid";
}

std::size_t PieceCount(std::size_t bytes, std::size_t pieceBytes) {
  return std::max<std::size_t>(1, (bytes + pieceBytes - 1) / pieceBytes);
}

std::int64_t CountFacets(std::string_view bytes, std::size_t pieceBytes, const ReadChunking& chunking,
                         WorkShare& counted) {
  const std::size_t pieces = PieceCount(bytes.size(), pieceBytes);
  std::vector<std::uint64_t> counts(pieces, 0);
  RunPieces(pieces, chunking.threads, [&](std::size_t k) {
    const std::size_t begin = std::min(bytes.size(), k * pieceBytes);
    const std::size_t end = std::min(bytes.size(), begin + pieceBytes);
    counts[k] = CountEndfacet(bytes, begin, end);
    counted.Done(end - begin);
  }, chunking.progress, PieceUnits::CountedByTheWork);
  std::uint64_t total = 0;
  for (std::uint64_t c : counts) total += c;
  return static_cast<std::int64_t>(std::min<std::uint64_t>(total, kMaxFacetCount));
}

void NumberTriangles(ModelStore& store, std::int64_t facets, std::size_t pieceFacets,
                     std::size_t threads) {
  const std::size_t count = static_cast<std::size_t>(facets);
  RunPieces(PieceCount(count, pieceFacets), threads, [&](std::size_t k) {
    const std::size_t end = std::min(count, (k + 1) * pieceFacets);
    VELTRA_ASSERT(end < store.Triangles.size());
    for (std::size_t i = k * pieceFacets + 1; i <= end; ++i) {
      ModelTriangle& t = store.Triangles[i];
      const auto first = static_cast<std::int32_t>(3 * i - 2);
      t.vertex1 = first;
      t.vertex2 = first + 1;
      t.vertex3 = first + 2;
    }
  });
}

// The vertex lines of one piece whose first line is line `n` of the facets, up to line
// `lineCount`.
void ReadFacetPiece(ModelStore& store, std::string_view piece, std::uint64_t n, std::uint64_t lineCount) {
  LineScanner lines(piece);
  std::size_t role = static_cast<std::size_t>(n % kLinesPerFacet);  // 2, 3, 4: vertex lines
  std::size_t point = static_cast<std::size_t>(n / kLinesPerFacet) * 3 + 1;
  for (; n < lineCount && !lines.AtEnd(); ++n) {
    if (role >= 2 && role <= 4) {
      VELTRA_ASSERT(point + role - 2 < store.Points.size());
      ReadVertexFields(lines.Next(), store.Points[point + role - 2]);
    } else {
      lines.Skip();
    }
    if (++role == kLinesPerFacet) {
      role = 0;
      point += 3;
    }
  }
}

// The facet lines (everything after line 1), split into pieces at line starts. Each piece
// first counts its lines, so every piece then knows the number of its first line and with it
// which facet and which of the seven lines each of its lines is. Returns the number of lines,
// the last one counted also without a line end.
std::uint64_t ReadFacetLines(ModelStore& store, std::string_view body, std::int64_t facets,
                             std::size_t pieceBytes, const ReadChunking& chunking, std::uint64_t shareUnits) {
  const std::size_t threads = chunking.threads;
  const std::size_t pieces = PieceCount(body.size(), pieceBytes);
  std::vector<std::size_t> starts(pieces + 1, body.size());
  // Each search starts no earlier than the previous start, so a line longer than a piece is
  // crossed once, not once per piece.
  for (std::size_t k = 0, from = 0; k < pieces; ++k) {
    from = std::max(from, std::min(body.size(), k * pieceBytes));
    starts[k] = from = LineStartFrom(body, from);
  }
  // Each of the two passes counts the bytes of its pieces.
  const auto pieceBytesAt = [&](std::size_t k) { return starts[k + 1] > starts[k] ? starts[k + 1] - starts[k] : 0; };
  WorkShare linesCounted(chunking.progress, shareUnits, body.size());
  std::vector<std::uint64_t> firstLine(pieces + 1, 0);
  RunPieces(pieces, threads, [&](std::size_t k) {
    firstLine[k + 1] = CountLineEnds(body, starts[k], std::max(starts[k], starts[k + 1]));
    linesCounted.Done(pieceBytesAt(k));
  }, chunking.progress, PieceUnits::CountedByTheWork);
  if (StopAsked(chunking.progress)) return 0;
  linesCounted.Finish();
  for (std::size_t k = 0; k < pieces; ++k) firstLine[k + 1] += firstLine[k];

  const std::uint64_t lineCount = static_cast<std::uint64_t>(facets) * kLinesPerFacet;
  WorkShare facetsRead(chunking.progress, shareUnits, body.size());
  RunPieces(pieces, threads, [&](std::size_t k) {
    if (starts[k + 1] > starts[k] && firstLine[k] < lineCount)
      ReadFacetPiece(store, body.substr(starts[k], starts[k + 1] - starts[k]), firstLine[k], lineCount);
    facetsRead.Done(pieceBytesAt(k));
  }, chunking.progress, PieceUnits::CountedByTheWork);
  if (!StopAsked(chunking.progress)) facetsRead.Finish();
  const bool openLast = !body.empty() && body.back() != '\r' && body.back() != '\n';
  return firstLine[pieces] + (openLast ? 1 : 0);
}

LoadOutcome Outcome(LoadResult result) {
  LoadOutcome outcome;
  outcome.result = result;
  outcome.kind = ModelFileKind::StlText;
  return outcome;
}

// A file whose lines end before its facets' groups of seven: read as far as they go.
LoadOutcome LinesOutcome(std::int64_t facets, std::uint64_t lines) {
  LoadOutcome outcome = Outcome(LoadResult::ReadWhole);
  if (lines >= static_cast<std::uint64_t>(facets) * kLinesPerFacet) return outcome;
  outcome.result = LoadResult::ReadPartly;
  outcome.stated = outcome.read = {3 * facets, facets};
  outcome.held = static_cast<std::int64_t>(lines / kLinesPerFacet);
  return outcome;
}

}  // namespace

LoadOutcome ReadStlTextFile(ModelStore& store, const std::string& path, const ReadChunking& chunking) {
  // One read serves all three looks at the file: the first line, the facet count over every
  // byte, and the lines of the facets.
  LoadOutcome outcome = Outcome(LoadResult::ReadWhole);
  // The read, the facet count, making the model's memory ready, the line counts, the facets.
  ReadShares shares{4};
  const std::optional<AlignedBytes> bytes = ReadModelFileBytes(store, path, chunking, outcome, shares);
  if (!bytes) return outcome;
  const std::string_view text = SkipByteOrderMark(TextPart(bytes->view()));
  LineScanner first(text);
  if (!IsSolidLine(first.Next())) return Outcome(LoadResult::NotThisKind);

  const std::size_t pieceBytes = std::max<std::size_t>(chunking.textChunkBytes, 1);
  // Three passes over the bytes: the facet count, the line count of each piece, the facets.
  WorkShare facetsCounted(chunking.progress, shares.each, bytes->view().size());
  const std::int64_t facets = CountFacets(bytes->view(), pieceBytes, chunking, facetsCounted);
  if (StopAsked(chunking.progress)) return StopReading(store, false, ModelFileKind::StlText);
  facetsCounted.Finish();
  if (RefuseTooLarge(store, {3 * facets, facets}, bytes->capacity(), chunking, outcome)) return outcome;
  BeginModel(store, 3 * facets, facets, chunking.progress, shares.each);
  std::uint64_t lines = 0;
  if (facets > 0 && !StopAsked(chunking.progress)) {
    NumberTriangles(store, facets, std::max<std::size_t>(pieceBytes / 64, 1), chunking.threads);
    lines = ReadFacetLines(store, text.substr(first.Offset()), facets, pieceBytes, chunking, shares.each);
  }
  if (StopAsked(chunking.progress)) return StopReading(store, true, ModelFileKind::StlText);
  FinishModel(store);
  return LinesOutcome(facets, lines);
}

LoadOutcome ReadStlTextFile(ModelStore& store, const std::string& path) {
  return ReadStlTextFile(store, path, ReadChunking{});
}

}  // namespace veltra
