#pragma once
// Whole files and byte ranges read into 4 KB aligned buffers: the kernel copies into an
// aligned buffer several times faster than into one that starts at an odd offset, and the
// model files are read from the page cache at close to memory speed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/build_progress.h"

namespace veltra {

// Frees a buffer of AlignedBytes. Outside the class so that its member initialiser is parsed
// before AlignedBytes' defaulted constructor needs it (clang insists).
struct AlignedRelease {
  std::size_t alignment = 64;
  void operator()(char* p) const;
};

class AlignedBytes {
 public:
  AlignedBytes() = default;
  explicit AlignedBytes(std::size_t capacity);

  char* data() { return data_.get(); }
  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  void set_size(std::size_t size) { size_ = size; }
  std::string_view view() const { return {data_.get(), size_}; }

 private:
  using Release = AlignedRelease;
  std::unique_ptr<char, Release> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

struct WholeFileReading {
  std::size_t pieceBytes = std::size_t{8} << 20;  // a larger file is read in pieces this long
  std::size_t threads = 0;                        // 0: one per processor the program may use
  // Looked at between pieces: a read asked to stop ends with nothing (ReadFailure::stopped).
  const BuildProgress* progress = nullptr;
  // Where the bytes of the stated size count as they arrive; null: nowhere.
  WorkShare* bytesRead = nullptr;
};

// Why a whole file came back empty-handed.
struct ReadFailure {
  // Not opened, or opened but not read (readFailed): the system's reason (OpenFailureReason).
  std::string reason;
  bool readFailed = false;
  bool outOfMemory = false;  // opened, but its bytes do not fit in the memory there is
  bool stopped = false;      // asked to stop before it was read whole
};

// Every byte of the file, or nothing when it cannot be opened, is a folder or does not fit
// in memory. A file that grows or shrinks while it is read is read up to where it ends.
std::optional<AlignedBytes> ReadWholeFile(const std::string& path,
                                          const WholeFileReading& how = WholeFileReading{},
                                          ReadFailure* failure = nullptr);

// The code for a path that names something other than a regular file (a folder aside, which
// has its own system code): a pipe, a device, a socket.
inline constexpr int kNotRegularFile = -1;
// The system's words for an error number, in lower case and in English whatever the locale:
// "permission denied", "no such file or directory", "is a directory", "not a regular file".
std::string OpenFailureReason(int error);

// Byte-range access for readers that do not hold the whole file.
class ByteFile {
 public:
  // Opens the file; IsOpen() is false for a missing file, a folder or a refused open.
  explicit ByteFile(const std::string& path);
  ByteFile(ByteFile&&) noexcept;
  ByteFile& operator=(ByteFile&&) noexcept;
  ~ByteFile();

  bool IsOpen() const { return file_ != nullptr; }
  // Why it is not open: an errno value or kNotRegularFile; 0 when it is open.
  int OpenError() const { return error_; }
  // The size the file had when it was opened (0 when unknown).
  std::uint64_t Size() const { return size_; }
  // Fills out[0..count) from the bytes at offset; bytes past the end of the file read as
  // zero. Returns how many bytes came from the file.
  std::size_t ReadAt(std::uint64_t offset, char* out, std::size_t count);
  // The error number of the first read the system failed (an input/output error, say), which
  // ReadAt took for the end of the file; 0 while every read worked.
  int ReadError() const { return readError_; }

 private:
  std::FILE* file_ = nullptr;
  std::uint64_t size_ = 0;
  int error_ = 0;
  int readError_ = 0;
};

}  // namespace veltra
