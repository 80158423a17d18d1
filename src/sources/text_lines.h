#pragma once
// Lines of a text held in memory, split exactly as TextReader splits a file: a line ends at
// CR, CR LF or a lone LF, byte 26 ends the text, and a line asked for after the end is empty.
// The readers hold the whole file anyway, and splitting in place lets them work on pieces of
// the text in parallel without copying a line.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace veltra {

// The part of the bytes that reads as text: everything before the first byte 26.
std::string_view TextPart(std::string_view bytes);
// The text without the UTF-8 byte-order mark (EF BB BF) that some editors put at its start.
std::string_view SkipByteOrderMark(std::string_view text);

class LineScanner {
 public:
  explicit LineScanner(std::string_view text) : text_(text) {}
  // The next line without its end mark; empty once the text has ended.
  std::string_view Next();
  // Moves past the next line without looking at its content.
  void Skip() { Next(); }
  bool AtEnd() const { return pos_ >= text_.size(); }
  std::size_t Offset() const { return pos_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The position of the first CR or LF at or after `from`, or text.size().
std::size_t FindLineEnd(std::string_view text, std::size_t from);
// The first position at or after `from` where a line starts (0 is a start), or text.size().
std::size_t LineStartFrom(std::string_view text, std::size_t from);
// The number of line ends (CR, CR LF counted once, lone LF) in text[begin, end). begin must be
// a line start, so an LF there never completes a CR LF that began before it.
std::uint64_t CountLineEnds(std::string_view text, std::size_t begin, std::size_t end);

}  // namespace veltra
