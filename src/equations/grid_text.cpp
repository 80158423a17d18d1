#include "equations/grid_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "text/number_text.h"
#include "text/rounding.h"

namespace veltra {
namespace {

constexpr int kDigits = 7;
constexpr int kSmallPlaces = 7;

// magnitude < 0.1, written to seven places: at most six significant digits, which a 4-byte
// real carries back unchanged, so the group's result is written back in the plain form too.
void AppendSmall(std::string& out, double magnitude) {
  // the product of a 4-byte real and 10^7 is exact in a double
  const auto units = static_cast<std::uint32_t>(RoundHalfEven(magnitude * 1e7));
  if (units == 0) {
    out += '0';
    return;
  }
  char digits[kSmallPlaces] = {'0', '0', '0', '0', '0', '0', '0'};
  char text[16];
  char* end = std::to_chars(text, text + sizeof text, units).ptr;
  const auto length = static_cast<std::size_t>(end - text);
  std::copy(text, end, digits + (kSmallPlaces - length));
  std::size_t kept = kSmallPlaces;
  while (digits[kept - 1] == '0') --kept;
  out += '.';
  out.append(digits, kept);
}

// The exponent form d.dddE+n (n of 7 or more) as its digits followed by zeros.
void AppendLarge(std::string& out, std::string_view exponentForm) {
  const std::size_t e = exponentForm.find('E');
  int power = 0;
  std::from_chars(exponentForm.data() + e + 2, exponentForm.data() + exponentForm.size(), power);
  std::size_t written = 0;
  for (std::size_t i = 0; i < e; ++i) {
    if (exponentForm[i] == '.') continue;
    out += exponentForm[i];
    ++written;
  }
  out.append(static_cast<std::size_t>(power + 1) - written, '0');
}

}  // namespace

void AppendGridValueText(std::string& out, float value) {
  const std::size_t start = out.size();
  AppendSignedNumberText(out, value, kDigits);
  const std::size_t e = out.find('E', start);
  if (e == std::string::npos || !std::isfinite(value)) return;
  const std::string exponentForm = out.substr(start + 1);  // without the sign or blank
  out.resize(start);
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude < 1) {
    const std::size_t sign = out.size();
    out += value < 0 ? '-' : ' ';
    AppendSmall(out, magnitude);
    if (out.compare(sign, std::string::npos, "-0") == 0) out[sign] = ' ';
  } else {
    out += value < 0 ? '-' : ' ';
    AppendLarge(out, exponentForm);
  }
}

std::string GridValueText(float value) {
  std::string text;
  AppendGridValueText(text, value);
  return text;
}

std::string SubstituteGridValues(std::string_view expression, float x, float y) {
  std::string xText(1, '(');
  AppendGridValueText(xText, x);
  xText += ')';
  std::string yText(1, '(');
  AppendGridValueText(yText, y);
  yText += ')';
  std::string out;
  out.reserve(expression.size() + 32);
  for (const char c : expression) {
    if (c == 'x') out += xText;
    else if (c == 'y') out += yText;
    else out += c;
  }
  return out;
}

}  // namespace veltra
