#include "sources/file_bytes.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>
#include <utility>

namespace veltra {
namespace {

constexpr std::align_val_t kAlignment{4096};

// fopen succeeds on a folder on this platform; every reader treats a folder as a file that
// cannot be opened.
std::FILE* OpenForReading(const std::string& path) {
  std::error_code ec;
  if (path.empty() || std::filesystem::is_directory(path, ec)) return nullptr;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  // Reads go straight into the caller's buffer instead of through stdio's own.
  if (f != nullptr) std::setvbuf(f, nullptr, _IONBF, 0);
  return f;
}

std::uint64_t SizeOf(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<std::uint64_t>(size);
}

std::size_t ReadInto(std::FILE* f, char* out, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const std::size_t n = std::fread(out + got, 1, count - got, f);
    if (n == 0) break;
    got += n;
  }
  return got;
}

// The whole rest of the file, in a buffer one byte larger than the stated size so that a
// file that has not grown is read in one call and its end is seen without a second buffer.
AlignedBytes ReadAll(std::FILE* f, std::uint64_t statedSize) {
  constexpr std::uint64_t kLargest = std::uint64_t{1} << 56;  // beyond any memory there is
  if (statedSize >= kLargest) throw std::bad_alloc();
  AlignedBytes bytes(std::max<std::size_t>(static_cast<std::size_t>(statedSize) + 1, 4096));
  std::size_t size = ReadInto(f, bytes.data(), bytes.capacity());
  while (size == bytes.capacity()) {  // longer than stated, or of unknown size
    if (bytes.capacity() >= kLargest / 2) throw std::bad_alloc();
    AlignedBytes larger(bytes.capacity() * 2);
    std::memcpy(larger.data(), bytes.data(), size);
    bytes = std::move(larger);
    size += ReadInto(f, bytes.data() + size, bytes.capacity() - size);
  }
  bytes.set_size(size);
  return bytes;
}

}  // namespace

AlignedBytes::AlignedBytes(std::size_t capacity)
    : data_(static_cast<char*>(::operator new(std::max<std::size_t>(capacity, 1), kAlignment))),
      capacity_(capacity) {}

void AlignedBytes::Release::operator()(char* p) const { ::operator delete(p, kAlignment); }

std::optional<AlignedBytes> ReadWholeFile(const std::string& path) {
  std::FILE* f = OpenForReading(path);
  if (f == nullptr) return std::nullopt;
  std::optional<AlignedBytes> bytes;
  try {
    bytes = ReadAll(f, SizeOf(path));
  } catch (const std::bad_alloc&) {
    // A file larger than the memory the program can have is one it cannot read.
  }
  std::fclose(f);
  return bytes;
}

ByteFile::ByteFile(const std::string& path) : file_(OpenForReading(path)) {
  if (file_ != nullptr) size_ = SizeOf(path);
}

ByteFile::ByteFile(ByteFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), size_(other.size_) {}

ByteFile& ByteFile::operator=(ByteFile&& other) noexcept {
  if (this != &other) {
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::exchange(other.file_, nullptr);
    size_ = other.size_;
  }
  return *this;
}

ByteFile::~ByteFile() {
  if (file_ != nullptr) std::fclose(file_);
}

std::size_t ByteFile::ReadAt(std::uint64_t offset, char* out, std::size_t count) {
  std::size_t got = 0;
  if (file_ != nullptr && offset <= static_cast<std::uint64_t>(std::numeric_limits<long>::max()) &&
      std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0)
    got = ReadInto(file_, out, count);
  std::memset(out + got, 0, count - got);
  return got;
}

}  // namespace veltra
