#include "app/files/picture_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <vector>

#include "picture/png_writer.h"
#include "text/save_outcome.h"
#include "text/text_writer.h"

namespace veltra {
namespace {

// A pipe or a device (--render /dev/stdout) is written into as it is: replacing it by a new
// file would take its place in the folder instead.
bool IsExistingOther(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
         !std::filesystem::is_directory(status);
}

SaveOutcome WriteInto(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return FailedWith(errno);
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : EIO;
      ::close(fd);
      return FailedWith(error);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::close(fd) != 0) return FailedWith(errno);
  return {};
}

}  // namespace

std::string SavePictureFile(const RasterSurface& picture, const std::string& path) {
  // A PNG file has at least one pixel.
  if (picture.width() < 1 || picture.height() < 1) return "the picture is empty";
  const std::vector<std::uint8_t> png = EncodePng(picture.width(), picture.height(), picture.data());
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  return (IsExistingOther(path) ? WriteInto(path, bytes) : WriteWholeFile(path, bytes)).reason;
}

}  // namespace veltra
