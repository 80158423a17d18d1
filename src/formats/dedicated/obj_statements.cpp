#include "formats/dedicated/obj_statements.h"

#include <algorithm>

namespace veltra {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

// Only where such a letter begins a statement is its line looked at, so a text without them
// costs two searches of a letter.
std::int64_t LinesAndPoints(std::string_view text) {
  std::int64_t count = 0;
  for (char letter : {'l', 'p'}) {
    for (std::size_t at = text.find(letter); at != std::string_view::npos; at = text.find(letter, at + 1)) {
      std::size_t start = at;
      while (start > 0 && IsBlank(text[start - 1])) --start;
      if (start > 0 && !IsLineEnd(text[start - 1])) continue;
      if (at + 1 >= text.size() || !IsBlank(text[at + 1])) continue;
      std::int64_t words = 0;
      std::size_t k = at + 1;
      for (; k < text.size() && !IsLineEnd(text[k]); ++k)
        if (!IsBlank(text[k]) && IsBlank(text[k - 1])) ++words;
      count += letter == 'p' ? words : std::max<std::int64_t>(words - 1, 0);
      at = k - 1;
    }
  }
  return count;
}

std::string_view LineBefore(const ByteStreamBuf& buffer) {
  const char* begin = buffer.Begin();
  std::size_t end = buffer.Offset();
  while (end > 0 && IsLineEnd(begin[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && !IsLineEnd(begin[start - 1])) --start;
  return std::string_view(begin + start, end - start);
}

std::string_view CallbackLine(const ByteStreamBuf& buffer, std::size_t& next, char letter) {
  const char* text = buffer.Begin();
  const std::size_t end = buffer.Offset();
  std::size_t at = std::min(next, end);
  next = end;
  while (at < end && IsBlank(text[at])) ++at;
  // Every such statement gives a callback, so the first one after the last callback's line is
  // this one's; a face with no corner gives none, which its reader tells by finding none.
  if (at + 1 < end && text[at] == letter && IsBlank(text[at + 1])) return std::string_view(text + at, end - at);
  const char* start = LineBefore(buffer).data();
  return std::string_view(start, static_cast<std::size_t>(text + end - start));
}

}  // namespace veltra
