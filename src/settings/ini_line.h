#pragma once
// How one line of an INI file reads. Section lines and key lines are what lookups see; every
// other line (blank lines, comments starting with ';' or '#', text without '=') is skipped by
// reading and kept as it is by writing.
#include <cstddef>
#include <string_view>

namespace veltra {

enum class IniLineKind { Other, Section, Key };

struct IniLine {
  IniLineKind kind = IniLineKind::Other;
  // The section name between the brackets, or the key name without the blanks around it.
  std::string_view name;
  // A key's value without the blanks around it; quotes are still there.
  std::string_view value;
  // Where the value part of a key line starts: just after its first '='.
  std::size_t valueOffset = 0;
};

// The views point into line.
IniLine ParseIniLine(std::string_view line);
// Section and key names compare without regard to the case of A-Z.
bool SameIniName(std::string_view a, std::string_view b);

}  // namespace veltra
