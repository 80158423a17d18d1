#include "qt/info_lines.h"

#include <algorithm>
#include <utility>

namespace veltra {

void InfoLines::Set(std::string fixed, std::shared_ptr<const std::string> listing) {
  fixed_ = std::move(fixed);
  if (listing.get() != listing_.get()) {
    listingIndex_ = Index{};
    indexedListing_ = nullptr;
  }
  listing_ = std::move(listing);
  prepared_ = false;
}

void InfoLines::Build(Index& index, const std::string& text) {
  index.text = &text;
  index.starts.clear();
  index.ends.clear();
  const char* const begin = text.data();
  const std::size_t size = text.size();
  // Counting first (a vectorised pass) spares the vectors their regrowth on long listings.
  const auto breaks = static_cast<std::size_t>(
      std::max(std::count(begin, begin + size, '\n'), std::count(begin, begin + size, '\r')));
  index.starts.reserve(breaks + 1);
  index.ends.reserve(breaks + 1);
  std::size_t start = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = begin[i];
    // Most bytes are above CR, so one comparison decides them.
    if (c > '\r' || (c != '\r' && c != '\n')) continue;
    index.starts.push_back(start);
    index.ends.push_back(i);
    if (c == '\r' && i + 1 < size && begin[i + 1] == '\n') ++i;
    start = i + 1;
  }
  index.endsWithBreak = start == size && size > 0;
  if (!index.endsWithBreak) {
    index.starts.push_back(start);
    index.ends.push_back(size);
  }
  index.longest = 0;
  std::size_t longestBytes = 0;
  for (std::size_t line = 0; line < index.starts.size(); ++line) {
    const std::size_t bytes = index.ends[line] - index.starts[line];
    if (bytes > longestBytes) {
      longestBytes = bytes;
      index.longest = line;
    }
  }
}

void InfoLines::Prepare() const {
  if (prepared_) return;
  Build(fixedIndex_, fixed_);
  if (listing_ && indexedListing_ != listing_.get()) {
    Build(listingIndex_, *listing_);
    indexedListing_ = listing_.get();
  }
  joined_.clear();
  if (listing_ && !fixedIndex_.endsWithBreak && !fixed_.empty()) {
    const std::string_view tail(fixed_.data() + fixedIndex_.starts.back(),
                                fixedIndex_.ends.back() - fixedIndex_.starts.back());
    joined_.assign(tail);
    if (!listingIndex_.starts.empty())
      joined_.append(*listing_, listingIndex_.starts[0],
                     listingIndex_.ends[0] - listingIndex_.starts[0]);
  }
  prepared_ = true;
}

// The fixed part contributes its complete lines; a last line without a line end is joined
// with the first listing line (or stands alone without a listing).
std::size_t InfoLines::LineCount() const {
  Prepare();
  if (!listing_) return std::max<std::size_t>(1, fixedIndex_.starts.size() +
                                                      (fixedIndex_.endsWithBreak ? 1 : 0));
  const std::size_t fixedLines = fixedIndex_.starts.size();
  const std::size_t listingLines =
      listingIndex_.starts.size() + (listingIndex_.endsWithBreak ? 1 : 0);
  if (fixed_.empty()) return std::max<std::size_t>(1, listingLines);
  if (fixedIndex_.endsWithBreak) return fixedLines + std::max<std::size_t>(1, listingLines);
  return fixedLines - 1 + std::max<std::size_t>(1, listingLines);
}

std::string_view InfoLines::Line(std::size_t index) const {
  Prepare();
  const auto lineOf = [](const Index& part, std::size_t i) -> std::string_view {
    if (i >= part.starts.size()) return {};
    return std::string_view(part.text->data() + part.starts[i], part.ends[i] - part.starts[i]);
  };
  if (fixed_.empty()) return listing_ ? lineOf(listingIndex_, index) : std::string_view{};
  if (!listing_ || fixedIndex_.endsWithBreak) {
    const std::size_t fixedLines = fixedIndex_.starts.size();
    if (index < fixedLines) return lineOf(fixedIndex_, index);
    return listing_ ? lineOf(listingIndex_, index - fixedLines) : std::string_view{};
  }
  const std::size_t before = fixedIndex_.starts.size() - 1;
  if (index < before) return lineOf(fixedIndex_, index);
  if (index == before) return joined_;
  return lineOf(listingIndex_, index - before);
}

std::size_t InfoLines::LongestLine() const {
  const std::size_t count = LineCount();
  std::size_t best = 0;
  std::size_t bestBytes = 0;
  const auto consider = [&](std::size_t line) {
    if (line < count && Line(line).size() > bestBytes) {
      bestBytes = Line(line).size();
      best = line;
    }
  };
  // The candidates: every fixed line, the joined line and the listing's own longest line.
  const std::size_t fixedLines = fixedIndex_.starts.size();
  for (std::size_t line = 0; line < fixedLines; ++line) consider(line);
  if (listing_) {
    const std::size_t offset =
        fixed_.empty() ? 0 : (fixedIndex_.endsWithBreak ? fixedLines : fixedLines - 1);
    consider(offset + listingIndex_.longest);
  }
  return best;
}

}  // namespace veltra
