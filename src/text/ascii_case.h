#pragma once
// Case conversion of the letters A-Z and a-z only; bytes of 128 and above stay as they are.
#include <string>
#include <string_view>

namespace veltra {

std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);
void ToUpperAsciiInPlace(std::string& text);
void ToLowerAsciiInPlace(std::string& text);

}  // namespace veltra
