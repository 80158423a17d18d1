#pragma once
// The words of OBJ vertex and face lines beside what tinyobjloader read from them. The library
// reads a coordinate word that is no number as 0, or as the number it begins with ("2x" as 2),
// "nan" and "inf" as 0, and a vertex number such as "1.5" or "3x" as the number it begins with;
// these are found here, at the cost of one pass over the words of each line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltra {

// The coordinates `xyz` as the library read them from the vertex line `line` (blanks, "v", the
// words; the view may run on past the line's end, and the text be read up to `textEnd`, which
// lies at or after the view's end), checked against its words: where a word is
// "nan", "inf" or "-inf" (any case, a sign allowed), or a number whose exponent the library
// misreads, the coordinate becomes its value. Returns where in `line` the first coordinate word
// stands that is no number ("blah", "1,5", "2x"), or npos when there is none.
std::size_t CheckVertexWords(std::string_view line, const char* textEnd, float* xyz);

// The corners (from 0) of the face line `line` whose vertex number the library reads as
// another number than the one written, put in `misread`: a word such as "1.5" or "3x" (read as
// 1 and 3), or one beyond the range of an int (read as what it wraps round to). Returns how
// many corners the line has, 0 when it has none; when none is misread, the count may differ
// from the library's for words of more than three numbers.
std::size_t MisreadCorners(std::string_view line, std::vector<std::uint32_t>& misread);

// The line number (from 1) of the byte at `offset`, lines ending as the library ends them: at
// "\n", "\r\n" or "\r".
std::uint64_t LineNumberAt(std::string_view text, std::size_t offset);

// The word that begins at `offset` as a message quotes it: at most 24 bytes, cut before a
// character's middle, a control byte shown as '?'.
std::string QuotedWord(std::string_view text, std::size_t offset);

}  // namespace veltra
