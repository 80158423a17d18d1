#pragma once
#include <string_view>

namespace veltra {

// The number at the start of the text, 0 when there is none. Leading blanks, tabs and LFs are
// skipped (not CR). "&H", "&B", "&O"/"&Q" or a lone "&" read hexadecimal, binary or octal
// whole numbers; otherwise an optional sign, digits with at most one point and an optional
// exponent after E, e, D or d. Reading stops at the first character that does not fit.
// Never depends on the locale. A value beyond the range of a double is infinite.
double NumberValue(std::string_view text);

}  // namespace veltra
