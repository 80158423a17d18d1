#pragma once
// The text ".stl" reading done the plain way: the whole text cut into words with their line
// numbers, then one pass over the words in order. The fast reader, which counts and reads
// pieces in parallel and skips to candidate letters, must give exactly the same model.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/model_build.h"
#include "model/model_store.h"
#include "sources_test_support.h"
#include "text/ascii_case.h"
#include "text/number_value.h"

namespace veltra::test {

struct PlainWord {
  std::string text;  // lower case
  std::string original;
  int line;
};

inline std::vector<PlainWord> PlainWords(const std::string& text) {
  std::vector<PlainWord> words;
  int line = 0;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) words.push_back({ToLowerAscii(current), current, line});
    current.clear();
  };
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      flush();
      ++line;  // a CR LF counts as two; only "same line or not" matters
    } else if (c == ' ' || c == '\t' || c == '\v' || c == '\f') {
      flush();
    } else {
      current += c;
    }
  }
  flush();
  return words;
}

inline bool IsSolidWord(const std::string& w) {
  return w.rfind("solid", 0) == 0 || w.rfind("endsolid", 0) == 0;
}
inline bool IsKeyword(const std::string& w) {
  return w == "facet" || w == "vertex" || w == "endfacet" || IsSolidWord(w);
}

// Reads the text part of a file (up to byte 26, without a leading UTF-8 mark) word by word.
// Returns false, leaving the store alone, when the first word does not begin with "solid".
inline bool ReadStlWordsPlainly(ModelStore& store, std::string text) {
  text = text.substr(0, text.find('\x1a'));
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  const std::vector<PlainWord> words = PlainWords(text);
  if (words.empty() || words[0].text.rfind("solid", 0) != 0) return false;
  std::vector<std::array<float, 9>> facets;
  bool open = false;
  int vertices = 0;
  int skipLine = -1;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const PlainWord& w = words[i];
    if (w.line == skipLine) continue;
    if (IsSolidWord(w.text)) {
      open = false;
      skipLine = w.line;
    } else if (w.text == "facet") {
      facets.push_back({});
      open = true;
      vertices = 0;
    } else if (w.text == "endfacet") {
      open = false;
    } else if (w.text == "vertex" && open && vertices < 3) {
      for (int k = 0; k < 3 && i + 1 < words.size() && !IsKeyword(words[i + 1].text); ++k)
        facets.back()[static_cast<std::size_t>(3 * vertices + k)] =
            static_cast<float>(NumberValue(words[++i].original));
      ++vertices;
    }
  }
  const auto count = static_cast<std::int64_t>(facets.size());
  if (count == 0) return false;  // a text without a facet builds no model
  BeginModel(store, 3 * count, count);
  for (std::size_t f = 0; f < facets.size(); ++f) {
    for (std::size_t v = 0; v < 3; ++v) {
      ModelPoint& p = store.Points[3 * f + 1 + v];
      p.x = facets[f][3 * v];
      p.y = facets[f][3 * v + 1];
      p.z = facets[f][3 * v + 2];
    }
    const auto first = static_cast<std::int32_t>(3 * f + 1);
    store.Triangles[f + 1] = {first, first + 1, first + 2};
  }
  FinishModel(store);
  return true;
}

}  // namespace veltra::test
