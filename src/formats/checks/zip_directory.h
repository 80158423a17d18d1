#pragma once
// A 3MF file is a zip package, and the library unpacks each part it reads whole into memory:
// the sizes the package's central directory declares say what that takes before anything is
// unpacked (a 600 KB file whose model part holds a 600 MB comment of blanks took 1.8 GB).
// Only the directory is read, every length checked against the file.
#include <cstdint>
#include <optional>
#include <string>

namespace veltra {

struct ZipDirectory {
  std::optional<std::string> problem;  // why it is no zip package the library could read
  std::uint64_t entries = 0;
  std::uint64_t unpackedBytes = 0;     // the sum the entries declare (held at 2^62)
};

ZipDirectory ReadZipDirectory(const std::string& path);

}  // namespace veltra
