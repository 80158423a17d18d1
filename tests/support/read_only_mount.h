#pragma once
// A folder made read-only by the file system itself, for as long as this lives: the folder is
// bound onto itself read-only in a mount namespace of this process's own, so that not even
// root can write into it and nothing outside the process sees the mount. Root alone (or a
// holder of CAP_SYS_ADMIN) can make one, in a process of one thread; Failure() says why not.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace veltra::testing {

class ReadOnlyMount {
 public:
  explicit ReadOnlyMount(const std::filesystem::path& folder) : folder_(folder.string()) {
    Make();
  }

  ~ReadOnlyMount() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    if (ownNamespace_) setns(home_, CLONE_NEWNS);
    if (home_ >= 0) close(home_);
  }

  ReadOnlyMount(const ReadOnlyMount&) = delete;
  ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

  bool Active() const { return failure_.empty(); }
  const std::string& Failure() const { return failure_; }

 private:
  bool Make() {
    home_ = open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
    if (home_ < 0) return Fail("opening /proc/self/ns/mnt");
    if (unshare(CLONE_NEWNS) != 0) return Fail("unshare(CLONE_NEWNS)");
    ownNamespace_ = true;
    // The new namespace passes its mounts on to the old one until told otherwise.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return Fail("making the mounts private");
    if (mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0)
      return Fail("binding the folder onto itself");
    mounted_ = true;
    if (mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      return Fail("remounting the folder read-only");
    return true;
  }

  bool Fail(const char* step) {
    failure_ = std::string(step) + ": " + std::strerror(errno);
    return false;
  }

  std::string folder_;
  std::string failure_;
  int home_ = -1;
  bool ownNamespace_ = false;
  bool mounted_ = false;
};

}  // namespace veltra::testing
