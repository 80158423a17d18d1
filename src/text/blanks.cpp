/*
 * Trimming and collapsing build new strings, while FieldOf returns a view into its argument, whose
 * characters must outlive it.
 */
#include "text/blanks.h"

namespace veltra {

std::string TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Without this exit, substr would throw on an empty or all-blank text.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string CollapseBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool afterBlank = false;
  for (const char c : text) {
    const bool blank = c == ' ';
    if (!(blank && afterBlank)) out.push_back(c);
    afterBlank = blank;
  }
  return out;
}

std::string_view FieldOf(std::string_view text, int n) {
  if (n < 1) return {};
  std::size_t start = 0;
  for (int field = 1; field < n; ++field) {
    const std::size_t blank = text.find(' ', start);
    if (blank == std::string_view::npos) return {};
    // For "ab ", field 2 starts at 3, the text's size, where substr still gives an empty view
    // instead of throwing.
    start = blank + 1;
  }
  const std::size_t stop = text.find(' ', start);
  return text.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start);
}

}  // namespace veltra
