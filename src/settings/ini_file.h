#pragma once
// An INI file read and written the way the settings need it: section and key names compare
// case-insensitively; a missing file, section or key gives the default, a present empty value
// reads as empty; values come back as at most 259 characters. Setting a key replaces its value
// in place or appends it at the end of its section (creating the section at the end of the
// file), and leaves every other line untouched. A UTF-8 byte-order mark is not part of the
// first line, and a file marked as UTF-16 is read as its UTF-8 text; Save writes UTF-8
// without a mark.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/save_outcome.h"

namespace veltra {

class TextReader;

class IniFile {
 public:
  // The file's lines, or none when it cannot be read.
  static IniFile Load(const std::string& path);
  // The lines of a text held in memory, read the way Load reads a file.
  static IniFile FromText(std::string text);
  std::string Get(std::string_view section, std::string_view key,
                  std::string_view defaultValue) const;
  // The value Get returns when the key is present, nothing when it is not.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // A line break or Ctrl-Z in the value ends it there, so that the line stays one line and the
  // rest of the file stays readable.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Takes the key's lines out of the section; every other line stays.
  void Remove(std::string_view section, std::string_view key);
  // Writes through a temporary file in the same folder renamed over the old one (see
  // WriteWholeFile); a failed outcome tells why, and the old file then stays as it was.
  SaveOutcome Save(const std::string& path) const;
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  void ReadLines(TextReader& reader);
  std::vector<std::string> lines_;
};

}  // namespace veltra
