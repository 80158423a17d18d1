// The TOV reader on arbitrary bytes, through a file, then frames of what it built: triangles
// of a TOV file may name any point number, which the pipeline must read as the origin.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "sources/model_files.h"
#include "sources/text_lines.h"
#include "text/blanks.h"
#include "text/number_value.h"
#include "text/rounding.h"

namespace {

// Lines of the text after the first two, the last one counted even without a line end.
std::int64_t LinesAfterCounts(std::string_view text) {
  veltra::LineScanner lines(text);
  lines.Skip();
  lines.Skip();
  std::int64_t n = 0;
  while (!lines.AtEnd()) {
    lines.Skip();
    ++n;
  }
  return n;
}

std::int32_t CountField(std::string_view line, int n) {
  return veltra::RoundToInt32(veltra::NumberValue(veltra::FieldOf(veltra::CollapseBlanks(line), n)));
}

// A stated count that the file can fill must be kept exactly; a larger one may be cut, but
// never below the lines that are there.
void CheckCount(std::int32_t built, std::int64_t stated, std::int64_t available) {
  if (stated < 0) {
    FUZZ_CHECK(built == -1);
  } else if (stated <= available) {
    FUZZ_CHECK(built == stated);
  } else {
    FUZZ_CHECK(built >= available && built <= stated);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = veltra::fuzz::WriteProcessTempFile(data, size, ".tov");
  veltra::ModelStore store;
  veltra::fuzz::BuildSentinelModel(store);
  const veltra::LoadOutcome outcome = veltra::ReadTovFile(store, path);
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);  // a UTF-8 mark is no text
  if (!bytes.starts_with("zq3DModel")) {
    FUZZ_CHECK(outcome.result == veltra::LoadResult::NotThisKind);
    FUZZ_CHECK(veltra::fuzz::IsSentinelModel(store));
    return 0;
  }
  FUZZ_CHECK(outcome.result == veltra::LoadResult::ReadWhole || outcome.result == veltra::LoadResult::ReadPartly);
  veltra::fuzz::CheckBuiltModel(store);

  const std::string_view text = veltra::TextPart(bytes);
  veltra::LineScanner lines(text);
  lines.Skip();
  const std::string_view counts = lines.Next();
  const std::int64_t lineCount = LinesAfterCounts(text);
  const std::int32_t points = CountField(counts, 1);
  CheckCount(store.PointCount(), points, lineCount);
  // Read partly exactly when the counts ask for more lines than there are.
  const std::int64_t wanted = std::max<std::int64_t>(points, 0) + std::max<std::int64_t>(CountField(counts, 2), 0);
  FUZZ_CHECK((outcome.result == veltra::LoadResult::ReadPartly) == (wanted > lineCount));
  if (store.PointCount() == points)
    CheckCount(store.TriangleCount(), CountField(counts, 2),
               lineCount - std::max<std::int64_t>(points, 0));
  veltra::fuzz::RunFrames(store);
  return 0;
}
