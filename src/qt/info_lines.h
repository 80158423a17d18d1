#pragma once
// The text of the information panel by lines: the fixed lines followed by the model listing,
// as one text whose lines end at CR LF, CR or LF. The listing can run to millions of lines,
// so it is shared rather than copied and indexed once per listing, on first use; a new set of
// fixed lines with the same listing only indexes the few fixed lines again. The index keeps
// where every 64th line starts (a few hundred kilobytes for millions of lines) and finds a line
// by walking from there; reading lines in order walks each byte once.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veltra {

class InfoLines {
 public:
  void Set(std::string fixed, std::shared_ptr<const std::string> listing);

  // At least 1: an empty text is one empty line.
  std::size_t LineCount() const;
  // The line without its line end; empty beyond the last line.
  std::string_view Line(std::size_t index) const;
  // The line with the most bytes, which the panel measures for its width.
  std::size_t LongestLine() const;

 private:
  class Index {
   public:
    void Build(const std::string& text);
    // The lines of the text: one more than its line ends, less one when a line end closes it.
    std::size_t Lines() const { return lines_; }
    bool EndsWithBreak() const { return endsWithBreak_; }
    std::size_t Longest() const { return longest_; }
    const std::string* Text() const { return text_; }
    // Line i of the text (i < Lines()) without its line end.
    std::string_view Line(std::size_t i) const;

   private:
    const std::string* text_ = nullptr;
    std::vector<std::size_t> blockStarts_;  // start of lines 0, kBlock, 2 kBlock, ...
    std::size_t lines_ = 0;
    bool endsWithBreak_ = false;
    std::size_t longest_ = 0;
    // The line found last and where it starts: the next line continues from there.
    mutable std::size_t cursorLine_ = 0;
    mutable std::size_t cursorStart_ = 0;
  };
  void Prepare() const;

  std::string fixed_;
  std::shared_ptr<const std::string> listing_;
  mutable Index fixedIndex_;
  mutable Index listingIndex_;
  mutable const std::string* indexedListing_ = nullptr;
  // When the fixed lines do not end with a line end, their last line and the first line of
  // the listing are one line of the panel.
  mutable std::string joined_;
  mutable bool prepared_ = false;
};

}  // namespace veltra
