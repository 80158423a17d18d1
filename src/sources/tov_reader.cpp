#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/check.h"
#include "model/model_build.h"
#include "sources/file_bytes.h"
#include "sources/load_checks.h"
#include "sources/model_files.h"
#include "sources/reader_tuning.h"
#include "sources/text_lines.h"
#include "text/blanks.h"
#include "text/number_value.h"
#include "text/rounding.h"

namespace veltra {
namespace {

constexpr std::string_view kHeaderWord = "zq3DModel";
// The lines read between two looks at the progress: a power of two, so the look costs a test
// of low bits per line.
constexpr std::int64_t kLinesPerLook = std::int64_t{1} << 16;

// The bytes the line count looks at between two looks at the progress.
constexpr std::size_t kBytesPerLook = std::size_t{8} << 20;

// At every kLinesPerLook-th line: the bytes read since the last look done, and whether to stop.
bool StopAtLine(std::int64_t line, const LineScanner& lines, std::size_t& counted, WorkShare& parsed,
                const BuildProgress* progress) {
  if ((line & (kLinesPerLook - 1)) != 0) return false;
  parsed.Done(lines.Offset() - counted);
  counted = lines.Offset();
  return StopAsked(progress);
}

double FieldValue(std::string_view line, int n) { return NumberValue(FieldOf(line, n)); }

// Lines not yet read, the last one counted even without a line end; counted a piece at a time,
// each piece's bytes done on `counted`, and only as far as a stop asked lets it go.
std::int64_t LinesLeft(std::string_view text, std::size_t from, WorkShare& counted, const BuildProgress* progress) {
  std::uint64_t ends = 0;
  for (std::size_t begin = from; begin < text.size() && !StopAsked(progress);) {
    const std::size_t end = LineStartFrom(text, std::min(text.size(), begin + kBytesPerLook));
    ends += CountLineEnds(text, begin, end);
    counted.Done(end - begin);
    begin = end;
  }
  const bool openLast = !text.empty() && from < text.size() && text.back() != '\r' && text.back() != '\n';
  return static_cast<std::int64_t>(ends) + (openLast ? 1 : 0);
}

LoadOutcome Outcome(LoadResult result) {
  LoadOutcome outcome;
  outcome.result = result;
  outcome.kind = ModelFileKind::Tov;
  return outcome;
}

// Counts that ask for more lines than the file has: read as far as the lines go.
LoadOutcome CountsOutcome(ModelCounts stated, std::int64_t lines, ModelCounts read) {
  LoadOutcome outcome = Outcome(LoadResult::ReadWhole);
  if (std::max<std::int64_t>(stated.points, 0) + std::max<std::int64_t>(stated.triangles, 0) <= lines)
    return outcome;
  outcome.result = LoadResult::ReadPartly;
  outcome.stated = stated;
  outcome.held = lines;
  outcome.read = {std::max<std::int64_t>(read.points, 0), std::max<std::int64_t>(read.triangles, 0)};
  return outcome;
}

}  // namespace

LoadOutcome ReadTovFile(ModelStore& store, const std::string& path, const ReadChunking& chunking) {
  LoadOutcome outcome = Outcome(LoadResult::ReadWhole);
  // The read, the line count, making the model's memory ready, the points and triangles.
  ReadShares shares{3};
  const std::optional<AlignedBytes> bytes = ReadModelFileBytes(store, path, chunking, outcome, shares);
  if (!bytes) return outcome;
  const std::string_view text = SkipByteOrderMark(TextPart(bytes->view()));
  LineScanner lines(text);
  if (lines.Next().substr(0, kHeaderWord.size()) != kHeaderWord) return Outcome(LoadResult::NotThisKind);

  const std::string counts = CollapseBlanks(lines.Next());
  const ModelCounts stated = {RoundToInt32(FieldValue(counts, 1)), RoundToInt32(FieldValue(counts, 2))};
  BuildProgress* progress = chunking.progress;
  WorkShare lineCounting(progress, shares.each, text.size() - lines.Offset());
  const std::int64_t lineCount = LinesLeft(text, lines.Offset(), lineCounting, progress);
  if (StopAsked(progress)) return StopReading(store, false, ModelFileKind::Tov);
  lineCounting.Finish();
  // Counts beyond the lines the file has would only add records read from empty lines, so
  // they stop a little past the file's end instead of asking for memory the file cannot fill.
  const std::int64_t bound = lineCount + kCountSlack;
  const std::int64_t points = std::min(stated.points, bound);
  const std::int64_t triangles = std::min(stated.triangles, bound - std::max<std::int64_t>(points, 0));
  if (RefuseTooLarge(store, {points, triangles}, bytes->capacity(), chunking, outcome)) return outcome;

  BeginModel(store, points, triangles, progress, shares.each);
  if (StopAsked(progress)) return StopReading(store, true, ModelFileKind::Tov);
  const std::size_t recordsFrom = lines.Offset();
  std::size_t counted = recordsFrom;
  WorkShare parsed(progress, shares.each, text.size() - recordsFrom);
  VELTRA_ASSERT(points < 0 || static_cast<std::size_t>(points) + 1 == store.Points.size());
  VELTRA_ASSERT(triangles < 0 || static_cast<std::size_t>(triangles) + 1 == store.Triangles.size());
  for (std::int64_t i = 1; i <= points; ++i) {
    if (StopAtLine(i, lines, counted, parsed, progress)) return StopReading(store, true, ModelFileKind::Tov);
    const std::string line = CollapseBlanks(lines.Next());
    ModelPoint& p = store.Points[static_cast<std::size_t>(i)];
    p.x = static_cast<float>(FieldValue(line, 2));
    p.y = static_cast<float>(FieldValue(line, 3));
    p.z = static_cast<float>(FieldValue(line, 4));
  }
  for (std::int64_t j = 1; j <= triangles; ++j) {
    if (StopAtLine(j, lines, counted, parsed, progress)) return StopReading(store, true, ModelFileKind::Tov);
    const std::string line = CollapseBlanks(lines.Next());
    ModelTriangle& t = store.Triangles[static_cast<std::size_t>(j)];
    t.vertex1 = RoundToInt32(FieldValue(line, 2));  // stored as read, even outside 1..P
    t.vertex2 = RoundToInt32(FieldValue(line, 3));
    t.vertex3 = RoundToInt32(FieldValue(line, 4));
  }
  parsed.Finish();
  FinishModel(store);
  return CountsOutcome(stated, lineCount, {points, triangles});
}

LoadOutcome ReadTovFile(ModelStore& store, const std::string& path) {
  return ReadTovFile(store, path, ReadChunking{});
}

}  // namespace veltra
