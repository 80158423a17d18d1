#pragma once
// Sequential reading of a text file line by line, the way every reader of the program sees
// its files: a line ends at CR, CR LF or a lone LF; byte 26 (Ctrl-Z) ends the text as if the
// file ended there; a line asked for after the end reads as empty text. Lines have no length
// limit. A lone LF ends a line because every Linux editor and exporter writes it; the program
// itself writes CR LF, so its own files read back unchanged.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace veltra {

// What a text says about its encoding in its first bytes.
enum class TextForm {
  Plain,        // no mark
  Utf8Marked,   // EF BB BF, the UTF-8 byte-order mark
  Utf16Little,  // FF FE
  Utf16Big,     // FE FF
};

// The mark the text starts with.
TextForm FormOfText(std::string_view start);

// How a reader treats those marks.
enum class TextMarks {
  AsBytes,  // every byte is part of the text, a mark included
  // A UTF-8 mark is not part of the text, and a text marked as UTF-16 is read as its UTF-8
  // bytes (lines, Ctrl-Z and all), so that an editor's choice of encoding changes nothing.
  Read,
};

class TextReader {
 public:
  // Opens the file for reading; IsOpen() tells whether that worked. Only a readable regular
  // file opens: a folder, a device or a missing file reads as a text that has ended.
  explicit TextReader(const std::string& path, TextMarks marks = TextMarks::AsBytes);
  // Reads from text held in memory (tests, and callers that already hold the bytes).
  static TextReader FromText(std::string text, TextMarks marks = TextMarks::AsBytes);

  TextReader(TextReader&&) noexcept;
  TextReader& operator=(TextReader&&) noexcept;
  ~TextReader();

  bool IsOpen() const;
  // The mark found at the start of the text, whichever TextMarks the reader was given.
  TextForm Form() const;

  // The next line without its end mark; empty once the text has ended.
  friend std::string ReadTextLine(TextReader& reader);
  // The same into line, reusing its storage: readers of large files call this per line.
  friend void ReadTextLine(TextReader& reader, std::string& line);
  // Goes past the next line as ReadTextLine would, without keeping it (counting lines).
  friend void SkipTextLine(TextReader& reader);
  // True when no byte is left or the next byte is 26.
  friend bool AtEndOfText(TextReader& reader);

 private:
  TextReader();
  struct State;
  std::unique_ptr<State> state_;
};

std::string ReadTextLine(TextReader& reader);
void ReadTextLine(TextReader& reader, std::string& line);
void SkipTextLine(TextReader& reader);
bool AtEndOfText(TextReader& reader);

}  // namespace veltra
