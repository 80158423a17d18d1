#include <gtest/gtest.h>

#include <string>

#include "text/middle_elision.h"

namespace veltra {
namespace {

TEST(ElideMiddle, KeepsTheStartAndTheEndAroundAnEllipsis) {
  const std::string e = "\xC3\xA9";             // é, two bytes
  const std::string face = "\xF0\x9F\x98\x80";  // four bytes
  const struct {
    std::string text;
    std::size_t longest;
    std::string elided;
  } cases[] = {
      {"", 5, ""},
      {"abcde", 5, "abcde"},
      {"abcdef", 5, "a\xE2\x80\xA6" "def"},
      {"abcdefgh", 6, "ab\xE2\x80\xA6" "fgh"},
      // Characters, not bytes: seven two-byte letters, never cut in half.
      {e + e + e + e + e, 5, e + e + e + e + e},
      {e + e + e + e + e + e + e, 5, e + "\xE2\x80\xA6" + e + e + e},
      {"a" + face + "bcd" + face + "ef", 5, "a\xE2\x80\xA6" + face + "ef"},
      // Bytes that are no UTF-8: each stray lead byte is a character, continuation bytes stay
      // with the one before them.
      {"\xFF\xFE\xFD\xFC\xFB\xFA", 4, "\xFF\xE2\x80\xA6\xFB\xFA"},
      {"\x80\x80z" "abcdef", 4, "\x80\x80\xE2\x80\xA6" "ef"},
      // Fewer than two characters cannot hold an ellipsis and an end: two, then.
      {"abcdef", 0, "\xE2\x80\xA6" "f"},
  };
  for (const auto& c : cases) EXPECT_EQ(ElideMiddle(c.text, c.longest), c.elided) << c.text << " " << c.longest;
}

}  // namespace
}  // namespace veltra
