#include "text/save_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace veltra {
namespace {

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int kMostLinks = 40;

// readlink cuts a long link silently, so a result that fills the buffer is retried with four times
// the room, from 256 bytes up to 1 MiB.
bool ReadLink(const std::string& path, std::string& link) {
  for (std::size_t room = 256; room <= (std::size_t{1} << 20); room *= 4) {
    link.resize(room);
    const ssize_t got = ::readlink(path.c_str(), link.data(), room);
    if (got < 0) return false;
    if (static_cast<std::size_t>(got) < room) {
      link.resize(static_cast<std::size_t>(got));
      return true;
    }
  }
  errno = ENAMETOOLONG;
  return false;
}

// Follows the links from path to the file they end at, which need not exist.
SaveOutcome FollowLinks(const std::string& path, SaveTarget& target) {
  target.path = path;
  for (int hops = 0;; ++hops) {
    if (::lstat(target.path.c_str(), &target.status) != 0) {
      if (errno != ENOENT) return FailedWith(errno);
      target.exists = false;
      return {};
    }
    if (!S_ISLNK(target.status.st_mode)) {
      target.exists = true;
      return {};
    }
    std::string link;
    // Forty links are followed and one more gives ELOOP, which also ends a loop.
    if (hops == kMostLinks) return FailedWith(ELOOP);
    if (!ReadLink(target.path, link)) return FailedWith(errno);
    const std::filesystem::path next(link);
    // A relative link counts from the link's own folder: /a/b pointing to c/d leads to /a/c/d.
    target.path = next.is_absolute() ? link : (std::filesystem::path(target.path).parent_path() / next).string();
  }
}

SaveOutcome CheckWritable(const SaveTarget& target) {
  const mode_t mode = target.status.st_mode;
  if (S_ISDIR(mode)) return FailedWith(EISDIR);
  if (!S_ISREG(mode)) return FailedWith("not a regular file");
  if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return FailedWith("read-only file");
  if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) return FailedWith(errno);
  return {};
}

}  // namespace

SaveOutcome FindSaveTarget(const std::string& path, SaveTarget& target) {
  target = SaveTarget{};
  if (SaveOutcome followed = FollowLinks(path, target); !followed) {
    // Links that loop, or a folder on the way that cannot be searched: the end is not known.
    target = SaveTarget{};
    target.path = path;
    return followed;
  }
  const std::filesystem::path file(target.path);
  target.folder = file.has_parent_path() ? file.parent_path().string() : std::string(".");
  target.name = file.filename().string();
  if (target.name.empty()) return FailedWith(EISDIR);  // "folder/" names no file
  if (!target.exists) return {};
  return CheckWritable(target);
}

}  // namespace veltra
