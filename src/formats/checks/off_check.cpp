/*
 * Checks an OFF text in one pass and words the first place where it breaks its own counts.
 * OffLines hands out the words of each line that holds any; OffProblem takes header, counts,
 * vertex lines and face lines from it in that order. The words are views into the text, which has
 * to outlive them.
 */
#include "formats/checks/off_check.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "text/quantity_text.h"

namespace veltra {
namespace {

// The lines that hold something, without comments ("#" to the end of the line).
class OffLines {
 public:
  explicit OffLines(std::string_view text) : text_(text) {}

  // The words of the next line that holds any; false at the end of the text.
  bool Next(std::vector<std::string_view>& words) {
    while (at_ < text_.size()) {
      std::size_t end = text_.find_first_of("\r\n", at_);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view line = text_.substr(at_, end - at_);
      // Skips one line-end character; the empty line between a carriage return and its line feed
      // has no words and is passed over.
      at_ = end + 1;
      line = line.substr(0, line.find('#'));
      Split(line, words);
      if (!words.empty()) return true;
    }
    return false;
  }

 private:
  static void Split(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      if (i > start) words.push_back(line.substr(start, i - start));
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// from_chars stops at the first character that is no digit, so 3.0 fails the end test; a minus
// sign or a value past 64 bits fails as well.
bool Whole(std::string_view word, std::uint64_t& value) {
  const auto r = std::from_chars(word.data(), word.data() + word.size(), value);
  return r.ec == std::errc() && r.ptr == word.data() + word.size();
}

std::string Of(std::uint64_t n, std::uint64_t all) {
  return GroupedNumber(static_cast<std::int64_t>(n)) + " of " + GroupedNumber(static_cast<std::int64_t>(all));
}

}  // namespace

std::optional<std::string> OffProblem(std::string_view text) {
  OffLines lines(text);
  std::vector<std::string_view> w;
  if (!lines.Next(w) || w[0].size() < 3 || w[0].substr(w[0].size() - 3) != "OFF")
    return "the file does not begin with \"OFF\"";
  // The counts may follow the word on its line.
  if (w.size() == 1 && !lines.Next(w)) return "the file ends before its counts";
  // With OFF 8 6 12 on one line the counts start at word 1; after a lone OFF, `w` now holds the
  // next line and they start at 0.
  const std::size_t first = w.size() >= 3 && w[0].ends_with("OFF") ? 1 : 0;
  std::uint64_t vertices = 0, faces = 0;
  if (w.size() < first + 2 || !Whole(w[first], vertices) || !Whole(w[first + 1], faces))
    return "the counts of vertices and faces are not whole numbers";
  // A count larger than the text can fill ends at the first missing line, and nothing is allocated
  // from it.
  for (std::uint64_t v = 0; v < vertices; ++v)
    if (!lines.Next(w) || w.size() < 3) return "vertex " + Of(v + 1, vertices) + " is not three numbers";
  for (std::uint64_t f = 0; f < faces; ++f) {
    std::uint64_t corners = 0;
    if (!lines.Next(w) || !Whole(w[0], corners)) return "face " + Of(f + 1, faces) + " has no corner count";
    if (corners > w.size() - 1)
      return "face " + Of(f + 1, faces) + " names " + Of(w.size() - 1, corners) + " of its corners";
    for (std::uint64_t k = 1; k <= corners; ++k) {
      std::uint64_t index = 0;
      if (!Whole(w[k], index) || index >= vertices)
        return "face " + Of(f + 1, faces) + " names a vertex the file does not have";
    }
  }
  return std::nullopt;
}

}  // namespace veltra
