#pragma once
// What tinyobjloader's callbacks leave out of an OBJ text, taken from the text itself: the
// lines and points it passes over, and the coordinates "nan" and "inf" it reads as 0.
#include <cstdint>
#include <string_view>

#include "formats/dedicated/byte_stream.h"

namespace veltra {

// Lines `l` and points `p`, as the panel counts them: a line through k vertices is k - 1
// segments, a point statement of k vertices k points.
std::int64_t LinesAndPoints(std::string_view text);

// The line the stream has just read (without its line end).
std::string_view LineBefore(const ByteStreamBuf& buffer);

// `xyz` as the library read the vertex line `line`: where it gave 0 for a word that is "nan",
// "inf" or "-inf" (any case, a sign allowed), the coordinate becomes that value.
void KeepNonFinite(std::string_view line, float* xyz);

}  // namespace veltra
