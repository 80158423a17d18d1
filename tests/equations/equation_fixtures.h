/*
 * Builds equation entries with padded texts, compares them field by field, and gives a test a
 * temporary folder for its files. Paths from File and Write point into that folder, so they are
 * good only while the EquationFolder object lives.
 */
#pragma once
// Small helpers shared by the equation tests.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "equations/equation_list.h"

namespace veltra::testing {

inline EquationEntry Entry(std::string_view expression, float xMin, float xMax, float xStep, float yMin,
                           float yMax, float yStep, std::string_view description = "") {
  EquationEntry e;
  e.Expression = PadEquationText(expression);
  e.Description = PadEquationText(description);
  e.XMax = xMax;
  e.XMin = xMin;
  e.XStep = xStep;
  e.YMax = yMax;
  e.YMin = yMin;
  e.YStep = yStep;
  return e;
}

// Floats are compared exactly, so an entry with a NaN bound differs even from itself.
inline bool SameEntry(const EquationEntry& a, const EquationEntry& b) {
  return a.Expression == b.Expression && a.Description == b.Description && a.XMax == b.XMax &&
         a.XMin == b.XMin && a.XStep == b.XStep && a.YMax == b.YMax && a.YMin == b.YMin &&
         a.YStep == b.YStep;
}

// A fresh folder for one test's files, removed with everything in it afterwards.
class EquationFolder {
 public:
  EquationFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltra-equations-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name only on success. On
    // failure path_ stays empty and File returns a bare relative name.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~EquationFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy's destructor would delete the folder while the other object still uses it.
  EquationFolder(const EquationFolder&) = delete;
  EquationFolder& operator=(const EquationFolder&) = delete;

  std::string File(std::string_view name) const { return (path_ / name).string(); }
  std::string Write(std::string_view name, std::string_view bytes) const {
    const std::string file = File(name);
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

}  // namespace veltra::testing
