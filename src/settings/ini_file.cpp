#include "settings/ini_file.h"

#include <cstddef>
#include <utility>

#include "settings/ini_line.h"
#include "text/text_reader.h"
#include "text/text_writer.h"

namespace veltra {
namespace {

// The profile calls return their values in a buffer of 260 bytes.
constexpr std::size_t kMaxValueLength = 259;

// The lines of one section: its header and the lines up to the next header.
struct SectionLines {
  std::size_t header = 0;
  std::size_t end = 0;
};

// Only the first section of a name counts, for reading and writing alike.
std::optional<SectionLines> FindSection(const std::vector<std::string>& lines,
                                        std::string_view section) {
  std::optional<SectionLines> found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const IniLine line = ParseIniLine(lines[i]);
    if (line.kind != IniLineKind::Section) continue;
    if (found) {
      found->end = i;
      return found;
    }
    if (SameIniName(line.name, section)) found = SectionLines{i, lines.size()};
  }
  return found;
}

// One pair of matching quotes around a value is not part of it.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::string Returned(std::string_view value) {
  return std::string(value.substr(0, kMaxValueLength));
}

std::string_view OneLine(std::string_view text) {
  return text.substr(0, text.find_first_of(std::string_view("\r\n\x1a", 3)));
}

std::string SectionLine(std::string_view section) {
  std::string line(1, '[');
  line += section;
  line += ']';
  return line;
}

std::string KeyLine(std::string_view key, std::string_view value) {
  std::string line(key);
  line += '=';
  line += value;
  return line;
}

}  // namespace

// A byte-order mark is read as it says (see TextMarks::Read): a file saved by an editor as
// UTF-8 with a mark, or as UTF-16, holds the same settings.
IniFile IniFile::Load(const std::string& path) {
  IniFile ini;
  TextReader reader(path, TextMarks::Read);
  if (reader.IsOpen()) ini.ReadLines(reader);
  return ini;
}

IniFile IniFile::FromText(std::string text) {
  IniFile ini;
  TextReader reader = TextReader::FromText(std::move(text), TextMarks::Read);
  ini.ReadLines(reader);
  return ini;
}

void IniFile::ReadLines(TextReader& reader) {
  while (!AtEndOfText(reader)) lines_.push_back(ReadTextLine(reader));
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  const std::optional<SectionLines> span = FindSection(lines_, section);
  if (!span) return std::nullopt;
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    const IniLine line = ParseIniLine(lines_[i]);
    if (line.kind == IniLineKind::Key && SameIniName(line.name, key)) {
      return Returned(Unquoted(line.value));
    }
  }
  return std::nullopt;
}

std::string IniFile::Get(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const {
  std::optional<std::string> value = Find(section, key);
  return value ? std::move(*value) : Returned(defaultValue);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = OneLine(section);
  key = OneLine(key);
  value = OneLine(value);
  const std::optional<SectionLines> span = FindSection(lines_, section);
  if (!span) {
    if (!lines_.empty() && !lines_.back().empty()) lines_.emplace_back();
    lines_.push_back(SectionLine(section));
    lines_.push_back(KeyLine(key, value));
    return;
  }
  // A new key goes after the section's last key, ahead of the blank lines and comments that
  // usually lead into the next section.
  std::size_t insertAt = span->header + 1;
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    const IniLine line = ParseIniLine(lines_[i]);
    if (line.kind != IniLineKind::Key) continue;
    if (SameIniName(line.name, key)) {
      // The key keeps its spelling and the spacing the user gave it up to the '='.
      lines_[i].replace(line.valueOffset, std::string::npos, value);
      return;
    }
    insertAt = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), KeyLine(key, value));
}

void IniFile::Remove(std::string_view section, std::string_view key) {
  const std::optional<SectionLines> span = FindSection(lines_, section);
  if (!span) return;
  for (std::size_t i = span->end; i-- > span->header + 1;) {
    const IniLine line = ParseIniLine(lines_[i]);
    if (line.kind == IniLineKind::Key && SameIniName(line.name, key))
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

SaveOutcome IniFile::Save(const std::string& path) const {
  std::string text;
  for (const std::string& line : lines_) AppendTextLine(text, line);
  KeepLeadingBytes(text);
  return WriteWholeFile(path, text);
}

}  // namespace veltra
