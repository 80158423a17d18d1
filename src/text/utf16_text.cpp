/*
 * Decodes UTF-16 bytes piece by piece into UTF-8. AppendUtf16AsUtf8 walks the units, joins a lead
 * and a trail surrogate into one code point and hands each result to AppendUtf8. It keeps no state
 * between calls, so the caller must present the bytes past the returned count again, ahead of the
 * next piece.
 */
#include "text/utf16_text.h"

namespace veltra {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The size of c sets the length, with six bits in each byte after the first: 0x20AC gives E2 82
// AC.
void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsLead(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsTrail(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

std::size_t AppendUtf16AsUtf8(std::string_view bytes, bool bigEndian, bool final, std::string& out) {
  const auto unitAt = [&](std::size_t at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char32_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
  };
  std::size_t at = 0;
  while (at + 2 <= bytes.size()) {
    const char32_t unit = unitAt(at);
    if (!IsLead(unit)) {
      AppendUtf8(IsTrail(unit) ? kReplacement : unit, out);
      at += 2;
      continue;
    }
    if (at + 4 > bytes.size()) {
      if (!final) return at;  // its partner may come with the next piece
      AppendUtf8(kReplacement, out);
      at += 2;
      continue;
    }
    const char32_t next = unitAt(at + 2);
    // Only the lead is consumed; the unit after it is read afresh, as it may be a character or
    // another lead.
    if (!IsTrail(next)) {
      AppendUtf8(kReplacement, out);
      at += 2;
      continue;
    }
    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), out);
    at += 4;
  }
  if (at < bytes.size() && final) {
    AppendUtf8(kReplacement, out);  // half a unit at the very end
    at = bytes.size();
  }
  return at;
}

}  // namespace veltra
