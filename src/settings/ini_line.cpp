#include "settings/ini_line.h"

namespace veltra {
namespace {

// The profile calls skip tabs as well as blanks around names and values.
bool IsIniSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimIniSpace(std::string_view text) {
  while (!text.empty() && IsIniSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsIniSpace(text.back())) text.remove_suffix(1);
  return text;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

IniLine ParseIniLine(std::string_view line) {
  IniLine parsed;
  const std::string_view body = TrimIniSpace(line);
  if (body.empty() || body.front() == ';' || body.front() == '#') return parsed;
  if (body.front() == '[') {
    // The name runs to the last ']', so a bracket inside a name does not cut it short; a '['
    // line without any ']' is read like any other line.
    const std::size_t close = body.rfind(']');
    if (close != std::string_view::npos && close > 0) {
      parsed.kind = IniLineKind::Section;
      parsed.name = body.substr(1, close - 1);
      return parsed;
    }
  }
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return parsed;
  parsed.kind = IniLineKind::Key;
  parsed.name = TrimIniSpace(line.substr(0, equals));
  parsed.value = TrimIniSpace(line.substr(equals + 1));
  parsed.valueOffset = equals + 1;
  return parsed;
}

bool SameIniName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace veltra
