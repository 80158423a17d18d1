/*
 * Shifts letters between cases by their fixed ASCII distance, whatever the locale; the copying
 * forms run the in-place ones on their own string, leaving the argument untouched.
 */
#include "text/ascii_case.h"

namespace veltra {

void ToUpperAsciiInPlace(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

void ToLowerAsciiInPlace(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

std::string ToUpperAscii(std::string_view text) {
  std::string s(text);
  ToUpperAsciiInPlace(s);
  return s;
}

std::string ToLowerAscii(std::string_view text) {
  std::string s(text);
  ToLowerAsciiInPlace(s);
  return s;
}

}  // namespace veltra
