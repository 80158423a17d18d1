#pragma once
// A fresh folder for one test's files, removed with everything in it afterwards (also when
// the test took away its write permission).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"

namespace veltra::testing {

inline std::string JoinLines(const std::vector<std::string>& lines, std::string_view end) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += end;
  }
  return text;
}

}  // namespace veltra::testing
