/*
 * Parses the text header at the start of a PLY file into a PlyHeader. ParsePlyHeader cuts the
 * bytes into lines and the lines into words, then hands "format" and "property" lines to small
 * readers that report failure by returning false. A property joins the element line read last, so
 * the order of the lines matters. The first line that fits no known shape ends the parse, with its
 * number in `error`.
 */
#include "formats/dedicated/ply_header.h"

#include <charconv>

namespace veltra {
namespace {

// Both spellings of a type give the same PlyType, so "uchar" and "uint8" are equal from here on;
// the match is exact, case included.
std::optional<PlyType> TypeNamed(std::string_view name) {
  struct Named {
    std::string_view a, b;
    PlyType type;
  };
  static constexpr Named kTypes[] = {
      {"char", "int8", PlyType::Int8},       {"uchar", "uint8", PlyType::Uint8},
      {"short", "int16", PlyType::Int16},    {"ushort", "uint16", PlyType::Uint16},
      {"int", "int32", PlyType::Int32},      {"uint", "uint32", PlyType::Uint32},
      {"float", "float32", PlyType::Float32}, {"double", "float64", PlyType::Float64},
  };
  for (const Named& n : kTypes)
    if (name == n.a || name == n.b) return n.type;
  return std::nullopt;
}

// A '\r' counts as a blank, so lines ending in "\r\n" give the same words as those ending in "\n".
// The words are views into `line` and last only as long as its bytes.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool ReadForm(const std::vector<std::string_view>& w, PlyForm& form) {
  if (w.size() < 2) return false;
  if (w[1] == "ascii") form = PlyForm::Ascii;
  else if (w[1] == "binary_little_endian") form = PlyForm::LittleEndian;
  else if (w[1] == "binary_big_endian") form = PlyForm::BigEndian;
  else return false;
  return true;
}

// Three words make a scalar, five a list: "property list uchar int vertex_indices" gives items of
// Int32 and a count type of Uint8.
bool ReadProperty(const std::vector<std::string_view>& w, PlyProperty& p) {
  if (w.size() == 3) {
    const auto type = TypeNamed(w[1]);
    if (!type) return false;
    // The last value only fills countType, which has no meaning for a scalar.
    p = {std::string(w[2]), *type, false, PlyType::Uint8};
    return true;
  }
  if (w.size() != 5 || w[1] != "list") return false;
  const auto count = TypeNamed(w[2]);
  const auto type = TypeNamed(w[3]);
  // A list's count must be an integer type: CountAt in ply_places.cpp copies it into four bytes,
  // which a Float64 would overrun.
  if (!count || !type || *count == PlyType::Float32 || *count == PlyType::Float64) return false;
  p = {std::string(w[4]), *type, true, *count};
  return true;
}

}  // namespace

std::size_t PlyTypeBytes(PlyType type) {
  switch (type) {
    case PlyType::Int8: case PlyType::Uint8: return 1;
    case PlyType::Int16: case PlyType::Uint16: return 2;
    case PlyType::Int32: case PlyType::Uint32: case PlyType::Float32: return 4;
    case PlyType::Float64: return 8;
  }
  // Reached only by a value outside the enum; it is not zero because callers divide by this size.
  return 1;
}

bool HasTriangleStrips(const PlyHeader& header) {
  for (const PlyElement& e : header.elements)
    if (e.name == "tristrips") return true;
  return false;
}

std::optional<PlyHeader> ParsePlyHeader(std::string_view bytes, std::string& error) {
  PlyHeader header;
  std::size_t at = 0;
  bool formSeen = false;
  for (int line = 0;; ++line) {
    const std::size_t end = bytes.find('\n', at);
    // A line counts only once its '\n' is found, and this holds for "end_header" too.
    if (end == std::string_view::npos) {
      error = "the header has no line \"end_header\"";
      return std::nullopt;
    }
    const std::vector<std::string_view> w = Words(bytes.substr(at, end - at));
    // Moved on before the line is judged, so that after "end_header" `at` is already the first
    // byte of the data.
    at = end + 1;
    if (line == 0) {
      if (w.size() != 1 || w[0] != "ply") {
        error = "the file does not begin with \"ply\"";
        return std::nullopt;
      }
      continue;
    }
    // Skipped lines still raise `line`, so an error names the line as an editor counts it.
    if (w.empty() || w[0] == "comment" || w[0] == "obj_info") continue;
    if (w[0] == "end_header") break;
    bool good = true;
    if (w[0] == "format") {
      good = ReadForm(w, header.form);
      formSeen = good;
    } else if (w[0] == "element" && w.size() == 3) {
      PlyElement e;
      e.name = std::string(w[1]);
      const auto r = std::from_chars(w[2].data(), w[2].data() + w[2].size(), e.count);
      // The whole word must be the number: "12x" stops short of the end, while "-1" and a count
      // beyond 64 bits give an error code.
      good = r.ec == std::errc() && r.ptr == w[2].data() + w[2].size();
      header.elements.push_back(std::move(e));
    } else if (w[0] == "property" && !header.elements.empty()) {
      PlyProperty p;
      good = ReadProperty(w, p);
      header.elements.back().properties.push_back(std::move(p));
    } else {
      good = false;
    }
    if (!good) {
      error = "header line " + std::to_string(line + 1) + " is not one of PLY's";
      return std::nullopt;
    }
  }
  if (!formSeen) {
    error = "the header has no \"format\" line";
    return std::nullopt;
  }
  header.dataStart = at;
  return header;
}

}  // namespace veltra
