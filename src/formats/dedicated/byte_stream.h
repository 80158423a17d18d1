#pragma once
// A file's bytes, already in memory, as the input stream the libraries read from. The stream
// reads with the classic locale whatever the program's is, so a number is read the same under
// a German locale. The offset lets a reader look ahead and come back.
#include <cstddef>
#include <istream>
#include <locale>
#include <streambuf>
#include <string_view>

namespace veltra {

class ByteStreamBuf : public std::streambuf {
 public:
  explicit ByteStreamBuf(std::string_view bytes) {
    // The stream only reads: nothing is ever written through these pointers.
    char* begin = const_cast<char*>(bytes.data());
    setg(begin, begin, begin + bytes.size());
  }
  const char* Begin() const { return eback(); }
  std::size_t Size() const { return static_cast<std::size_t>(egptr() - eback()); }
  std::size_t Offset() const { return static_cast<std::size_t>(gptr() - eback()); }
  std::size_t Left() const { return static_cast<std::size_t>(egptr() - gptr()); }
  void SetOffset(std::size_t offset) { setg(eback(), eback() + offset, egptr()); }
};

class ByteStream : public std::istream {
 public:
  explicit ByteStream(std::string_view bytes) : std::istream(nullptr), buffer_(bytes) {
    rdbuf(&buffer_);
    imbue(std::locale::classic());
  }
  ByteStreamBuf& Buffer() { return buffer_; }

 private:
  ByteStreamBuf buffer_;
};

}  // namespace veltra
