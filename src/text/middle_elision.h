#pragma once
// Long texts shortened for the window (paths in menus and message boxes).
#include <cstddef>
#include <string>
#include <string_view>

namespace veltra {

// At most `longest` characters (UTF-8 sequences; 2 at the least): a longer text keeps
// its start and its end (a path's file name) around "…". A cut falls only where a character
// starts, so a character is never split, whatever bytes the text holds.
std::string ElideMiddle(std::string_view text, std::size_t longest);

}  // namespace veltra
