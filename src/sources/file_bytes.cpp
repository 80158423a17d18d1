#include "sources/file_bytes.h"

#include "sources/parallel_pieces.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include <cerrno>
#include <clocale>
#include <cstring>

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "text/ascii_case.h"

namespace veltra {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Cache-line alignment is what the kernel's copy needs to run at full speed; large buffers
// start on a large page so that all of them can be served by large pages.
std::size_t AlignmentFor(std::size_t capacity) { return capacity >= 2 * kHugePage ? kHugePage : 64; }

// Fresh memory is handed out one small page at a time, each first touch a fault in which the
// kernel clears the page; for the hundreds of megabytes of a large model file that costs more
// than the copy itself. Large pages take a few hundred faults instead of tens of thousands.
void PreferLargePages(char* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (size >= 2 * kHugePage) madvise(data, size, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

// fopen succeeds on a folder on this platform, blocks on a named pipe without a writer, and a
// device may never end: every reader treats anything but a regular file as a file that
// cannot be opened. Opening without blocking and asking the open file what it is leaves no
// moment in which the name could be swapped for something else.
std::FILE* OpenForReading(const std::string& path, int& error, std::uint64_t& size) {
  error = 0;
  size = 0;
  if (path.empty()) {
    error = ENOENT;
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "rb");
  if (f == nullptr) {
    error = errno;
    ::close(fd);
    return nullptr;
  }
  size = static_cast<std::uint64_t>(info.st_size);
  // Reads go straight into the caller's buffer instead of through stdio's own.
  std::setvbuf(f, nullptr, _IONBF, 0);
  return f;
}

// Reads until count bytes arrived or the file ended; a read the system failed sets `error`
// (when it is still 0) and ends the reading as the end of the file would.
std::size_t ReadInto(std::FILE* f, char* out, std::size_t count, int& error) {
  std::size_t got = 0;
  while (got < count) {
    const std::size_t n = std::fread(out + got, 1, count - got, f);
    if (n == 0) {
      if (std::ferror(f) && error == 0) error = errno != 0 ? errno : EIO;
      break;
    }
    got += n;
  }
  return got;
}

// Bytes [offset, offset + count) of the file through a handle of its own; how many arrived.
std::size_t ReadPiece(const std::string& path, std::uint64_t offset, char* out, std::size_t count, int& error) {
  ByteFile file(path);
  if (!file.IsOpen()) {
    error = file.OpenError() > 0 ? file.OpenError() : EIO;
    return 0;
  }
  const std::size_t got = file.ReadAt(offset, out, count);
  error = file.ReadError();
  return got;
}

// The stated size of a large file read in pieces on several threads, each into its own part
// of the buffer (the kernel's copy and the first touch of fresh memory then run in parallel
// too). A piece that comes short means the file shrank: it ends there.
std::size_t ReadStatedPart(const std::string& path, std::FILE* f, char* out, std::size_t stated,
                           const WholeFileReading& how, int& error) {
  const std::size_t piece = std::max<std::size_t>(how.pieceBytes, 1);
  if (stated <= piece) {
    const std::size_t got = ReadInto(f, out, stated, error);
    if (how.bytesRead) how.bytesRead->Done(got);
    return got;
  }
  const std::size_t pieces = (stated + piece - 1) / piece;
  std::vector<std::size_t> got(pieces, 0);
  std::vector<int> errors(pieces, 0);
  RunPieces(pieces, how.threads, [&](std::size_t k) {
    if (StopAsked(how.progress)) return;  // the file then reads as cut short, and is dropped
    const std::size_t begin = k * piece, count = std::min(piece, stated - begin);
    got[k] = ReadPiece(path, begin, out + begin, count, errors[k]);
    if (how.bytesRead) how.bytesRead->Done(got[k]);
  });
  for (std::size_t k = 0; k < pieces; ++k) {
    if (errors[k] != 0) error = errors[k];
    if (got[k] < std::min(piece, stated - k * piece)) return k * piece + got[k];
  }
  return stated;
}

// The whole file, in a buffer one byte larger than the stated size so that a file that has
// not grown is read without a second buffer; one that has grown is read on to its end.
AlignedBytes ReadAll(const std::string& path, std::FILE* f, std::uint64_t statedSize,
                     const WholeFileReading& how, int& error) {
  constexpr std::uint64_t kLargest = std::uint64_t{1} << 56;  // beyond any memory there is
  if (statedSize >= kLargest) throw std::bad_alloc();
  const auto stated = static_cast<std::size_t>(statedSize);
  AlignedBytes bytes(std::max<std::size_t>(stated + 1, 4096));
  std::size_t size = ReadStatedPart(path, f, bytes.data(), stated, how, error);
  if (error == 0 && size == stated && std::fseek(f, static_cast<long>(size), SEEK_SET) == 0)
    size += ReadInto(f, bytes.data() + size, bytes.capacity() - size, error);
  while (error == 0 && size == bytes.capacity()) {  // longer than stated, or of unknown size
    if (bytes.capacity() >= kLargest / 2) throw std::bad_alloc();
    AlignedBytes larger(bytes.capacity() * 2);
    std::memcpy(larger.data(), bytes.data(), size);
    bytes = std::move(larger);
    size += ReadInto(f, bytes.data() + size, bytes.capacity() - size, error);
  }
  bytes.set_size(size);
  return bytes;
}

}  // namespace

AlignedBytes::AlignedBytes(std::size_t capacity)
    : data_(static_cast<char*>(::operator new(std::max<std::size_t>(capacity, 1),
                                              std::align_val_t{AlignmentFor(capacity)})),
            Release{AlignmentFor(capacity)}),
      capacity_(capacity) {
  PreferLargePages(data_.get(), capacity);
}

void AlignedRelease::operator()(char* p) const {
  ::operator delete(p, std::align_val_t{alignment});
}

std::optional<AlignedBytes> ReadWholeFile(const std::string& path, const WholeFileReading& how,
                                          ReadFailure* failure) {
  int error = 0;
  std::uint64_t size = 0;
  std::FILE* f = OpenForReading(path, error, size);
  if (f == nullptr) {
    if (failure != nullptr) failure->reason = OpenFailureReason(error);
    return std::nullopt;
  }
  std::optional<AlignedBytes> bytes;
  int readError = 0;
  try {
    bytes = ReadAll(path, f, size, how, readError);
    if (StopAsked(how.progress)) {
      bytes.reset();
      if (failure != nullptr) failure->stopped = true;
    }
  } catch (const std::bad_alloc&) {
    // A file larger than the memory the program can have is one it cannot read.
    if (failure != nullptr) failure->outOfMemory = true;
  }
  std::fclose(f);
  if (readError != 0) {
    // What came before the failed read is not the file: it ends at no known place.
    bytes.reset();
    if (failure != nullptr) {
      failure->readFailed = true;
      failure->reason = OpenFailureReason(readError);
    }
  }
  return bytes;
}

std::string OpenFailureReason(int error) {
  if (error == 0) return {};
  if (error == kNotRegularFile) return "not a regular file";
  // The messages of the "C" locale: the status line reads the same under every language.
  static const locale_t plain = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const char* text = plain != static_cast<locale_t>(nullptr) ? ::strerror_l(error, plain) : nullptr;
  if (text == nullptr) return "error " + std::to_string(error);
  return ToLowerAscii(text);
}

ByteFile::ByteFile(const std::string& path) { file_ = OpenForReading(path, error_, size_); }

ByteFile::ByteFile(ByteFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), size_(other.size_), error_(other.error_),
      readError_(other.readError_) {}

ByteFile& ByteFile::operator=(ByteFile&& other) noexcept {
  if (this != &other) {
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::exchange(other.file_, nullptr);
    size_ = other.size_;
    error_ = other.error_;
    readError_ = other.readError_;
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
    got = ReadInto(file_, out, count, readError_);
  std::memset(out + got, 0, count - got);
  return got;
}

}  // namespace veltra
