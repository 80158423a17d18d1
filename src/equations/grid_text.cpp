#include "equations/grid_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "text/number_text.h"
#include "text/number_value.h"
#include "text/rounding.h"

namespace veltra {
namespace {

constexpr int kDigits = 7;
constexpr int kMostPlaces = 7;

// units / 10^places in the plain form: a point, zeros, the digits without trailing zeros.
void AppendPlaces(std::string& out, std::uint32_t units, int places) {
  char digits[kMostPlaces];
  for (int i = places - 1; i >= 0; --i, units /= 10) digits[i] = static_cast<char>('0' + units % 10);
  auto kept = static_cast<std::size_t>(places);
  while (kept > 0 && digits[kept - 1] == '0') --kept;
  out += '.';
  out.append(digits, kept);
}

// True when the text, read as a 4-byte real, is written back in the plain form.
bool ComesBackPlain(std::string_view text) {
  const auto value = static_cast<float>(NumberValue(text));
  return NumberText(value, kDigits).find('E') == std::string::npos;
}

// magnitude < 0.1, to seven decimal places. Not every seven-place decimal comes back plain
// from the group it stands in (.0009862 is read as a 4-byte real that writes 9.861999E-4),
// so the nearest that does is taken, stepping outward from the value by 10^-7; 0 always
// does, so the search ends.
void AppendSmall(std::string& out, double magnitude) {
  const std::size_t start = out.size();
  // magnitude (a 4-byte real) times 10^7 is exact in a double
  const double scaled = magnitude * 1e7;
  const auto nearest = static_cast<std::int64_t>(RoundHalfEven(scaled));
  const std::int64_t toward = scaled >= static_cast<double>(nearest) ? 1 : -1;
  for (std::int64_t distance = 0; distance <= nearest; ++distance) {
    for (const std::int64_t units : {nearest + toward * distance, nearest - toward * distance}) {
      if (units <= 0) {
        out += '0';
        return;
      }
      AppendPlaces(out, static_cast<std::uint32_t>(units), kMostPlaces);
      if (ComesBackPlain(std::string_view(out).substr(start))) return;
      out.resize(start);
      if (distance == 0) break;
    }
  }
  out += '0';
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

bool IsGridVariable(std::string_view expression, std::size_t i) {
  const char c = expression[i];
  if (c == 'y') return true;
  if (c != 'x') return false;
  // The x of "exp" in any case, the name of every function with an x in it (EXP, EXP2, EXP10,
  // EXPTEN, EXPTWO), is part of the name.
  const bool inExp = i >= 1 && i + 1 < expression.size() && (expression[i - 1] | 0x20) == 'e' &&
                     (expression[i + 1] | 0x20) == 'p';
  return !inExp;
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
  for (std::size_t i = 0; i < expression.size(); ++i) {
    const char c = expression[i];
    if (!IsGridVariable(expression, i)) {
      out += c;
    } else {
      out += c == 'x' ? xText : yText;
    }
  }
  return out;
}

}  // namespace veltra
