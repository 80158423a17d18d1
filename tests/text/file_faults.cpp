/*
 * Stands between the code under test and the system calls, so that a chosen call can be made to
 * fail. A FileFault writes a plan into a table indexed by kind of call; each wrapper asks Fails,
 * which counts the call and consults the plan, and then either returns -1 with errno set or passes
 * on to the real function. The plans and counters are shared by the whole process, and destroying
 * a fault clears the plan of its kind.
 */
#include "file_faults.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>

namespace veltra::testing {
namespace {

constexpr auto kKinds = static_cast<std::size_t>(FileCall::Count);

struct Plan {
  bool armed = false;
  int error = 0;
  int passing = 0;
};

std::array<Plan, kKinds> plans{};
std::array<int, kKinds> calls{};

// With passing at 2, two calls lower it to 0 and go through; the third and those after it fail
// until the plan is cleared.
bool Triggers(FileCall kind) {
  Plan& plan = plans[static_cast<std::size_t>(kind)];
  if (!plan.armed) return false;
  if (plan.passing > 0) {
    --plan.passing;
    return false;
  }
  errno = plan.error;
  return true;
}

}  // namespace

// True when this call is to fail; errno is then set.
bool Fails(FileCall call) {
  ++calls[static_cast<std::size_t>(call)];
  const bool open = call == FileCall::OpenUnnamed || call == FileCall::OpenNamed;
  // The plan for the exact kind is asked first. If it fires, the general Open plan is not asked
  // and keeps its count of passing calls.
  return Triggers(call) || (open && Triggers(FileCall::Open));
}

bool Armed(FileCall call) { return plans[static_cast<std::size_t>(call)].armed; }

FileFault::FileFault(FileCall call, int error, int passing) : call_(call) {
  plans[static_cast<std::size_t>(call)] = Plan{true, error, passing};
}

FileFault::~FileFault() { plans[static_cast<std::size_t>(call_)] = Plan{}; }

int FileCalls(FileCall call) { return calls[static_cast<std::size_t>(call)]; }

}  // namespace veltra::testing

using veltra::testing::FileCall;
using veltra::testing::Fails;

extern "C" {
int __real_open(const char* path, int flags, ...);
ssize_t __real_write(int fd, const void* data, size_t size);
int __real_fsync(int fd);
int __real_close(int fd);
int __real_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
int __real_rename(const char* from, const char* to);

int __wrap_open(const char* path, int flags, ...) {
  mode_t mode = 0;
  // The mode argument exists only with these flags, and reading it without them would be
  // undefined. O_TMPFILE shares a bit with O_DIRECTORY, so the whole mask is compared.
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
  if ((unnamed || (flags & O_CREAT) != 0) && Fails(unnamed ? FileCall::OpenUnnamed : FileCall::OpenNamed))
    return -1;
  return __real_open(path, flags, mode);
}

// While a write fault is armed, writes go in pieces of at most 1 MiB, as the system may
// make them, so that one can fail part-way through a file.
ssize_t __wrap_write(int fd, const void* data, size_t size) {
  if (Fails(FileCall::Write)) return -1;
  // With passing at 2, a large file gets at most 2 MiB written before the third piece fails.
  if (veltra::testing::Armed(FileCall::Write)) size = std::min(size, std::size_t{1} << 20);
  return __real_write(fd, data, size);
}

int __wrap_fsync(int fd) { return Fails(FileCall::Fsync) ? -1 : __real_fsync(fd); }

// A failing close still closes, as the system's does.
int __wrap_close(int fd) {
  if (!Fails(FileCall::Close)) return __real_close(fd);
  // The real close may change errno, so the injected error is kept and put back.
  const int error = errno;
  __real_close(fd);
  errno = error;
  return -1;
}

int __wrap_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  return Fails(FileCall::Link) ? -1 : __real_linkat(fromFolder, from, toFolder, to, flags);
}

int __wrap_rename(const char* from, const char* to) {
  return Fails(FileCall::Rename) ? -1 : __real_rename(from, to);
}
}
