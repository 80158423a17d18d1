#pragma once
// Child processes under an address-space limit, and sparse files of genuine size: how the
// tests show that a model too large for the machine is refused, or fails, without ending the
// program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <system_error>

#include "hostile_files.h"
#include "model/model_memory.h"

namespace veltra::test {

inline constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// A binary STL file of `facets` records that takes no disk: its header and count, then a hole
// up to the size the count asks for, so the size alone says it is binary and holds them all.
// Empty when no such file can be made here.
inline std::string SparseBinaryStl(const std::string& name, std::uint32_t facets) {
  const std::string path = (HostileFiles::Get().Folder() / name).string();
  {
    std::ofstream out(path, std::ios::binary);
    std::string head = std::string(80, ' ');
    for (int k = 0; k < 4; ++k) head += static_cast<char>((facets >> (8 * k)) & 0xff);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
  }
  std::error_code ec;
  std::filesystem::resize_file(path, 84 + std::uint64_t{50} * facets, ec);
  return ec ? std::string() : path;
}

// Limits this process's address space to what it uses now and `budget` bytes more.
inline bool LimitAddressSpace(std::uint64_t budget) {
  std::ifstream in("/proc/self/status");
  const std::string status((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::uint64_t used = StatusBytesOf(status, "VmSize:").value_or(0);
  const rlimit limit{used + budget, used + budget};
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

// Runs fn in a child process: its result as the exit status (98: std::bad_alloc escaped, 99:
// another exception), or 128 + the signal that ended it.
template <class Fn>
int InChildProcess(Fn&& fn) {
  const pid_t child = fork();
  if (child == 0) {
    try {
      _exit(fn());
    } catch (const std::bad_alloc&) {
      _exit(98);
    } catch (...) {
      _exit(99);
    }
  }
  int wstatus = 0;
  if (child < 0 || waitpid(child, &wstatus, 0) != child) return -1;
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

// fn in a fresh copy of this test program that runs the current test alone, its result as the
// exit status (98, 99 and signals as above; 97: the copy could not be started). Its heap holds
// nothing that earlier tests left free, so that a limit set inside fn (LimitAddressSpace) really
// stops the allocations that need more: a forked child could still take inherited free memory.
// In the copy, the test's code before this call runs again; fn runs there and nowhere else. The
// copy's allocations that fail return to the program (bad_alloc from the allocation meter) also
// under AddressSanitizer, whose allocator would otherwise end the process with a report.
template <class Fn>
int InFreshProcess(Fn&& fn) {
  static constexpr const char* kMark = "VELTRA_TEST_FRESH_PROCESS";
  if (std::getenv(kMark) != nullptr) {
    int code = 99;
    try {
      code = fn();
    } catch (const std::bad_alloc&) {
      code = 98;
    } catch (...) {
    }
    _exit(code);
  }
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  const pid_t child = fork();
  if (child == 0) {
    setenv(kMark, "1", 1);
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string options = std::string(sanitizer ? sanitizer : "") + (sanitizer ? ":" : "") +
                                "allocator_may_return_null=1";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
    execl("/proc/self/exe", "fresh", filter.c_str(), static_cast<char*>(nullptr));
    _exit(97);
  }
  int wstatus = 0;
  if (child < 0 || waitpid(child, &wstatus, 0) != child) return -1;
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

// fn in a child whose address space is limited to what it uses now and `budget` bytes more
// (90: the limit could not be set).
template <class Fn>
int UnderAddressSpaceLimit(std::uint64_t budget, Fn&& fn) {
  return InChildProcess([&] { return LimitAddressSpace(budget) ? fn() : 90; });
}

}  // namespace veltra::test
