#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "text/save_target.h"
#include "text/save_temporary.h"
#include "text/text_writer.h"

namespace veltra {
namespace {

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The new file takes the old one's owner (where the user may give it, as root may) and then
// its permissions, which a change of owner would have cleared of their set-id bits.
void KeepOwnerAndPermissions(const SaveTarget& target, int fd) {
  if (!target.exists) return;
  const struct stat& old = target.status;
  struct stat fresh {};
  if (::fstat(fd, &fresh) == 0 && (fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0)
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);  // a group of the user's own, at least
  (void)::fchmod(fd, old.st_mode & 07777);
}

// Makes the rename itself durable; a folder that cannot be synced leaves the file intact anyway.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// Writes the new text to the descriptor; false with errno when that failed.
using WriteText = std::function<bool(int fd)>;

enum class Attempt { Done, Failed, NoUnnamedFile };

Attempt WriteReplacement(const SaveTarget& target, const WriteText& write, bool unnamed,
                         SaveOutcome& outcome) {
  SaveTemporary temporary(target);
  outcome = temporary.Create(unnamed);
  if (!outcome) return unnamed ? Attempt::NoUnnamedFile : Attempt::Failed;
  const int fd = temporary.Descriptor();
  KeepOwnerAndPermissions(target, fd);
  if (!write(fd) || ::fsync(fd) != 0) {
    outcome = FailedWith(errno);
    return Attempt::Failed;
  }
  if (temporary.IsUnnamed() && !temporary.Name()) {
    outcome = FailedWith(errno);
    return Attempt::NoUnnamedFile;
  }
  outcome = temporary.CloseAndRename();
  return outcome ? Attempt::Done : Attempt::Failed;
}

// The text goes to a fresh file in the target's folder, reaches the disk, and replaces the
// old file in one rename, so a full disk, a failing write or a kill never leaves the user
// with half a settings or equation file where a whole one used to be.
SaveOutcome Naming(SaveOutcome outcome, const SaveTarget& target) {
  if (!outcome) {
    outcome.file = target.path;
    outcome.fileExisted = target.exists;
  }
  return outcome;
}

SaveOutcome ReplaceFile(const std::string& path, const WriteText& write) {
  SaveTarget target;
  if (SaveOutcome found = FindSaveTarget(path, target); !found) return Naming(found, target);
  RemoveStaleSaveFiles(target);
  SaveOutcome outcome;
  // A file system without unnamed files (or a system without /proc to link one) takes a
  // named temporary instead.
  if (WriteReplacement(target, write, true, outcome) == Attempt::NoUnnamedFile)
    WriteReplacement(target, write, false, outcome);
  if (outcome) SyncFolder(target.folder);
  return Naming(outcome, target);
}

}  // namespace

SaveOutcome WriteWholeFile(const std::string& path, std::string_view text) {
  return ReplaceFile(path, [text](int fd) { return WriteAll(fd, text); });
}

SaveOutcome WriteWholeFile(const std::string& path, const TextPieces& pieces) {
  return ReplaceFile(path, [&pieces](int fd) {
    std::string piece;
    for (std::size_t k = 0;; ++k) {
      piece.clear();
      if (!pieces(k, piece)) return true;
      if (!WriteAll(fd, piece)) return false;
    }
  });
}

void RemoveStaleSaveFiles(const std::string& path) {
  SaveTarget target;
  (void)FindSaveTarget(path, target);
  if (!target.folder.empty()) RemoveStaleSaveFiles(target);
}

}  // namespace veltra
