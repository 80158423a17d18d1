#include "qt/info_lines.h"

#include <algorithm>
#include <bit>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltra {
namespace {

// Lines between two entries of the index.
constexpr std::size_t kBlock = 64;

// The first CR or LF of text[from, size), or size. Sixteen bytes at a time where it can: a
// listing has millions of short lines.
std::size_t NextBreak(const char* text, std::size_t from, std::size_t size) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; from + 16 <= size; from += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
    const int breaks = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    if (breaks != 0) return from + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(breaks)));
  }
#endif
  for (; from < size; ++from) {
    if (text[from] == '\r' || text[from] == '\n') return from;
  }
  return size;
}

// Where the line after the line end at `at` starts: CR LF is one line end.
std::size_t AfterBreak(const char* text, std::size_t at, std::size_t size) {
  return text[at] == '\r' && at + 1 < size && text[at + 1] == '\n' ? at + 2 : at + 1;
}

}  // namespace

void InfoLines::Index::Build(const std::string& text) {
  text_ = &text;
  blockStarts_.clear();
  blockStarts_.shrink_to_fit();
  cursorLine_ = 0;
  cursorStart_ = 0;
  endsWithBreak_ = false;
  longest_ = 0;
  const char* const p = text.data();
  const std::size_t size = text.size();
  std::size_t line = 0;
  std::size_t longestBytes = 0;
  for (std::size_t start = 0;;) {
    if (line % kBlock == 0) blockStarts_.push_back(start);
    const std::size_t end = NextBreak(p, start, size);
    if (end - start > longestBytes) {
      longestBytes = end - start;
      longest_ = line;
    }
    ++line;
    if (end == size) break;  // the last line, with no line end after it
    start = AfterBreak(p, end, size);
    if (start == size) {
      endsWithBreak_ = true;
      break;
    }
  }
  lines_ = line;
}

std::string_view InfoLines::Index::Line(std::size_t i) const {
  const char* const p = text_->data();
  const std::size_t size = text_->size();
  std::size_t line = i / kBlock * kBlock;
  std::size_t start = blockStarts_[i / kBlock];
  if (cursorLine_ <= i && cursorLine_ > line) {
    line = cursorLine_;
    start = cursorStart_;
  }
  for (; line < i; ++line) start = AfterBreak(p, NextBreak(p, start, size), size);
  cursorLine_ = line;
  cursorStart_ = start;
  return std::string_view(p + start, NextBreak(p, start, size) - start);
}

void InfoLines::Set(std::string fixed, std::shared_ptr<const std::string> listing) {
  fixed_ = std::move(fixed);
  if (listing.get() != listing_.get()) {
    listingIndex_ = Index{};
    indexedListing_ = nullptr;
  }
  listing_ = std::move(listing);
  prepared_ = false;
}

void InfoLines::Prepare() const {
  if (prepared_) return;
  fixedIndex_.Build(fixed_);
  if (listing_ && indexedListing_ != listing_.get()) {
    listingIndex_.Build(*listing_);
    indexedListing_ = listing_.get();
  }
  joined_.clear();
  if (listing_ && !fixedIndex_.EndsWithBreak() && !fixed_.empty()) {
    joined_.assign(fixedIndex_.Line(fixedIndex_.Lines() - 1));
    joined_.append(listingIndex_.Line(0));
  }
  prepared_ = true;
}

// The fixed part contributes its complete lines; a last line without a line end is joined
// with the first listing line (or stands alone without a listing).
std::size_t InfoLines::LineCount() const {
  Prepare();
  if (!listing_) return std::max<std::size_t>(1, fixedIndex_.Lines() +
                                                      (fixedIndex_.EndsWithBreak() ? 1 : 0));
  const std::size_t fixedLines = fixedIndex_.Lines();
  const std::size_t listingLines = listingIndex_.Lines() + (listingIndex_.EndsWithBreak() ? 1 : 0);
  if (fixed_.empty()) return std::max<std::size_t>(1, listingLines);
  if (fixedIndex_.EndsWithBreak()) return fixedLines + std::max<std::size_t>(1, listingLines);
  return fixedLines - 1 + std::max<std::size_t>(1, listingLines);
}

std::string_view InfoLines::Line(std::size_t index) const {
  Prepare();
  const auto lineOf = [](const Index& part, std::size_t i) -> std::string_view {
    return i < part.Lines() ? part.Line(i) : std::string_view{};
  };
  if (fixed_.empty()) return listing_ ? lineOf(listingIndex_, index) : std::string_view{};
  if (!listing_ || fixedIndex_.EndsWithBreak()) {
    const std::size_t fixedLines = fixedIndex_.Lines();
    if (index < fixedLines) return lineOf(fixedIndex_, index);
    return listing_ ? lineOf(listingIndex_, index - fixedLines) : std::string_view{};
  }
  const std::size_t before = fixedIndex_.Lines() - 1;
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
  const std::size_t fixedLines = fixedIndex_.Lines();
  for (std::size_t line = 0; line < fixedLines; ++line) consider(line);
  if (listing_) {
    const std::size_t offset =
        fixed_.empty() ? 0 : (fixedIndex_.EndsWithBreak() ? fixedLines : fixedLines - 1);
    consider(offset + listingIndex_.Longest());
  }
  return best;
}

}  // namespace veltra
