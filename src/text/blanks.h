#pragma once
// Blanks are the character 32 alone: tabs, CR and LF are never blanks.
#include <string>
#include <string_view>

namespace veltra {

// The text without blanks at either end.
std::string TrimBlanks(std::string_view text);
// Every run of blanks reduced to one blank; blanks at the ends are reduced, not removed.
std::string CollapseBlanks(std::string_view text);
// Field n (from 1) of the text, fields being the pieces between single blanks. Two adjacent
// blanks enclose an empty field, a leading blank makes field 1 empty, and a field past the
// last one is empty.
std::string_view FieldOf(std::string_view text, int n);

}  // namespace veltra
