#pragma once
// What tinyobjloader's callbacks leave out of an OBJ text, taken from the text itself: the
// lines and points it passes over, and the line a callback comes from, whose words
// (obj_words.h) tell what the library read as 0 or as another number.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/dedicated/byte_stream.h"

namespace veltra {

// Lines `l` and points `p`, as the panel counts them: a line through k vertices is k - 1
// segments, a point statement of k vertices k points.
std::int64_t LinesAndPoints(std::string_view text);

// The line the stream has just read (without its line end).
std::string_view LineBefore(const ByteStreamBuf& buffer);

// The line the stream has just read for a callback on a statement of `letter` ('v', 'f'): as a
// rule the line that begins at `next`, where the line of the callback before ended, which
// costs no search back; else (lines the callbacks pass over lay between) LineBefore. `next` is
// set to where this line ends. The view runs on to the stream's place, so it holds the line's
// end (but for a last line without one), and its readers stop there.
std::string_view CallbackLine(const ByteStreamBuf& buffer, std::size_t& next, char letter);

}  // namespace veltra
