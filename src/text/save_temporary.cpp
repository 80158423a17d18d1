#include "text/save_temporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>

namespace veltra {
namespace {

// A name already taken (by a save of another instance, say) moves on to the next one.
constexpr int kNameAttempts = 100;
constexpr std::string_view kMark = ".veltra-save-";
constexpr std::string_view kOldMark = ".tmp";

void AppendNumber(std::string& out, long n) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

std::string TemporaryPath(const SaveTarget& target, int attempt) {
  std::string path = target.folder;
  path += "/.";
  path += target.name;
  path += kMark;
  AppendNumber(path, static_cast<long>(::getpid()));
  path += '-';
  AppendNumber(path, attempt);
  return path;
}

// "<process>-<n>" and nothing else: the process number, or 0 when the text is not that.
pid_t ProcessOfSuffix(std::string_view suffix) {
  long process = 0;
  long n = 0;
  const char* end = suffix.data() + suffix.size();
  const auto first = std::from_chars(suffix.data(), end, process);
  if (first.ec != std::errc() || first.ptr == end || *first.ptr != '-' || process <= 0) return 0;
  const auto second = std::from_chars(first.ptr + 1, end, n);
  if (second.ec != std::errc() || second.ptr != end || second.ptr == first.ptr + 1) return 0;
  return static_cast<pid_t>(process);
}

// The process that wrote the temporary `entry` of a save of `name`, or 0 when entry is none.
pid_t WriterOf(std::string_view entry, std::string_view name) {
  if (entry.size() > 1 + name.size() + kMark.size() && entry[0] == '.' &&
      entry.substr(1, name.size()) == name && entry.substr(1 + name.size(), kMark.size()) == kMark)
    return ProcessOfSuffix(entry.substr(1 + name.size() + kMark.size()));
  if (entry.size() > name.size() + kOldMark.size() && entry.substr(0, name.size()) == name &&
      entry.substr(name.size(), kOldMark.size()) == kOldMark)
    return ProcessOfSuffix(entry.substr(name.size() + kOldMark.size()));
  return 0;
}

bool ProcessHasEnded(pid_t process) {
  return process == ::getpid() || (::kill(process, 0) != 0 && errno == ESRCH);
}

// Removes the leftover unless a save still holds it: its lock is free only when no process
// has it open for writing.
void RemoveIfUnheld(int folder, const char* entry) {
  const int fd = ::openat(folder, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
    ::unlinkat(folder, entry, 0);
  ::close(fd);
}

}  // namespace

SaveTemporary::~SaveTemporary() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) ::unlink(path_.c_str());
}

SaveOutcome SaveTemporary::Create(bool unnamed) {
  if (unnamed) {
    fd_ = ::open(target_.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  } else {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      path_ = TemporaryPath(target_, attempt);
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0 || errno != EEXIST) break;
    }
  }
  if (fd_ < 0) {
    const int error = errno;
    path_.clear();
    return FailedWith(error);
  }
  (void)::flock(fd_, LOCK_EX | LOCK_NB);
  return {};
}

bool SaveTemporary::Name() {
  std::string self = "/proc/self/fd/";
  AppendNumber(self, fd_);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string path = TemporaryPath(target_, attempt);
    // Through /proc for everyone; without it, root may link the descriptor itself.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        (errno != EEXIST && ::linkat(fd_, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0)) {
      path_ = path;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

SaveOutcome SaveTemporary::CloseAndRename() {
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return FailedWith(errno);
  if (::rename(path_.c_str(), target_.path.c_str()) != 0) return FailedWith(errno);
  path_.clear();
  return {};
}

void RemoveStaleSaveFiles(const SaveTarget& target) {
  DIR* folder = ::opendir(target.folder.c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = ::readdir(folder)) {
    const pid_t writer = WriterOf(entry->d_name, target.name);
    if (writer != 0 && ProcessHasEnded(writer)) RemoveIfUnheld(::dirfd(folder), entry->d_name);
  }
  ::closedir(folder);
}

}  // namespace veltra
