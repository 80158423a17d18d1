#pragma once
// UTF-16 text turned into the UTF-8 bytes the program works with.
#include <cstddef>
#include <string>
#include <string_view>

namespace veltra {

// Appends the UTF-8 form of the UTF-16 units in `bytes` (little- or big-endian) to out and
// returns how many bytes it took. Unless `final`, a unit cut in half or a lead surrogate
// at the end is left for the next piece; at the end of the text, and for any surrogate that
// has no partner, U+FFFD stands in.
std::size_t AppendUtf16AsUtf8(std::string_view bytes, bool bigEndian, bool final, std::string& out);

}  // namespace veltra
