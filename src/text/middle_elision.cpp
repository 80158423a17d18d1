/*
 * Counts UTF-8 character starts and, when there are too many, replaces the middle of the text with
 * an ellipsis.
 */
#include "text/middle_elision.h"

#include <algorithm>

namespace veltra {
namespace {

bool StartsCharacter(std::string_view text, std::size_t i) {
  return i == 0 || (static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u;
}

}  // namespace

std::string ElideMiddle(std::string_view text, std::size_t longest) {
  longest = std::max<std::size_t>(longest, 2);
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) characters += StartsCharacter(text, i) ? 1 : 0;
  if (characters <= longest) return std::string(text);
  // The ellipsis takes one place and the tail outweighs the head: 10 gives head 4, tail 5; 2 gives
  // 0 and 1.
  const std::size_t tail = (longest - 1) / 2 + 1, head = longest - 1 - tail;
  // The end of the first `head` characters, and the start of the last `tail`.
  std::size_t headEnd = 0;
  for (std::size_t seen = 0; headEnd < text.size(); ++headEnd)
    if (StartsCharacter(text, headEnd) && seen++ == head) break;
  std::size_t tailStart = text.size();
  // Needs no bounds check: more than `longest` characters exist, so `tail` starts are found before
  // index 0.
  for (std::size_t seen = 0; seen < tail;)
    if (StartsCharacter(text, --tailStart)) ++seen;
  std::string elided(text.substr(0, headEnd));
  elided += "\xE2\x80\xA6";
  elided += text.substr(tailStart);
  return elided;
}

}  // namespace veltra
