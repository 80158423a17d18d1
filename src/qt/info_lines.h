#pragma once
// The text of the information panel by lines: the fixed lines followed by the model listing,
// as one text whose lines end at CR LF, CR or LF. The listing can run to millions of lines,
// so it is shared rather than copied and indexed once per listing, on first use; a new set of
// fixed lines with the same listing only indexes the few fixed lines again.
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
  struct Index {
    const std::string* text = nullptr;
    std::vector<std::size_t> starts;  // start of every line
    std::vector<std::size_t> ends;    // end of every line, before its line end
    bool endsWithBreak = false;       // a line end closes the text
    std::size_t longest = 0;
  };
  static void Build(Index& index, const std::string& text);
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
