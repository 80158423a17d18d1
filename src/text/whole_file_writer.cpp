#include "text/text_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>

namespace veltra {
namespace {

// A temporary name already taken (a leftover of a killed run, say) moves on to the next one.
constexpr int kNameAttempts = 100;

std::string TemporaryName(const std::string& path, int attempt) {
  char digits[24];
  std::string name = path + ".tmp";
  auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long>(getpid())).ptr;
  name.append(digits, end);
  name += '-';
  end = std::to_chars(digits, digits + sizeof digits, attempt).ptr;
  name.append(digits, end);
  return name;
}

int CreateTemporary(const std::string& path, std::string& tempPath) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    tempPath = TemporaryName(path, attempt);
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void KeepPermissionsOf(const std::string& path, int fd) {
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    (void)::fchmod(fd, old.st_mode & 07777);
  }
}

// Makes the rename itself durable; a folder that cannot be synced leaves the file intact anyway.
void SyncFolderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  const std::string folder = parent.empty() ? std::string(".") : parent.string();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

// The text goes to a fresh file in the same folder, reaches the disk, and replaces the old
// file in one rename, so a full disk, a failing write or a crash never leaves the user with
// half a settings or equation file where a whole one used to be.
bool WriteWholeFile(const std::string& path, std::string_view text) {
  std::string tempPath;
  const int fd = CreateTemporary(path, tempPath);
  if (fd < 0) return false;
  KeepPermissionsOf(path, fd);
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(tempPath.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tempPath.c_str());
    return false;
  }
  SyncFolderOf(path);
  return true;
}

}  // namespace veltra
