// The in-memory line splitting and the facet count that the fast readers rely on, checked
// against the program's line reader and against a plain search of the lower-cased text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "sources/endfacet_count.h"
#include "sources/text_lines.h"
#include "text/ascii_case.h"
#include "text/text_reader.h"

namespace veltra {
namespace {

// Splits the same texts with TextReader and with LineScanner and demands equal lists of lines,
// also for reads past the end. The offsets the scanner reports then serve as the reference for
// LineStartFrom and CountLineEnds. CountEndfacet is held to PlainCount, first over whole strings
// and then as a sum over consecutive ranges. The random texts come from generators with set seeds,
// so a failing round comes up again on the next run.
std::vector<std::string> LinesByTextReader(const std::string& text, std::size_t extra) {
  TextReader reader = TextReader::FromText(text);
  std::vector<std::string> lines;
  while (!AtEndOfText(reader)) lines.push_back(ReadTextLine(reader));
  for (std::size_t i = 0; i < extra; ++i) lines.push_back(ReadTextLine(reader));
  return lines;
}

std::vector<std::string> LinesByScanner(const std::string& text, std::size_t extra) {
  LineScanner scanner(TextPart(text));
  std::vector<std::string> lines;
  while (!scanner.AtEnd()) lines.emplace_back(scanner.Next());
  for (std::size_t i = 0; i < extra; ++i) lines.emplace_back(scanner.Next());
  return lines;
}

// Every line that starts at or after each position, as LineStartFrom and CountLineEnds see
// it, must agree with splitting the whole text once.
void ExpectStartsAndCountsAgree(const std::string& raw) {
  // The offsets below count within this view, not within raw, so the end to compare with is
  // text.size().
  const std::string_view text = TextPart(raw);
  std::vector<std::size_t> starts;  // where the scanner begins each line
  LineScanner scanner(text);
  while (!scanner.AtEnd()) {
    // The offset has to be taken before Skip moves the scanner on to the next line.
    starts.push_back(scanner.Offset());
    scanner.Skip();
  }
  // The end position itself is tried too. No line starts there, so the expected answer stays
  // text.size(). For "a\r\nb\r\nc\r\n" the starts are 0, 3 and 6: from 1 gives 3, from 7 gives 9.
  for (std::size_t from = 0; from <= text.size(); ++from) {
    std::size_t expected = text.size();
    for (std::size_t s : starts)
      if (s >= from) {
        expected = s;
        break;
      }
    ASSERT_EQ(LineStartFrom(text, from), expected) << "from " << from;
  }
  // Between the starts of lines a and b lie exactly b - a line ends, and none when a equals b.
  // With starts 0, 3 and 6, the range 0 to 6 holds two, each \r\n counting once.
  for (std::size_t a = 0; a < starts.size(); ++a)
    for (std::size_t b = a; b < starts.size(); ++b)
      ASSERT_EQ(CountLineEnds(text, starts[a], starts[b]), b - a) << starts[a] << ".." << starts[b];
}

const std::vector<std::string>& LineTexts() {
  static const std::vector<std::string> texts = {
      "",
      "one line without end",
      "a\r\nb\r\nc\r\n",
      "a\rb\rc",
      "a\nb\nc\n",
      "\n\n\r\r\r\n\n\r",
      "lf then cr\n\rcr lf cr\r\n\r",
      "ctrl-z ends\x1a" "the rest\r\nis not read",
      "\x1a",
      "blank line follows\r\n\r\nand a line with a lone \n inside",
      std::string(40, 'x') + "\r" + std::string(17, 'y') + "\r\n" + std::string(33, ' ') + "\n",
  };
  return texts;
}

std::string RandomText(std::mt19937& random, std::size_t length) {
  static const char alphabet[] = {'\r', '\n', '\r', '\n', ' ', 'a', 'e', 26, '\t', '0'};
  std::string text;
  std::uniform_int_distribution<int> pick(0, 40);
  for (std::size_t i = 0; i < length; ++i) {
    const int k = pick(random);
    // About a quarter of the picks (0 to 9 of 41) take a special character, and CR and LF are
    // listed twice so that they often meet in either order. The rest give letters: 10 becomes 'k',
    // 26 becomes 'a'.
    text.push_back(k < 10 ? alphabet[k] : static_cast<char>('a' + k % 26));
  }
  return text;
}

TEST(LineScanner, SplitsLikeTheTextReader) {
  for (const std::string& text : LineTexts())
    EXPECT_EQ(LinesByScanner(text, 3), LinesByTextReader(text, 3)) << "text: " << text;
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    const std::string text = RandomText(random, static_cast<std::size_t>(round % 90));
    ASSERT_EQ(LinesByScanner(text, 2), LinesByTextReader(text, 2)) << "round " << round;
  }
}

TEST(LineScanner, LineStartsAndLineCountsMatchTheSplit) {
  for (const std::string& text : LineTexts()) ExpectStartsAndCountsAgree(text);
  std::mt19937 random(6);
  for (int round = 0; round < 100; ++round)
    ExpectStartsAndCountsAgree(RandomText(random, 20 + static_cast<std::size_t>(round)));
}

std::uint64_t PlainCount(const std::string& bytes) {
  const std::string lower = ToLowerAscii(bytes);
  std::uint64_t n = 0;
  // Stepping over the whole match loses nothing, because no ending of the word is also its
  // beginning, so two matches cannot overlap.
  for (std::size_t at = lower.find("endfacet"); at != std::string::npos;
       at = lower.find("endfacet", at + 8))
    ++n;
  return n;
}

TEST(EndfacetCount, CountsEveryCaseAndPlace) {
  struct Case {
    std::string bytes;
    std::uint64_t count;
  };
  // The word counts inside longer words too, but not when a blank or line end splits it. In the
  // wrong-folding case '%' (0x25) is 'e' (0x65) without bit 0x40, and 0xC5 is 'E' (0x45) with the
  // top bit set.
  const std::vector<Case> cases = {
      {"", 0},
      {"endface", 0},
      {"endfacet", 1},
      {"ENDFACET EndFacet eNdFaCeT", 3},
      {"endfacetendfacet", 2},
      {"solid endfacets\n  endfacet\nxendfacetx", 3},
      {"end facet endfacett endf\nacet", 1},
      // Bytes that turn into letters of the word only when case is folded wrongly.
      {"%NDFACET eNDFACE\x14 \xc5NDFACET", 0},
      {std::string(100, 'e') + "endfacet" + std::string(15, 't') + "ENDFACET", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountEndfacet(c.bytes), c.count) << c.bytes;
    EXPECT_EQ(PlainCount(c.bytes), c.count) << c.bytes;
  }
}

TEST(EndfacetCount, PiecesAddUpToTheWhole) {
  std::mt19937 random(7);
  // Fragments such as "endfac", "e" and "t" can join into a match that no single part holds.
  static const std::string parts[] = {"endfacet", "ENDFACET", "endfac", "e", "t", " ", "\n", "x"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(parts) - 1);
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    for (int i = 0; i < round; ++i) bytes += parts[pick(random)];
    const std::uint64_t whole = PlainCount(bytes);
    ASSERT_EQ(CountEndfacet(bytes), whole) << bytes;
    // Pieces of 1 and 5 bytes are shorter than the word, so a range has to count matches that
    // reach beyond its own bounds, and neighbouring ranges must not count the same match twice.
    for (std::size_t piece : {1u, 5u, 16u, 23u}) {
      std::uint64_t sum = 0;
      for (std::size_t begin = 0; begin < bytes.size(); begin += piece)
        sum += CountEndfacet(bytes, begin, std::min(bytes.size(), begin + piece));
      ASSERT_EQ(sum, whole) << "pieces of " << piece << ": " << bytes;
    }
  }
}

}  // namespace
}  // namespace veltra
