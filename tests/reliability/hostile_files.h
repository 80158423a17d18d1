#pragma once
// Hostile files written once per test program into one temporary folder, removed at exit:
// the 100 MB files are made once and read by every test that wants them.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace veltra::test {

inline constexpr std::size_t kHundredMegabytes = std::size_t{100} << 20;
// What a test may hold beyond its multiple of the input: buffers of fixed size, thread
// states, the few records a count may run past the end of a file.
inline constexpr std::size_t kFixedAllowance = std::size_t{1} << 20;

class HostileFiles {
 public:
  static HostileFiles& Get() {
    static HostileFiles files;
    return files;
  }
  // The file `name` holding `content`, written on the first call with that name.
  std::string Write(const std::string& name, const std::string& content) {
    const std::filesystem::path path = folder_ / name;
    if (written_.emplace(name, content.size()).second) {
      std::ofstream out(path, std::ios::binary);
      out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    return path.string();
  }
  // A file of `head` followed by filler bytes up to 100 MB, without a line end.
  std::string WriteHundredMegabytes(const std::string& name, const std::string& head, char filler) {
    const std::filesystem::path path = folder_ / name;
    if (written_.emplace(name, kHundredMegabytes).second) {
      std::ofstream out(path, std::ios::binary);
      out.write(head.data(), static_cast<std::streamsize>(head.size()));
      const std::string block(std::size_t{1} << 20, filler);
      for (std::size_t done = head.size(); done < kHundredMegabytes; done += block.size())
        out.write(block.data(), static_cast<std::streamsize>(
                                    std::min(block.size(), kHundredMegabytes - done)));
    }
    return path.string();
  }
  std::size_t SizeOf(const std::string& name) const { return written_.at(name); }
  std::filesystem::path Folder() const { return folder_; }

 private:
  HostileFiles() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "veltra-reliability-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  ~HostileFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::filesystem::path folder_;
  std::map<std::string, std::size_t> written_;
};

}  // namespace veltra::test

namespace veltra::test {

// A test name made of the case's name: letters and digits kept, anything else '_'.
inline std::string CaseName(const char* name) {
  std::string n = name;
  for (char& ch : n)
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')))
      ch = '_';
  return n;
}

}  // namespace veltra::test
